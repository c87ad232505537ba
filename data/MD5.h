#pragma once
// MD5 digest (RFC 1321) of a byte stream, read as lowercase hexadecimal.
// Feed it with update() after init() (or construct it from a text), call
// finalize() once, then read hexdigest().

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

class MD5 {
public:
    using size_type = std::size_t;

    MD5();
    // Digests the whole text at once: init, update, finalize.
    explicit MD5(const std::string& text);
    ~MD5();
    MD5(const MD5&) = delete;
    MD5& operator=(const MD5&) = delete;

    // Starts a new digest, dropping any previous one.
    void init();
    // Ignored once finalized.
    void update(const unsigned char* bytes, size_type length);
    void update(const char* bytes, size_type length);
    // Ends the digest; later calls change nothing.
    MD5& finalize();
    // 32 lowercase hexadecimal characters; empty before finalize().
    std::string hexdigest() const;

private:
    struct State;
    std::unique_ptr<State> _state;
    unsigned char _digest[16] = {};
    bool _finalized = false;
};

std::ostream& operator<<(std::ostream& out, const MD5& md5);

// MD5(text).hexdigest().
std::string md5(const std::string& text);
