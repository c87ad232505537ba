#pragma once
// Streaming SHA-256 (mbed TLS) for verifying downloads as they arrive.

#include <cstddef>
#include <memory>
#include <string>

namespace qe {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    void update(const void* data, size_t size);
    // Lower-case hex of the digest; the object must not be updated afterwards.
    std::string finishHex();

    static std::string ofString(const std::string& data);
    // Empty when the file cannot be read.
    static std::string ofFile(const std::string& path);

    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

} // namespace qe
