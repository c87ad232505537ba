#pragma once
// Splitting of "/"-separated paths and file names.

#include <string>

class FileHelper {
public:
    // The path without its extension: up to the last "." of the file name;
    // the whole path when the file name has none ("a.b/c" stays "a.b/c").
    static std::string RemoveFileExt(const std::string& path);
    // The part after the last "/"; the whole path when there is none.
    static std::string RetreiveFileName(const std::string& path);
    // The part before the last "/"; empty when there is none.
    static std::string RemoveFileName(const std::string& path);
    // The first run of decimal digits ("level12.tmx" gives 12); 0 when there
    // is none; clamped to the 32-bit range.
    static int getNumberOnFileName(const std::string& name);
};
