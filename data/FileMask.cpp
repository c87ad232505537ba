#include "data/FileMask.h"

namespace {

// The password repeated to a whole number of turns near this length, so the
// inner loop runs over a span long enough for the compiler to widen it.
constexpr size_t kWideKeyBytes = 256;

} // namespace

// No i % k per byte, which cost more than the rest of a level's load path.
void applyFileMask(unsigned char* data, size_t size, const std::string& password) {
    const size_t k = password.size();
    if (k == 0 || data == nullptr) return;
    unsigned char wide[kWideKeyBytes];
    const auto* key = reinterpret_cast<const unsigned char*>(password.data());
    size_t span = k;
    if (k <= kWideKeyBytes) {
        span = kWideKeyBytes / k * k;
        for (size_t j = 0; j < span; ++j) wide[j] = key[j % k];
        key = wide;
    }
    size_t i = 0;
    for (; i + span <= size; i += span)
        for (size_t j = 0; j < span; ++j) data[i + j] ^= key[j];
    for (size_t j = 0; i < size; ++i, ++j) data[i] ^= key[j];
}
