#pragma once
// Whole files read and written as bytes, for tests that set up or check
// files on disk.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qbtest {

// The bytes of `path`; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces `path` with `bytes`, making its folders first.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace qbtest
