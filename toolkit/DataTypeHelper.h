#pragma once
// Strict number parsing: a text with anything after the number reads as 0.

#include <string>

class DataTypeHelper {
public:
    // Base 10; leading white space is skipped; values outside the 32-bit
    // range are clamped to it.
    static int intFromString(const std::string& text);
    // Out-of-range values give +/- infinity and set errno to ERANGE.
    static float floatFromString(const std::string& text);
    static double doubleFromString(const std::string& text);
};
