// The committed sources are exactly what the generator makes with its
// built-in seed: nobody edited them by hand, and the generator is
// deterministic.

#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using qbtest::readFile;

TEST(LevelGenerator, RegeneratesTheCommittedSourcesByteForByte) {
    const std::string out = std::string(QB_TEST_OUTPUT) + "/regenerated";
    std::filesystem::remove_all(out);
    const std::string command = std::string("\"") + QB_LEVELGEN + "\" --out \"" + out + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int n = 1; n <= 100; ++n) {
        const std::string name = "/level" + std::to_string(n) + ".tmx";
        const std::string made = readFile(out + name);
        ASSERT_FALSE(made.empty()) << name << " not written";
        EXPECT_TRUE(made == readFile(QB_LEVELS_DIR + name)) << name << " differs from the committed source";
    }
}

TEST(LevelGenerator, AnotherSeedGivesOtherLevels) {
    const std::string out = std::string(QB_TEST_OUTPUT) + "/seed7";
    std::filesystem::remove_all(out);
    const std::string command = std::string("\"") + QB_LEVELGEN + "\" --seed 7 --out \"" + out + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int differing = 0;
    for (int n = 1; n <= 100; ++n) {
        const std::string name = "/level" + std::to_string(n) + ".tmx";
        differing += readFile(out + name) != readFile(QB_LEVELS_DIR + name);
    }
    EXPECT_EQ(differing, 100);
}

} // namespace
