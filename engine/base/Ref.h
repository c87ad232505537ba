#pragma once
// Intrusive reference counting. Objects start with one reference owned by
// whoever created them; create() factories hand that reference to the
// autorelease pool, which drops it at the end of the frame.

#include <cassert>
#include <cstddef>

namespace qe {

class Ref {
public:
    virtual ~Ref();

    void retain();
    // Drops one reference and deletes the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// Retains a new value before releasing the old one, so self-assignment is safe.
template <typename T>
void setRetained(T*& slot, T* value) {
    if (slot == value) return;
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

template <typename T>
void releaseAndNull(T*& slot) {
    if (slot) {
        slot->release();
        slot = nullptr;
    }
}

// Owning handle for code outside the scene graph (tests, caches, the game's
// long-lived objects): retains on copy, releases on destruction.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() { if (_p) _p->release(); }
    RefPtr& operator=(const RefPtr& o) { setRetained(_p, o._p); return *this; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) { if (_p) _p->release(); _p = o._p; o._p = nullptr; }
        return *this;
    }
    RefPtr& operator=(T* p) { setRetained(_p, p); return *this; }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset() { releaseAndNull(_p); }
    bool operator==(const T* p) const { return _p == p; }
    bool operator!=(const T* p) const { return _p != p; }
    bool operator==(std::nullptr_t) const { return _p == nullptr; }
    bool operator!=(std::nullptr_t) const { return _p != nullptr; }

private:
    T* _p = nullptr;
};

// The create() convention: allocate, run init(args...), hand the object to the
// autorelease pool on success, destroy it and return null on failure.
template <typename T>
T* createWith(T* object, bool ok) {
    if (ok) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace qe

// Declares `static T* create()` for a class whose init() takes no arguments.
#define QE_CREATE_FUNC(T)                              \
    static T* create() {                               \
        T* object = new T();                           \
        return ::qe::createWith(object, object->init()); \
    }
