/*
 * Splits paths by searching for the last separator, and reads numbers out of names digit by digit.
 */
#include "toolkit/FileHelper.h"

#include <cctype>
#include <climits>

std::string FileHelper::RemoveFileExt(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory, not to an extension. A leading dot does
    // count: "dir/.cfg" gives "dir/".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

std::string FileHelper::RetreiveFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileHelper::RemoveFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

int FileHelper::getNumberOnFileName(const std::string& name) {
    size_t i = 0;
    while (i < name.size() && !std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    long long value = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        value = value * 10 + (name[i] - '0');
        // Testing after each digit stops long runs before the 64-bit value can overflow.
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}
