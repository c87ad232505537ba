/*
 * Parses with strtol and strtod and keeps a result only when parsing stopped at the string's
 * terminator, so "12px" gives 0. Empty text also gives 0.
 */
#include "toolkit/DataTypeHelper.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

int DataTypeHelper::intFromString(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    long value = std::strtol(begin, &end, 10);
    if (*end != '\0') return 0;
    // Matters where long is wider than int; elsewhere strtol has already clamped to the same
    // limits.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float DataTypeHelper::floatFromString(const std::string& text) {
    double value = doubleFromString(text);
    // Catches finite doubles too large for float, such as 1e39; an infinity from strtod passes
    // straight through the cast.
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        errno = ERANGE;
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

double DataTypeHelper::doubleFromString(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (*end != '\0') return 0.0;
    return value;
}
