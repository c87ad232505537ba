#include "data/FileMask.h"

void applyFileMask(unsigned char* data, size_t size, const std::string& password) {
    const size_t k = password.size();
    if (k == 0 || data == nullptr) return;
    for (size_t i = 0; i < size; ++i) data[i] ^= static_cast<unsigned char>(password[i % k]);
}
