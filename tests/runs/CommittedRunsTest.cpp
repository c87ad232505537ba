// Every level with a committed run is winnable: its run, played headless
// exactly as the program's --replay plays it, completes the level with the
// coins, time left and lives recorded in the run.
#include "desktop/LevelRun.h"
#include "desktop/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace desktop;

namespace {

constexpr int kLevels = 100;

std::string runFile(int level) { return std::string(QB_RUNS_DIR) + "/level" + std::to_string(level) + ".replay"; }

std::vector<int> levelsWithRuns() {
    std::vector<int> levels;
    for (int level = 1; level <= kLevels; ++level)
        if (std::filesystem::exists(runFile(level))) levels.push_back(level);
    return levels;
}

class CommittedRunTest : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(CommittedRunTest, CompletesTheLevelAsRecorded) {
    const int level = GetParam();
    Replay run;
    std::string error;
    ASSERT_TRUE(loadReplay(runFile(level), run, error)) << error;
    ASSERT_TRUE(run.hasExpected) << runFile(level) << " records no result";
    EXPECT_EQ(run.level, level) << "the run was made on another level";
    EXPECT_EQ(run.expected.outcome, "completed");
    LevelRunSetup setup;
    setup.assetsDir = QB_ASSETS_DIR;
    // Cases run in parallel: each has its own save folder.
    setup.dataDir = std::string(QB_TEST_OUTPUT) + "/runs-data/level" + std::to_string(level);
    RunResult played;
    ASSERT_TRUE(playReplay(run, setup, played, error)) << error;
    EXPECT_EQ(formatRunResult(played), formatRunResult(run.expected));
}

INSTANTIATE_TEST_SUITE_P(Committed, CommittedRunTest, ::testing::ValuesIn(levelsWithRuns()),
                         [](const ::testing::TestParamInfo<int>& param) { return "level" + std::to_string(param.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CommittedRunTest);
