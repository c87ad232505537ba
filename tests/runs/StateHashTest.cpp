// Committed runs of a few levels, one per world, give the same state hash
// (desktop/StateHash.h) after each second of play as recorded in
// tests/fixtures/runs/state-hashes: on x86-64 and on ARM64 alike, so a drift
// between processors or builds shows at the second it starts, before it
// changes how a run ends. After a change of the game that is meant to
// change play, record them again:
//   QB_RECORD_STATE_HASHES=1 ctest -R StateHash
#include "desktop/LevelOnScreen.h"
#include "desktop/LevelRun.h"
#include "desktop/Replay.h"
#include "desktop/StateHash.h"
#include "level/GameLayer.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace desktop;

namespace {

constexpr int kFramesPerSecond = 60;

std::string hashFile(int level) {
    return std::string(QB_TEST_FIXTURES) + "/runs/state-hashes/level" + std::to_string(level) + ".txt";
}

// "SECOND HASH" lines, the second of play counted from 1.
std::string formatHashes(const std::vector<uint64_t>& hashes) {
    std::string text;
    char line[48];
    for (size_t i = 0; i < hashes.size(); ++i) {
        std::snprintf(line, sizeof line, "%zu %016" PRIx64 "\n", i + 1, hashes[i]);
        text += line;
    }
    return text;
}

class StateHashTest : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(StateHashTest, EverySecondOfPlayHashesAsRecorded) {
    const int level = GetParam();
    Replay run;
    std::string error;
    const std::string runFile = std::string(QB_RUNS_DIR) + "/level" + std::to_string(level) + ".replay";
    ASSERT_TRUE(loadReplay(runFile, run, error)) << error;
    LevelRunSetup setup;
    setup.assetsDir = QB_ASSETS_DIR;
    setup.dataDir = std::string(QB_TEST_OUTPUT) + "/state-hash-data/level" + std::to_string(level);
    std::vector<uint64_t> hashes;
    auto observer = [&hashes](int, int playFrame) {
        if (playFrame < 0 || (playFrame + 1) % kFramesPerSecond != 0) return;
        if (const GameLayer* layer = findGameLayer()) hashes.push_back(levelStateHash(*layer));
    };
    RunResult played;
    ASSERT_TRUE(playReplay(run, setup, played, error, observer)) << error;
    ASSERT_FALSE(hashes.empty());
    const std::string got = formatHashes(hashes);

    if (std::getenv("QB_RECORD_STATE_HASHES")) {
        qbtest::writeFile(hashFile(level), got);
        GTEST_SKIP() << "recorded " << hashFile(level);
    }
    const std::string expected = qbtest::readFile(hashFile(level));
    ASSERT_FALSE(expected.empty()) << hashFile(level) << " is missing";
    std::istringstream want(expected), have(got);
    std::string wantLine, haveLine;
    while (std::getline(want, wantLine)) {
        ASSERT_TRUE(std::getline(have, haveLine)) << "level " << level << " ended before " << wantLine;
        ASSERT_EQ(haveLine, wantLine) << "level " << level << " drifts from its recorded state";
    }
    EXPECT_FALSE(std::getline(have, haveLine)) << "level " << level << " plays on past its record: " << haveLine;
}

INSTANTIATE_TEST_SUITE_P(OnePerWorld, StateHashTest, ::testing::Values(1, 23, 45, 78, 100),
                         [](const ::testing::TestParamInfo<int>& param) { return "level" + std::to_string(param.param); });
