// The committed sources are exactly what the generator makes with its
// built-in seed, except the hand-made ones it leaves alone: nobody edited a
// generated level by hand, and the generator is deterministic.

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using qbtest::readFile;

const std::string kHandMadeList = std::string(QB_LEVELS_DIR) + "/handmade.txt";

// Everything from '#' on is dropped, so "3 17  # two of them" yields 3 and 17. Without a '#', find
// gives npos and substr keeps the whole line. A missing list gives an empty set.
std::set<int> handMadeLevels() {
    std::set<int> out;
    std::ifstream in(kHandMadeList);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        for (int n; words >> n;) out.insert(n);
    }
    return out;
}

// Runs through the shell with the output discarded; 0 means success. The arguments go in as they
// are, so callers quote paths themselves.
int levelgen(const std::string& arguments) {
    return std::system((std::string("\"") + QB_LEVELGEN + "\" " + arguments + " > /dev/null 2>&1").c_str());
}

TEST(LevelGenerator, RegeneratesTheCommittedSourcesByteForByte) {
    const std::string out = std::string(QB_TEST_OUTPUT) + "/regenerated";
    // Old output goes first, or a file left by an earlier run could pass for one written now.
    std::filesystem::remove_all(out);
    ASSERT_EQ(levelgen("--out \"" + out + "\" --hand-made \"" + kHandMadeList + "\""), 0);
    const std::set<int> handMade = handMadeLevels();
    for (int n = 1; n <= 100; ++n) {
        const std::string name = "/level" + std::to_string(n) + ".tmx";
        const std::string made = readFile(out + name);
        if (handMade.count(n)) {
            EXPECT_TRUE(made.empty()) << name << " is hand-made, yet written";
            continue;
        }
        ASSERT_FALSE(made.empty()) << name << " not written";
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole files.
        EXPECT_TRUE(made == readFile(QB_LEVELS_DIR + name)) << name << " differs from the committed source";
    }
}

TEST(LevelGenerator, AnotherSeedGivesOtherLevels) {
    const std::string out = std::string(QB_TEST_OUTPUT) + "/seed7";
    std::filesystem::remove_all(out);
    ASSERT_EQ(levelgen("--seed 7 --out \"" + out + "\""), 0);
    int differing = 0;
    for (int n = 1; n <= 100; ++n) {
        const std::string name = "/level" + std::to_string(n) + ".tmx";
        differing += readFile(out + name) != readFile(QB_LEVELS_DIR + name);
    }
    // No hand-made list is named and the emptied folder holds none, so all 100 levels are expected
    // to be generated and to differ.
    EXPECT_EQ(differing, 100);
}

// With no --hand-made option the list is read from the output folder. Level 3 is listed and keeps
// its text, 17 is listed and is not created, and 4 is not listed and comes out as committed.
TEST(LevelGenerator, LeavesTheLevelsOfTheHandMadeListAlone) {
    const std::string out = std::string(QB_TEST_OUTPUT) + "/hand-made";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    std::ofstream(out + "/handmade.txt") << "# mine\n3 17  # two of them\n\n";
    std::ofstream(out + "/level3.tmx") << "made by hand";
    ASSERT_EQ(levelgen("--out \"" + out + "\""), 0);
    EXPECT_EQ(readFile(out + "/level3.tmx"), "made by hand");
    EXPECT_FALSE(std::filesystem::exists(out + "/level17.tmx"));
    EXPECT_EQ(readFile(out + "/level4.tmx"), readFile(std::string(QB_LEVELS_DIR) + "/level4.tmx"));

    // Each list breaks the rule that entries are whole numbers from 1 to 100.
    for (const char* bad : {"3 x\n", "0\n", "101\n", "4.5\n"}) {
        std::ofstream(out + "/handmade.txt") << bad;
        EXPECT_NE(levelgen("--out \"" + out + "\""), 0) << bad;
    }
    EXPECT_NE(levelgen("--out \"" + out + "\" --hand-made \"" + out + "/nothing.txt\""), 0);
}

} // namespace
