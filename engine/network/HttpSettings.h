#pragma once
// Limits and trust settings every transfer runs with.

#include <cstddef>
#include <string>

namespace qe {

struct HttpSettings {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    size_t maxResponseBytes = 4u * 1024u * 1024u;
    long maxRedirects = 5;
    // PEM file of trusted roots; empty uses the system's (Android has none).
    std::string caBundlePath;
    // Allows http:// for requests and redirects (tests, local servers).
    bool allowPlainHttp = false;
};

} // namespace qe
