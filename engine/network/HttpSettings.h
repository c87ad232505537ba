#pragma once
// Limits and trust settings every transfer runs with.

#include <cstddef>
#include <string>

namespace qe {

struct HttpSettings {
    // A transfer that moves fewer bytes a second than this, averaged over
    // that many seconds, is dropped: a server that drips a byte at a time
    // would otherwise hold it for the whole total timeout.
    static constexpr long kLowSpeedBytesPerSecond = 256;
    static constexpr long kLowSpeedSeconds = 20;

    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    long lowSpeedBytesPerSecond = kLowSpeedBytesPerSecond;  // 0 turns the check off
    long lowSpeedSeconds = kLowSpeedSeconds;
    size_t maxResponseBytes = 4u * 1024u * 1024u;
    long maxRedirects = 5;
    // PEM file of trusted roots; empty uses the system's (Android has none).
    std::string caBundlePath;
    // Allows http:// for requests and redirects (tests, local servers).
    bool allowPlainHttp = false;
};

} // namespace qe
