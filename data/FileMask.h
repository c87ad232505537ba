#pragma once
// The XOR mask of packed resources and the second save file: byte i is
// combined with password byte i mod k. Applying it twice restores the data.

#include <cstddef>
#include <string>

// Masks or unmasks in place; an empty password leaves the data untouched.
void applyFileMask(unsigned char* data, size_t size, const std::string& password);
