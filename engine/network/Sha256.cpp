/*
 * Computes SHA-256 digests with mbed TLS and returns them as lower-case hex. The constructor
 * starts a hash, update may be called repeatedly to add data in order, and finishHex ends it, so
 * each object serves for one digest. ofString and ofFile wrap that sequence for a whole string or
 * file.
 */
#include "engine/network/Sha256.h"

#include <mbedtls/sha256.h>
#include <mbedtls/version.h>

#include <cstdio>

namespace qe {

namespace {
constexpr size_t kDigestBytes = 32;
constexpr size_t kFileChunkBytes = 64 * 1024;
} // namespace

struct Sha256::Context {
    mbedtls_sha256_context ctx;
};

// mbed TLS 3 dropped the _ret suffix; both forms return 0 on success.
#if MBEDTLS_VERSION_MAJOR >= 3
#define QE_SHA256_STARTS mbedtls_sha256_starts
#define QE_SHA256_UPDATE mbedtls_sha256_update
#define QE_SHA256_FINISH mbedtls_sha256_finish
#else
#define QE_SHA256_STARTS mbedtls_sha256_starts_ret
#define QE_SHA256_UPDATE mbedtls_sha256_update_ret
#define QE_SHA256_FINISH mbedtls_sha256_finish_ret
#endif

Sha256::Sha256() : _context(new Context) {
    mbedtls_sha256_init(&_context->ctx);
    // The 0 selects SHA-256; 1 would select SHA-224.
    QE_SHA256_STARTS(&_context->ctx, 0);
}

Sha256::~Sha256() { mbedtls_sha256_free(&_context->ctx); }

void Sha256::update(const void* data, size_t size) {
    QE_SHA256_UPDATE(&_context->ctx, static_cast<const unsigned char*>(data), size);
}

std::string Sha256::finishHex() {
    unsigned char digest[kDigestBytes];
    QE_SHA256_FINISH(&_context->ctx, digest);
    static const char* const kHex = "0123456789abcdef";
    std::string hex;
    hex.reserve(kDigestBytes * 2);
    // The high half of each byte comes first, so 0x0a becomes "0a" and 32 bytes always give 64
    // characters.
    for (unsigned char b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 0xf];
    }
    return hex;
}

std::string Sha256::ofString(const std::string& data) {
    Sha256 hash;
    hash.update(data.data(), data.size());
    return hash.finishHex();
}

// An empty result means the file could not be opened or read. An empty file still has a digest.
std::string Sha256::ofFile(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    Sha256 hash;
    char buffer[kFileChunkBytes];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) hash.update(buffer, n);
    // fread returns 0 at the end of the file and on an error alike, so the stream must be asked
    // before it is closed. Otherwise the digest of a partly read file would be returned.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? std::string() : hash.finishHex();
}

} // namespace qe
