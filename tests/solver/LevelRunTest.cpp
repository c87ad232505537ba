#include "actors/Player.h"
#include "desktop/LevelOnScreen.h"
#include "desktop/LevelRun.h"
#include "level/GameLayer.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace desktop;

namespace {

const std::string kWall = std::string(QB_TEST_FIXTURES) + "/solver/tutorial_wall.tmx";

LevelRunSetup setupForThisCase() {
    LevelRunSetup setup;
    setup.assetsDir = QB_ASSETS_DIR;
    setup.dataDir = std::string(QB_TEST_OUTPUT) + "/level-run-data/" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return setup;
}

Replay replayOf(const std::string& script) {
    Replay replay;
    std::string error;
    EXPECT_TRUE(parseReplay(script, replay, error)) << error;
    replay.map = kWall;
    return replay;
}

// The hero's place on every frame of play.
FrameObserver trace(std::ostringstream& out) {
    return [&out](int, int playFrame) {
        GameLayer* layer = findGameLayer();
        if (!layer || !layer->getPlayer() || playFrame < 0) return;
        out << playFrame << ":" << layer->getPlayer()->position.x << "," << layer->getPlayer()->position.y << ";";
    };
}

// Hops over the sign, a double jump onto the wall, on to the goal.
const char* const kWinningScript =
    "0 RJ\n14 R\n26 RJ\n36 R\n81 RJ\n95 R\n107 RJ\n117 R\n161 RJ\n175 R\n178 RJ\n188 R\n"
    "204 RJ\n218 R\n230 RJ\n240 R\n267 RJ\n273 R\n285 RJ\n295 R\n";

} // namespace

// A search draws no frames, the program draws those it takes pictures of:
// the run is the same.
TEST(LevelRunTest, DrawingTheFramesChangesNothingButThePictures) {
    const Replay replay = replayOf(kWinningScript);
    const LevelRunSetup setup = setupForThisCase();
    std::ostringstream drawn, undrawn;
    RunResult result;
    std::string error;
    ASSERT_TRUE(playReplay(replay, setup, result, error, trace(undrawn))) << error;
    Options options = levelRunOptions(replay, setup);
    options.screenshot = std::string(QB_TEST_OUTPUT) + "/level-run-drawn.png";  // every frame is drawn
    ASSERT_TRUE(freshSaveFolder(setup.dataDir));
    prepareGame(options.assetsDir, options.dataDir, true);
    GameStart game(options.level, options.map);
    HeadlessReport report = runHeadlessReport(options, game.launcher(), &replay, trace(drawn));
    EXPECT_EQ(report.screenshots.size(), 1u);
    EXPECT_FALSE(undrawn.str().empty());
    EXPECT_EQ(drawn.str(), undrawn.str());
    EXPECT_EQ(report.result, "result: " + formatRunResult(result));
    EXPECT_EQ(result.outcome, "completed") << formatRunResult(result);
}

// The tutorial sign pauses the level until its picture's close button is
// touched; C in a replay touches it.
TEST(LevelRunTest, TappingCloseEndsTheTutorialPause) {
    struct Case {
        const char* script;
        bool paused;
    };
    const Case cases[] = {
        {"0 R\nend 600\n", true},
        {"0 R\n60 RC\n62 R\n120 RC\n122 R\nend 600\n", false},
    };
    for (const Case& c : cases) {
        LevelRunSetup setup = setupForThisCase();
        setup.frameLimit = 900;
        RunResult result;
        std::string error;
        ASSERT_TRUE(playReplay(replayOf(c.script), setup, result, error)) << error;
        const int levelTime = 60;
        // Paused, the clock stands within its first second; played on, the hero waits at the wall.
        if (c.paused)
            EXPECT_EQ(result.timeLeft, levelTime - 1) << c.script;
        else
            EXPECT_LT(result.timeLeft, levelTime - 5) << c.script;
        EXPECT_EQ(result.outcome, "running") << c.script;
    }
}
