// Every level with a committed run is winnable: its run, played headless
// exactly as the program's --replay plays it, completes the level with the
// coins, time left and lives recorded in the run. A three-star run
// (levelN.stars.replay) also collects every coin the level counts.
#include "desktop/LevelRun.h"
#include "desktop/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace desktop;

namespace {

constexpr int kLevels = 100;

struct Run {
    int level;
    bool stars;
};

std::string runFile(const Run& run) {
    return std::string(QB_RUNS_DIR) + "/level" + std::to_string(run.level) + (run.stars ? ".stars" : "") + ".replay";
}

std::vector<Run> committedRuns() {
    std::vector<Run> runs;
    for (bool stars : {false, true}) {
        for (int level = 1; level <= kLevels; ++level)
            if (std::filesystem::exists(runFile({level, stars}))) runs.push_back({level, stars});
    }
    return runs;
}

class CommittedRunTest : public ::testing::TestWithParam<Run> {};

} // namespace

TEST_P(CommittedRunTest, CompletesTheLevelAsRecorded) {
    const int level = GetParam().level;
    const std::string file = runFile(GetParam());
    Replay run;
    std::string error;
    ASSERT_TRUE(loadReplay(file, run, error)) << error;
    ASSERT_TRUE(run.hasExpected) << file << " records no result";
    EXPECT_EQ(run.level, level) << "the run was made on another level";
    EXPECT_EQ(run.expected.outcome, "completed");
    LevelRunSetup setup;
    setup.assetsDir = QB_ASSETS_DIR;
    // Cases run in parallel: each has its own save folder.
    setup.dataDir = std::string(QB_TEST_OUTPUT) + "/runs-data/level" + std::to_string(level) +
                    (GetParam().stars ? "-stars" : "");
    RunResult played;
    ASSERT_TRUE(playReplay(run, setup, played, error)) << error;
    EXPECT_EQ(formatRunResult(played), formatRunResult(run.expected));
    if (GetParam().stars) {
        EXPECT_EQ(played.coins, played.totalCoins) << "a three-star run leaves coins";
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, CommittedRunTest, ::testing::ValuesIn(committedRuns()),
                         [](const ::testing::TestParamInfo<Run>& param) {
                             return "level" + std::to_string(param.param.level) + (param.param.stars ? "_stars" : "");
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CommittedRunTest);
