#pragma once
// An owned byte buffer: what a whole-file read returns. A null buffer means
// "nothing was read"; an empty but non-null one is a file of zero bytes.

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace qe {

class Data {
public:
    static const Data Null;

    Data() = default;
    Data(const void* bytes, size_t size) { copy(bytes, size); }
    explicit Data(std::vector<unsigned char> bytes) : _bytes(std::move(bytes)), _null(false) {}

    // Replaces the contents with a copy of the given bytes (the buffer becomes non-null).
    void copy(const void* bytes, size_t size) {
        const auto* first = static_cast<const unsigned char*>(bytes);
        _bytes.assign(first, first + (bytes ? size : 0));
        _null = false;
    }
    void setBytes(std::vector<unsigned char> bytes) {
        _bytes = std::move(bytes);
        _null = false;
    }
    // Back to the null state.
    void clear() {
        _bytes.clear();
        _bytes.shrink_to_fit();
        _null = true;
    }

    bool isNull() const { return _null; }
    size_t getSize() const { return _bytes.size(); }
    unsigned char* getBytes() { return _bytes.data(); }
    const unsigned char* getBytes() const { return _bytes.data(); }
    const std::vector<unsigned char>& bytes() const { return _bytes; }
    std::string toString() const { return std::string(_bytes.begin(), _bytes.end()); }
    // Hands the bytes over without a copy and goes back to the null state.
    std::vector<unsigned char> takeBytes() {
        _null = true;
        return std::move(_bytes);
    }

    bool operator==(const Data& o) const { return _null == o._null && _bytes == o._bytes; }
    bool operator!=(const Data& o) const { return !(*this == o); }

private:
    std::vector<unsigned char> _bytes;
    bool _null = true;
};

inline const Data Data::Null{};

} // namespace qe
