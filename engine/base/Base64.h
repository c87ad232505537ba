#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding) for TMX layer data and
// other text-embedded bytes.

#include <cstddef>
#include <string>
#include <vector>

namespace qe {

std::string base64Encode(const void* bytes, size_t size);
inline std::string base64Encode(const std::vector<unsigned char>& bytes) {
    return base64Encode(bytes.data(), bytes.size());
}

// Decodes text, skipping ASCII whitespace (TMX data is split over lines).
// Returns false and leaves `out` empty for a character outside the alphabet,
// misplaced padding or a length that is not a whole number of quartets.
bool base64Decode(const char* text, size_t length, std::vector<unsigned char>& out);
inline bool base64Decode(const std::string& text, std::vector<unsigned char>& out) {
    return base64Decode(text.data(), text.size(), out);
}

} // namespace qe
