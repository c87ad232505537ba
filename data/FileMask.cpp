#include "data/FileMask.h"

#include <cstdint>
#include <cstring>

namespace {

// Passwords up to this long are repeated to a span that is a whole number of
// both turns and 8-byte words; longer ones go byte by byte.
constexpr size_t kLongestWidened = 64;
constexpr size_t kWord = sizeof(uint64_t);

} // namespace

// No i % k per byte, which cost more than the rest of a level's load path:
// whole spans of the widened password a word at a time, then the rest.
void applyFileMask(unsigned char* data, size_t size, const std::string& password) {
    const size_t k = password.size();
    if (k == 0 || data == nullptr) return;
    const auto* key = reinterpret_cast<const unsigned char*>(password.data());
    size_t i = 0;
    unsigned char wide[kLongestWidened * kWord];
    if (k <= kLongestWidened) {
        const size_t span = k * kWord;
        for (size_t j = 0; j < span; ++j) wide[j] = key[j % k];
        for (; i + span <= size; i += span) {
            for (size_t w = 0; w < span; w += kWord) {
                uint64_t a, b;
                std::memcpy(&a, data + i + w, kWord);
                std::memcpy(&b, wide + w, kWord);
                a ^= b;
                std::memcpy(data + i + w, &a, kWord);
            }
        }
        key = wide;
    } else {
        for (; i + k <= size; i += k)
            for (size_t j = 0; j < k; ++j) data[i + j] ^= key[j];
    }
    // The rest, shorter than a span, starts on a whole turn of the password.
    for (size_t j = 0; i < size; ++i, ++j) data[i] ^= key[j];
}
