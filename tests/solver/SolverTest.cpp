#include "desktop/LevelRun.h"
#include "tools/solver/Macros.h"
#include "tools/solver/RunsFolder.h"
#include "tools/solver/Search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace desktop;
using namespace solver;

namespace {

const std::string kFixtures = std::string(QB_TEST_FIXTURES) + "/solver/";

LevelRunSetup setupForThisCase() {
    LevelRunSetup setup;
    setup.assetsDir = QB_ASSETS_DIR;
    setup.dataDir = std::string(QB_TEST_OUTPUT) + "/solver-data/" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return setup;
}

} // namespace

// The wall is higher than one jump: the winning line needs the double jump.
// Its recorded result is what the level-run path gives when it plays the line.
TEST(SolverTest, FindsAWinningLineThatPlaysBackAsRecorded) {
    const LevelRunSetup setup = setupForThisCase();
    SearchLimits limits;
    limits.maxSeconds = 120;
    SearchResult found = solveLevel(0, kFixtures + "tutorial_wall.tmx", setup, limits);
    ASSERT_TRUE(found.solved) << found.error;
    ASSERT_TRUE(found.replay.hasExpected);
    EXPECT_EQ(found.replay.expected.outcome, "completed");
    EXPECT_EQ(found.replay.expected.lives, 3);
    EXPECT_EQ(found.replay.map, kFixtures + "tutorial_wall.tmx");
    Replay back;
    std::string error;
    ASSERT_TRUE(parseReplay(formatReplay(found.replay), back, error)) << error;
    RunResult played;
    ASSERT_TRUE(playReplay(back, setup, played, error)) << error;
    EXPECT_EQ(played, found.replay.expected) << formatRunResult(played);
}

// Coins behind the start and over the way: the plain objective leaves some,
// the three-star one fetches every coin before the goal.
TEST(SolverTest, TheThreeStarObjectiveCollectsEveryCoinFirst) {
    const LevelRunSetup setup = setupForThisCase();
    SearchLimits limits;
    limits.maxSeconds = 120;
    SearchResult plain = solveLevel(0, kFixtures + "coins_behind.tmx", setup, limits);
    ASSERT_TRUE(plain.solved) << plain.error;
    EXPECT_LT(plain.replay.expected.coins, plain.replay.expected.totalCoins);
    limits.everyCoin = true;
    SearchResult stars = solveLevel(0, kFixtures + "coins_behind.tmx", setup, limits);
    ASSERT_TRUE(stars.solved) << stars.error << "; most coins " << stars.mostCoins << " of " << stars.totalCoins;
    EXPECT_EQ(stars.replay.expected.outcome, "completed");
    EXPECT_EQ(stars.replay.expected.totalCoins, 4);
    EXPECT_EQ(stars.replay.expected.coins, 4);
}

// A pit no jump crosses: the search runs out of moves and claims nothing.
TEST(SolverTest, ClaimsNoWinWhereThereIsNone) {
    SearchLimits limits;
    limits.maxTries = 400;
    SearchResult found = solveLevel(0, kFixtures + "too_wide.tmx", setupForThisCase(), limits);
    EXPECT_FALSE(found.solved);
    EXPECT_FALSE(found.error.empty());
    const float pitLeft = 12 * 27.f;
    EXPECT_GT(found.furthestX, pitLeft - 54.f);
    EXPECT_LT(found.furthestX, pitLeft + 16 * 27.f);
    EXPECT_GT(found.goalX, found.furthestX);
}

// Moves follow each other: each must let go of jump by its end, so that the
// next one's jump is a new touch; a double jump's first jump is let go
// inside the window that allows the second (after its 5th, by its 15th frame).
TEST(SolverTest, EveryMoveLetsGoOfJumpAndDoubleJumpsLetGoInTheirWindow) {
    ASSERT_FALSE(allMacros().empty());
    for (const Macro& m : allMacros()) {
        ASSERT_GT(m.phaseCount, 0) << m.name;
        const PadState last = m.untilLanded ? m.landingHeld : m.phases[m.phaseCount - 1].held;
        EXPECT_EQ(last & PAD_JUMP, 0u) << m.name;
        if (std::strncmp(m.name, "dj", 2) != 0) continue;
        EXPECT_TRUE(m.phases[0].held & PAD_JUMP) << m.name;
        EXPECT_GE(m.phases[0].frames, 5) << m.name;
        EXPECT_LE(m.phases[0].frames, 15) << m.name;
        EXPECT_FALSE(m.phases[1].held & PAD_JUMP) << m.name;
        EXPECT_TRUE(m.phases[2].held & PAD_JUMP) << m.name;
    }
}

TEST(RunsTableTest, MediansAndStarsPerWorld) {
    auto run = [](int coins, int total, int timeLeft, int frames) {
        RunResult r;
        r.outcome = "completed";
        r.coins = coins;
        r.totalCoins = total;
        r.timeLeft = timeLeft;
        r.frames = frames;
        return r;
    };
    std::map<int, RunResult> results = {
        {1, run(30, 30, 100, 600)},  {2, run(10, 30, 90, 1200)}, {3, run(30, 30, 80, 1800)},
        {21, run(5, 40, 70, 900)},   {22, run(1, 40, 60, 1500)},
    };
    RunResult lost = run(40, 40, 0, 100);
    lost.outcome = "died";
    results[23] = lost;  // only winning runs count
    // three-star runs count where they collect every coin, also without a winning run
    const std::map<int, RunResult> stars = {{2, run(30, 30, 50, 2400)}, {21, run(39, 40, 60, 2000)},
                                            {41, run(25, 25, 10, 3000)}};
    const std::vector<WorldRow> rows = worldRows(results, stars);
    ASSERT_EQ(rows.size(), 5u);
    struct Case {
        int world, solved;
        double seconds, left;
        int threeStars;
    };
    const Case cases[] = {{1, 3, 20.0, 90.0, 3}, {2, 2, 20.0, 65.0, 0}, {3, 0, 0, 0, 1}, {4, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        const WorldRow& row = rows[static_cast<size_t>(c.world - 1)];
        EXPECT_EQ(row.solved, c.solved) << c.world;
        EXPECT_EQ(row.levels, 20) << c.world;
        EXPECT_DOUBLE_EQ(row.medianSeconds, c.seconds) << c.world;
        EXPECT_DOUBLE_EQ(row.medianTimeLeft, c.left) << c.world;
        EXPECT_EQ(row.threeStars, c.threeStars) << c.world;
    }
    const std::string table = formatTable(rows);
    EXPECT_NE(table.find("| 1 | 3 of 20 | 20.0 | 90.0 | 3 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| 3 | 0 of 20 | - | - | 1 |"), std::string::npos) << table;
}

// The table goes between its markers, again and again; a README without
// them gets them at its end.
TEST(RunsTableTest, TheTableReplacesItselfInTheReadme) {
    const std::string readme = std::string(QB_TEST_OUTPUT) + "/solver-readme.md";
    {
        std::ofstream out(readme);
        out << "# Title\n\nText.\n";
    }
    ASSERT_TRUE(writeTableInto(readme, "| old |\n"));
    ASSERT_TRUE(writeTableInto(readme, "| new |\n"));
    std::ifstream in(readme);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    EXPECT_EQ(s.find("| old |"), std::string::npos) << s;
    EXPECT_EQ(s.find("# Title\n\nText.\n"), 0u) << s;
    const size_t table = s.find("| new |");
    ASSERT_NE(table, std::string::npos) << s;
    EXPECT_EQ(s.find("| new |", table + 1), std::string::npos) << s;
    EXPECT_FALSE(writeTableInto(std::string(QB_TEST_OUTPUT) + "/no/such/readme.md", "| x |\n"));
}
