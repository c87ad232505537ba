// Same input, same bytes: two runs of the generator (with different thread
// counts) write identical trees.

#include "tests/assets/AssetReaders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace assettest;
namespace fs = std::filesystem;

namespace {

// Runs the generator into two folders, with one thread and with three, and compares the results
// byte by byte. Each tree is read whole into a map keyed by the path relative to its root, so
// files from different roots can be matched by name. The first run is then held against the
// build's own tree.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::string bytes;
        readFile(e.path().string(), bytes);
        files[fs::relative(e.path(), root).string()] = bytes;
    }
    return files;
}

// Empties the folder first, so files left from an earlier run cannot count as output. Returns the
// status of std::system, 0 for success.
int runGenerator(const fs::path& out, int threads) {
    fs::remove_all(out);
    const std::string cmd = std::string("\"") + QB_ASSETGEN + "\" --out \"" + out.string() + "\" --content \"" +
                            QB_CONTENT_DIR + "\" --threads " + std::to_string(threads) + " > /dev/null";
    return std::system(cmd.c_str());
}

} // namespace

TEST(Determinism, TwoRunsWriteIdenticalBytes) {
    const fs::path base = fs::path(QB_TEST_OUTPUT) / "determinism";
    ASSERT_EQ(runGenerator(base / "a", 1), 0);
    ASSERT_EQ(runGenerator(base / "b", 3), 0);
    const auto a = tree(base / "a"), b = tree(base / "b");
    ASSERT_FALSE(a.empty());
    // Equal counts, and every name of a found in b, mean the same set of files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        auto it = b.find(name);
        ASSERT_NE(it, b.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name << " differs between runs";
    }
    // And the build's own tree is the same output.
    const auto built = tree(QB_ASSETS_DIR);
    for (const auto& [name, bytes] : a) {
        auto it = built.find(name);
        if (it != built.end()) {
            EXPECT_TRUE(it->second == bytes) << name << " differs from the build's tree";
        }
    }
    // Not reached when an ASSERT fails, so both trees then stay on disk.
    fs::remove_all(base);
}
