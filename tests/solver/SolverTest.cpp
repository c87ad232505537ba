#include "desktop/LevelRun.h"
#include "tools/solver/Difficulty.h"
#include "tools/solver/Macros.h"
#include "tools/solver/Polish.h"
#include "tools/solver/RunsFolder.h"
#include "tools/solver/Search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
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

// Levels whose every coin takes more than walking and jumping to it.
struct EveryCoinCase {
    const char* name;
    const char* map;
    int coins;
};

class EveryCoinTest : public ::testing::TestWithParam<EveryCoinCase> {};

TEST_P(EveryCoinTest, TheThreeStarObjectiveTakesThemAll) {
    SearchLimits limits;
    limits.maxSeconds = 120;
    limits.everyCoin = true;
    SearchResult stars = solveLevel(0, kFixtures + GetParam().map, setupForThisCase(), limits);
    ASSERT_TRUE(stars.solved) << stars.error << "; most coins " << stars.mostCoins << " of " << stars.totalCoins;
    EXPECT_EQ(stars.replay.expected.coins, GetParam().coins);
    EXPECT_EQ(stars.replay.expected.totalCoins, GetParam().coins);
}

INSTANTIATE_TEST_SUITE_P(
    SolverTest, EveryCoinTest,
    ::testing::Values(
        // A coin in the top block of a pillar that stands on the ground: no
        // head reaches under it, so the way is stars thrown from jumps, and the
        // search must see a place as new once a block is gone.
        EveryCoinCase{"ThrowsBlocksOpen", "coin_in_pillar.tmx", 1},
        // Coins out of any jump's reach until the weight on the way drops
        // them: the search must follow falling coins to where they land.
        EveryCoinCase{"FetchesTheCoinsTheWeightDrops", "weight_drops_coins.tmx", 2}),
    [](const ::testing::TestParamInfo<EveryCoinCase>& param) { return std::string(param.param.name); });

// A coin sealed in solid ground: the search takes the other one, then says which
// item it could not reach.
TEST(SolverTest, TheThreeStarObjectiveNamesTheCoinOutOfReach) {
    SearchLimits limits;
    limits.maxSeconds = 120;
    limits.legTries = 100;
    limits.everyCoin = true;
    SearchResult stars = solveLevel(0, kFixtures + "coin_out_of_reach.tmx", setupForThisCase(), limits);
    EXPECT_FALSE(stars.solved);
    EXPECT_EQ(stars.mostCoins, 1);
    ASSERT_EQ(stars.coinsOutOfReach.size(), 1u) << stars.error << " after " << stars.tries << " moves";
    EXPECT_EQ(stars.coinsOutOfReach[0], std::make_pair(16, 4)) << stars.error;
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
    for (const Macro& m : allMacros(true)) {
        ASSERT_GT(m.phaseCount, 0) << m.name;
        const PadState last = m.untilLanded ? m.landingHeld : m.phases[m.phaseCount - 1].held;
        EXPECT_EQ(last & PAD_JUMP, 0u) << m.name;
        if (std::strncmp(m.name, "dj", 2) != 0) continue;
        // "L" goes left, "H" with no side goes straight up, the rest right.
        const std::string name = m.name;
        PadState way = PAD_RIGHT;
        if (name.find('L') != std::string::npos)
            way = PAD_LEFT;
        else if (name.rfind("djH", 0) == 0 && name.find('R') == std::string::npos)
            way = 0;
        EXPECT_EQ(m.phases[0].held & (PAD_LEFT | PAD_RIGHT), way) << m.name;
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

namespace {

// The frames on which `button` goes down and up in the replay.
std::vector<std::pair<int, int>> pressesOf(const Replay& run, PadState button) {
    std::vector<std::pair<int, int>> presses;
    const int end = run.lastFrame() + 10;
    for (int f = 0; f < end; ++f) {
        if (!(run.heldAt(f) & button)) continue;
        int up = f;
        while (up < end && (run.heldAt(up) & button)) ++up;
        presses.emplace_back(f, up);
        f = up;
    }
    return presses;
}

Replay twoJumps() {
    Replay run;
    run.level = 7;
    run.seed = 3;
    run.spans = {{0, PAD_RIGHT}, {20, PAD_RIGHT | PAD_JUMP}, {32, PAD_RIGHT}, {36, PAD_RIGHT | PAD_JUMP},
                 {45, PAD_RIGHT}, {60, PAD_CLOSE}, {61, 0}, {90, PAD_LEFT}};
    run.length = 120;
    return run;
}

} // namespace

// Jittered copies: every press and release moves by at most the shift, no two
// presses merge, the close taps stay, and a seed always gives the same copy.
TEST(DifficultyTest, JitteredCopiesMoveEachPressAndReleaseALittle) {
    const Replay run = twoJumps();
    EXPECT_EQ(formatReplay(jitteredCopy(run, 5, 0)), formatReplay(run)) << "no shift, no change";
    for (int shift : {1, 3, 6}) {
        bool changed = false;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            const Replay copy = jitteredCopy(run, seed, shift);
            EXPECT_EQ(formatReplay(copy), formatReplay(jitteredCopy(run, seed, shift)));
            EXPECT_EQ(copy.level, 7);
            EXPECT_EQ(copy.seed, 3u);
            changed = changed || formatReplay(copy) != formatReplay(run);
            for (PadState button : {PAD_RIGHT, PAD_JUMP, PAD_LEFT}) {
                const auto before = pressesOf(run, button);
                const auto after = pressesOf(copy, button);
                ASSERT_EQ(after.size(), before.size()) << "button " << button << " shift " << shift;
                for (size_t i = 0; i < before.size(); ++i) {
                    EXPECT_LE(std::abs(after[i].first - before[i].first), shift);
                    EXPECT_LE(std::abs(after[i].second - before[i].second), shift);
                }
            }
            EXPECT_EQ(pressesOf(copy, PAD_CLOSE), pressesOf(run, PAD_CLOSE));
        }
        EXPECT_TRUE(changed) << shift;
    }
}

// The other kind of copy moves exactly one press or release, by 1 to the shift.
TEST(DifficultyTest, OneInputCopiesMoveOnePressOrRelease) {
    const Replay run = twoJumps();
    std::set<std::string> copies;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        const Replay copy = jitteredCopy(run, seed, 3, true);
        copies.insert(formatReplay(copy));
        int movedEdges = 0;
        for (PadState button : {PAD_RIGHT, PAD_JUMP, PAD_LEFT}) {
            const auto before = pressesOf(run, button);
            const auto after = pressesOf(copy, button);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                for (int d : {after[i].first - before[i].first, after[i].second - before[i].second}) {
                    EXPECT_LE(std::abs(d), 3);
                    movedEdges += d != 0;
                }
            }
        }
        EXPECT_LE(movedEdges, 1) << formatReplay(copy);
    }
    EXPECT_GT(copies.size(), 5u);
}

// A drifting copy with a stretch moves only the inputs of one stretch of the
// run, and the stretches of the copies fall all along it: a long run faces
// no more drift per copy than a short one.
TEST(DifficultyTest, DriftingCopiesMoveTheInputsOfOneStretch) {
    Replay run;
    run.level = 9;
    for (int f = 0; f < 1000; f += 50) {
        run.spans.push_back({f, PAD_RIGHT | PAD_JUMP});
        run.spans.push_back({f + 12, PAD_RIGHT});
    }
    run.length = 1000;
    const auto before = pressesOf(run, PAD_JUMP);
    int earliest = run.length, latest = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const auto after = pressesOf(jitteredCopy(run, seed, 2, false, 100), PAD_JUMP);
        ASSERT_EQ(after.size(), before.size());
        int first = run.length, last = -1;
        for (size_t i = 0; i < before.size(); ++i) {
            if (after[i].first != before[i].first) first = std::min(first, before[i].first), last = std::max(last, before[i].first);
            if (after[i].second != before[i].second) first = std::min(first, before[i].second), last = std::max(last, before[i].second);
        }
        if (last < 0) continue;
        EXPECT_LT(last - first, 100) << "seed " << seed;
        earliest = std::min(earliest, first);
        latest = std::max(latest, last);
    }
    EXPECT_LT(earliest, 200);
    EXPECT_GT(latest, 800);
}

TEST(DifficultyTest, LevelsFarHarderThanTheirNeighbours) {
    auto level = [](int n, int wins, int oneWins, int moves, int frames = 600) {
        LevelDifficulty d;
        d.effortFrames = frames;
        d.level = n;
        d.copies = 10;
        d.wins = wins;
        d.oneCopies = 10;
        d.oneWins = oneWins;
        d.effortMoves = moves;
        return d;
    };
    // Level 4 falls far below stages 2 to 6 with a stretch's inputs moved,
    // level 8 with one input moved, and the solver needed four times the
    // moves per second of play on level 12; level 14 needed four times the
    // moves too, but is four times as long; level 21 starts another world,
    // so level 20's easy neighbours do not make it stand out.
    const std::vector<LevelDifficulty> levels = {
        level(1, 9, 9, 100), level(2, 9, 9, 100),  level(3, 8, 9, 100),  level(4, 2, 9, 100),  level(5, 8, 9, 100),
        level(6, 7, 9, 100), level(7, 7, 9, 100),  level(8, 7, 3, 100),  level(9, 7, 9, 100),  level(10, 7, 9, 100),
        level(11, 7, 9, 100), level(12, 7, 9, 400), level(13, 7, 9, 120), level(14, 7, 9, 400, 2400),
        level(15, 7, 9, 100), level(16, 7, 9, 100), level(19, 9, 9, 100), level(20, 8, 9, 100), level(21, 3, 5, 900),
        level(22, 3, 5, 900)};
    EXPECT_EQ(harderThanNeighbours(levels), (std::vector<int>{4, 8, 12}));
}

TEST(DifficultyTest, TheFiguresReadBackAndBadLinesAreNamed) {
    LevelDifficulty d;
    d.level = 12;
    d.copies = 20;
    d.wins = 7;
    d.oneCopies = 20;
    d.oneWins = 15;
    d.effortMoves = 3456;
    d.effortFrames = 1234;
    d.effortSolved = true;
    std::vector<LevelDifficulty> back;
    std::string error;
    ASSERT_TRUE(parseDifficulty(formatDifficulty({d}), back, error)) << error;
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].level, 12);
    EXPECT_EQ(back[0].wins, 7);
    EXPECT_EQ(back[0].oneWins, 15);
    EXPECT_EQ(back[0].effortMoves, 3456);
    EXPECT_EQ(back[0].effortFrames, 1234);
    EXPECT_TRUE(back[0].effortSolved);
    const struct {
        const char* text;
        const char* line;
    } bad[] = {{"12 20 7 20 9 3456 1\n", "line 1"},   {"# x\n12 20 21 20 9 5 600 1\n", "line 2"},
               {"12 20 7 20 21 5 600 1\n", "line 1"},  {"101 20 7 20 9 5 600 1\n", "line 1"},
               {"12 20 7 20 9 5 600 2\n", "line 1"},   {"12 20 7 20 9 5 600 1 extra\n", "line 1"},
               {"12 20 7 20 9 5 -600 1\n", "line 1"}};
    for (const auto& c : bad) {
        EXPECT_FALSE(parseDifficulty(c.text, back, error)) << c.text;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

// The comment line of a run names the command that makes it again.
TEST(RunsTableTest, EachKindOfRunSaysHowToRefreshIt) {
    EXPECT_NE(madeBySolver(false).find("refresh with: levelsolver rerecord"), std::string::npos);
    EXPECT_EQ(madeBySolver(false).find("--stars"), std::string::npos);
    EXPECT_NE(madeBySolver(true).find("refresh with: levelsolver rerecord --stars"), std::string::npos);
    EXPECT_NE(madeBySolver(false).find("levelsolver polish"), std::string::npos);
}

namespace {

// Right held from the start; jump pressed on `press` and held `hold` frames.
Replay runWithJumpAt(int press, const std::string& map = "", int hold = 24) {
    Replay run;
    run.map = map;
    run.spans = {{0, PAD_RIGHT}, {press, PAD_RIGHT | PAD_JUMP}, {press + hold, PAD_RIGHT}};
    run.length = 600;
    return run;
}

int jumpPress(const Replay& run) {
    const auto presses = pressesOf(run, PAD_JUMP);
    return presses.size() == 1 ? presses[0].first : -1;
}

} // namespace

// Where the level lets the jump go within a window of frames, polishing
// moves it up to 4 frames to where it also wins 2 frames either way (the
// nearest such frame), or as near that as the window allows; inputs that win
// anywhere stay, and the run wins after it.
TEST(PolishTest, EachInputMovesInsideItsWindow) {
    struct Case {
        int press, low, high, after;
    } const cases[] = {
        {30, 20, 30, 28},  // at the late edge
        {20, 20, 30, 22},  // at the early edge
        {25, 20, 30, 25},  // room either way already
        {10, 10, 40, 12},
        {20, 20, 22, 21},  // too narrow for 2 frames either way: its middle
        {20, 20, 20, 20},  // one frame only
        {40, 20, 40, 38},
    };
    for (const Case& c : cases) {
        int calls = 0;
        const WinTest wins = [&](const Replay& run) {
            ++calls;
            const int press = jumpPress(run);
            return press >= c.low && press <= c.high;
        };
        PolishResult polished = polishRun(runWithJumpAt(c.press), wins);
        const std::string where = "press " + std::to_string(c.press);
        ASSERT_TRUE(polished.ok) << where;
        EXPECT_EQ(jumpPress(polished.replay), c.after) << where;
        EXPECT_TRUE(wins(polished.replay)) << where;
        EXPECT_EQ(pressesOf(polished.replay, PAD_RIGHT), pressesOf(runWithJumpAt(c.press), PAD_RIGHT)) << where;
        EXPECT_EQ(pressesOf(polished.replay, PAD_JUMP)[0].second, c.press + 24) << where << ": the release stays";
        EXPECT_EQ(polished.moved, c.after != c.press ? 1 : 0) << where;
        EXPECT_EQ(polished.inputs, 3) << where << ": right's press, jump's press and release";
        EXPECT_EQ(polished.plays, calls - 1) << where;
    }
}

// No input moves onto its button's next press or past its own release.
TEST(PolishTest, PressesNeverMerge) {
    Replay run;
    run.spans = {{0, PAD_RIGHT}, {10, PAD_RIGHT | PAD_JUMP}, {12, PAD_RIGHT}, {14, PAD_RIGHT | PAD_JUMP},
                 {16, PAD_RIGHT}};
    run.length = 100;
    // Wins only with both jumps, the first press as late as it may be.
    const WinTest wins = [](const Replay& r) {
        const auto jumps = pressesOf(r, PAD_JUMP);
        return jumps.size() == 2 && jumps[0].first >= 10;
    };
    PolishResult polished = polishRun(run, wins, {4, 2});
    ASSERT_TRUE(polished.ok);
    const auto jumps = pressesOf(polished.replay, PAD_JUMP);
    ASSERT_EQ(jumps.size(), 2u);
    EXPECT_LT(jumps[0].first, jumps[0].second);
    EXPECT_LT(jumps[0].second, jumps[1].first);
    EXPECT_LT(jumps[1].first, jumps[1].second);
}

// On a real level: a jump pressed on the last frame that still clears the
// pit moves earlier into the window, the run still wins, and polishing the
// same run twice gives the same run.
TEST(PolishTest, AJumpAtThePitsEdgeMovesInward) {
    const LevelRunSetup setup = setupForThisCase();
    const std::string map = kFixtures + "one_pit.tmx";
    // Jumps pressed on frames [from, from + won.size()): which clear the pit.
    const int from = 60;
    std::vector<bool> won;
    for (int press = from; press < from + 26; ++press) {
        RunResult played;
        std::string error;
        ASSERT_TRUE(playReplay(runWithJumpAt(press, map), setup, played, error)) << error;
        won.push_back(played.outcome == "completed");
    }
    ASSERT_FALSE(won.front()) << "the window starts before frame " << from;
    ASSERT_FALSE(won.back()) << "the window goes on past the frames tried";
    const auto firstWin = std::find(won.begin(), won.end(), true);
    ASSERT_NE(firstWin, won.end()) << "no jump clears the pit";
    const int first = from + static_cast<int>(firstWin - won.begin());
    int last = first;
    while (won[static_cast<size_t>(last + 1 - from)]) ++last;
    ASSERT_GE(last - first, 4) << "the window is too narrow to show a move: " << first << " to " << last;

    PolishResult polished = polishLevelRun(runWithJumpAt(last, map), setup);
    ASSERT_TRUE(polished.ok) << polished.error;
    EXPECT_EQ(polished.replay.expected.outcome, "completed");
    const int press = jumpPress(polished.replay);
    EXPECT_LE(press, last - 2);
    EXPECT_GE(press, std::max(first, last - 4));
    RunResult played;
    std::string error;
    ASSERT_TRUE(playReplay(polished.replay, setup, played, error)) << error;
    EXPECT_EQ(played, polished.replay.expected);
    EXPECT_EQ(formatReplay(polishLevelRun(runWithJumpAt(last, map), setup).replay), formatReplay(polished.replay));
}
