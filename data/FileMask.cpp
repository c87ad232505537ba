#include "data/FileMask.h"

// Whole turns of the password, then the rest: no i % k per byte, which cost
// more than the rest of a level's load path, and an inner loop the compiler
// can widen.
void applyFileMask(unsigned char* data, size_t size, const std::string& password) {
    const size_t k = password.size();
    if (k == 0 || data == nullptr) return;
    const auto* key = reinterpret_cast<const unsigned char*>(password.data());
    size_t i = 0;
    for (; i + k <= size; i += k)
        for (size_t j = 0; j < k; ++j) data[i + j] ^= key[j];
    for (size_t j = 0; i < size; ++i, ++j) data[i] ^= key[j];
}
