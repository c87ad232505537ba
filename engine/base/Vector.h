/*
 * Wraps a std::vector of pointers and pairs every stored entry with one reference: adding retains,
 * removing releases, and copying retains each entry again. Swapping and move construction carry
 * the references along without touching the counts. Removal takes an entry out of the storage
 * before releasing it, so a destructor set off by that release sees the vector without the entry.
 */
#pragma once
// A vector of reference-counted objects that retains what it holds.

#include "engine/base/Ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qe {

template <typename T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(const Vector& o) : _data(o._data) { retainAll(); }
    Vector(Vector&& o) noexcept : _data(std::move(o._data)) { o._data.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            // The copy retains the new elements first, and the old ones are released when it
            // leaves this block, so an object held by both vectors never drops to zero in between.
            Vector copy(o);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        if (this != &o) {
            clear();
            _data = std::move(o._data);
            o._data.clear();
        }
        return *this;
    }

    void pushBack(T object) {
        assert(object);
        // One reference per entry: an object pushed twice is retained twice, and eraseObject gives
        // back one of them.
        object->retain();
        _data.push_back(object);
    }
    void insert(size_t index, T object) {
        assert(object && index <= _data.size());
        object->retain();
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    // Removes the first occurrence; returns whether it was there.
    bool eraseObject(T object) {
        auto it = std::find(_data.begin(), _data.end(), object);
        if (it == _data.end()) return false;
        _data.erase(it);
        object->release();
        return true;
    }
    iterator erase(iterator it) {
        // Read before the erase, after which the iterator no longer leads to this object.
        T object = *it;
        auto next = _data.erase(it);
        object->release();
        return next;
    }
    void erase(size_t index) { erase(_data.begin() + static_cast<std::ptrdiff_t>(index)); }
    void clear() {
        // Releasing from a local list lets a destructor add to or clear this vector without
        // disturbing the loop.
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) object->release();
    }
    void swap(Vector& o) { _data.swap(o._data); }
    void reserve(size_t n) { _data.reserve(n); }

    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    T at(size_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    std::ptrdiff_t getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : it - _data.begin();
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    // Direct access for reordering in place (e.g. a stable sort by z-order);
    // the caller must keep the set of elements unchanged.
    std::vector<T>& data() { return _data; }
    const std::vector<T>& data() const { return _data; }

private:
    void retainAll() {
        for (T object : _data) object->retain();
    }
    std::vector<T> _data;
};

} // namespace qe
