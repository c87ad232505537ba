/*
 * Computes MD5 digests through mbed TLS. init starts a digest, update feeds it bytes, finalize
 * stores the 16 result bytes in the object and hexdigest turns them into text; after finalize,
 * updates are ignored until init starts anew.
 */
#include "data/MD5.h"

#include <mbedtls/md5.h>
#include <mbedtls/version.h>

#include <cstdio>

// mbed TLS 2.x names the checked calls *_ret; 3.x drops the suffix.
#if MBEDTLS_VERSION_NUMBER >= 0x03000000
#define QB_MD5_STARTS mbedtls_md5_starts
#define QB_MD5_UPDATE mbedtls_md5_update
#define QB_MD5_FINISH mbedtls_md5_finish
#else
#define QB_MD5_STARTS mbedtls_md5_starts_ret
#define QB_MD5_UPDATE mbedtls_md5_update_ret
#define QB_MD5_FINISH mbedtls_md5_finish_ret
#endif

// Pairs the library's init and free, and keeps its header out of ours.
struct MD5::State {
    State() { mbedtls_md5_init(&context); }
    ~State() { mbedtls_md5_free(&context); }
    mbedtls_md5_context context;
};

MD5::MD5() : _state(std::make_unique<State>()) { init(); }

MD5::MD5(const std::string& text) : MD5() {
    update(text.data(), text.size());
    finalize();
}

// Defined here because unique_ptr needs the complete State to delete it.
MD5::~MD5() = default;

void MD5::init() {
    // Replacing the state frees the old context, so init may also be called in mid-digest.
    _state = std::make_unique<State>();
    QB_MD5_STARTS(&_state->context);
    _finalized = false;
}

void MD5::update(const unsigned char* bytes, size_type length) {
    if (_finalized || length == 0) return;
    QB_MD5_UPDATE(&_state->context, bytes, length);
}

void MD5::update(const char* bytes, size_type length) {
    update(reinterpret_cast<const unsigned char*>(bytes), length);
}

MD5& MD5::finalize() {
    if (!_finalized) {
        QB_MD5_FINISH(&_state->context, _digest);
        _finalized = true;
    }
    return *this;
}

std::string MD5::hexdigest() const {
    if (!_finalized) return std::string();
    char text[sizeof(_digest) * 2 + 1];
    // Each call writes two digits and a terminator that the next call overwrites; the last
    // terminator takes the array's extra byte.
    for (size_t i = 0; i < sizeof(_digest); ++i) std::snprintf(text + 2 * i, 3, "%02x", _digest[i]);
    return std::string(text, sizeof(_digest) * 2);
}

std::ostream& operator<<(std::ostream& out, const MD5& digest) { return out << digest.hexdigest(); }

std::string md5(const std::string& text) { return MD5(text).hexdigest(); }
