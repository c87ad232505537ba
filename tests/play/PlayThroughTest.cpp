#include "actors/Player.h"
#include "actors/SavePointSprite.h"
#include "app/AppDelegate.h"
#include "app/SplashScene.h"
#include "app/TitleScene.h"
#include "desktop/DesktopApp.h"
#include "engine/2d/Director.h"
#include "engine/platform/EngineServices.h"
#include "engine/platform/FileUtils.h"
#include "data/UserData.h"
#include "level/GameLayer.h"
#include "engine/event/TouchInput.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "ui/MapScene.h"
#include "ui/HUDNode.h"
#include "ui/LevelCompleteBanner.h"
#include "ui/TutorialPopUp.h"
#include "level/LevelData.h"
#include "map/TiledMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

using namespace desktop;

namespace {

const std::string kLevels = std::string(QB_TEST_FIXTURES) + "/play/";
constexpr int kFrameLimit = 1500;

// Whole levels as the program plays them headless: the application's
// start-up, the splash, the game scene, the replay's buttons as touches.
class PlayThroughTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::FileUtils* files = qe::FileUtils::getInstance();
        files->setResourceRoot(QB_ASSETS_DIR);
        // A fresh save folder per case: cases run in parallel and must not see each other's progress.
        const std::string data = std::string(QB_TEST_OUTPUT) + "/play-through-data/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        files->setWritablePath(data);
        qe::installEngineServices();
    }
    void TearDown() override { GameLayer::setMapFileOverride(""); }

    // `firstLevel` 0 starts on the title, as the program does without --level.
    HeadlessReport play(const std::string& level, const std::string& script, const FrameObserver& observer = nullptr,
                        int frames = kFrameLimit, bool untilEnd = true, int firstLevel = 1) {
        Replay replay;
        std::string error;
        EXPECT_TRUE(parseReplay(script, replay, error)) << error;
        Options options;
        options.headless = true;
        options.untilEnd = untilEnd;
        options.frames = frames;
        options.framesGiven = true;
        options.seed = replay.seed;
        // Half the program's default frame: the same design view, fewer pixels to draw.
        options.width = 480;
        options.height = 320;
        auto app = std::make_unique<AppDelegate>();
        app->initGLContextAttrs();
        SplashScene::setFirstLevel(firstLevel);
        GameLayer::setMapFileOverride(kLevels + level);
        auto launch = [&app] {
            const bool launched = app->applicationDidFinishLaunching();
            // The save tree outlives a case when the program runs several:
            // read this case's folder, once the search paths are the game's.
            UserData::reloadForTesting();
            return launched;
        };
        return runHeadlessReport(options, launch, &replay, observer);
    }
};

} // namespace

TEST_F(PlayThroughTest, HoldingRightReachesTheGoal) {
    int completions = 0;
    auto observe = [&completions](int, int) {
        GameLayer* layer = findGameLayer();
        if (layer && layer->getPlayState() == GameLayer::PlayState::COMPLETED) ++completions;
    };
    HeadlessReport report = play("flat.tmx", "0 R\n", observe);
    EXPECT_EQ(report.status, 0) << report.error;
    EXPECT_EQ(report.outcome, Outcome::COMPLETED);
    EXPECT_EQ(completions, 1);  // the run stops on the completion frame
    // The four coins and the treasure lie on the way at head height; the
    // treasure's 15 coins reach him before the goal.
    EXPECT_EQ(report.result.find("result: completed coins 19/19 lives 3 time "), 0u) << report.result;
    EXPECT_GT(report.playFrames, 100);
}

TEST_F(PlayThroughTest, StandingStillChangesNothing) {
    HeadlessReport report = play("flat.tmx", "0 -\n", nullptr, 600);
    EXPECT_EQ(report.outcome, Outcome::RUNNING);
    EXPECT_EQ(report.frames, 600);
    EXPECT_EQ(report.result.find("result: running coins 0/19 lives 3"), 0u) << report.result;
}

// Regression: a direction pressed while the picture was closing was lost
// while held, so the hero stayed on the sign and the picture opened again.
TEST_F(PlayThroughTest, ADirectionPressedAsTheTutorialPictureClosesWalksTheHeroOffTheSign) {
    int openings = 0, closedFrame = -1;
    bool open = false;
    float startX = 0.f, lastX = 0.f;
    auto observe = [&](int, int playFrame) {
        const bool nowOpen = TutorialPopUp::findInRunningScene() != nullptr;
        if (nowOpen && !open) ++openings;
        if (!nowOpen && open) closedFrame = playFrame;
        open = nowOpen;
        GameLayer* layer = findGameLayer();
        if (!layer || !layer->getPlayer() || playFrame < 0) return;
        if (playFrame == 0) startX = layer->getPlayer()->position.x;
        lastX = layer->getPlayer()->position.x;
    };
    // Open before play starts (the sign is at the start); the close button
    // tapped at 30 and let go at 32, which starts the close; right pressed
    // while the picture shrinks away (it is gone about 15 frames later).
    HeadlessReport report = play("sign.tmx", "0 -\n30 C\n32 -\n36 R\n", observe, 600, false);
    EXPECT_EQ(report.status, 0) << report.error;
    EXPECT_GT(closedFrame, 36);
    EXPECT_EQ(openings, 1) << "the picture opened again";
    EXPECT_GT(lastX, startX + 100.f) << "the hero stayed on the sign";
}

// Into the pit: the death sequence, two seconds later the game-over step;
// a revive then puts the hero on the check point he passed.
TEST_F(PlayThroughTest, APitKillsAndAReviveStartsAtTheCheckPoint) {
    int dyingFrame = -1, gameOverFrame = -1, revived = 0;
    float checkX = 0.f, checkTop = 0.f;
    qe::Vec2 afterRevive;
    bool standingAgain = false;
    float hudTimeAfterRevive = -1.f, restoredTime = -2.f, timeAtDeath = -3.f;
    auto observe = [&](int frame, int) {
        GameLayer* layer = findGameLayer();
        if (!layer || !layer->getPlayer()) return;
        Player* hero = layer->getPlayer();
        if (layer->getPlayState() == GameLayer::PlayState::DYING && dyingFrame < 0) dyingFrame = frame;
        if (layer->getPlayState() == GameLayer::PlayState::GAME_OVER && revived == 0) {
            gameOverFrame = frame;
            ASSERT_NE(hero->lastSavePoint, nullptr);
            checkX = hero->lastSavePoint->getPositionX();
            checkTop = hero->lastSavePoint->getBoundingBox().getMaxY();
            timeAtDeath = layer->getHud()->timeLeft;
            LevelData::getInstance()->loadDataAtCheckLastPoint();
            layer->revive();
            ++revived;
            afterRevive = hero->position;
            restoredTime = static_cast<float>(LevelData::getInstance()->timeRemaining);
            hudTimeAfterRevive = layer->getHud()->timeLeft;
            return;
        }
        if (revived == 1 && !hero->dead && hero->grounded) standingAgain = true;
    };
    HeadlessReport report = play("pit.tmx", "0 R\n", observe);
    ASSERT_GT(dyingFrame, 0);
    ASSERT_GT(gameOverFrame, 0);
    EXPECT_EQ(gameOverFrame - dyingFrame, 120);  // the two-second fall
    EXPECT_FLOAT_EQ(afterRevive.x, checkX);
    EXPECT_FLOAT_EQ(afterRevive.y, checkTop + 7.5f);
    EXPECT_TRUE(standingAgain);
    // The level state holds the check point's time, but the clock runs on
    // from the time of the fall and writes it back at the next step.
    EXPECT_GT(restoredTime, timeAtDeath);
    EXPECT_FLOAT_EQ(hudTimeAfterRevive, timeAtDeath);
    // Still holding right, he runs into the pit again.
    EXPECT_EQ(report.outcome, Outcome::DIED);
    EXPECT_EQ(LevelData::getInstance()->lives, 1);
}

// The wall is higher than a jump and a double jump; the spring in front of
// it launches the hero over.
TEST_F(PlayThroughTest, ASpringLaunchesTheHeroOverAWallHeCannotJump) {
    float wallLeft = 0.f, furthest = 0.f;
    auto observe = [&](int, int) {
        GameLayer* layer = findGameLayer();
        if (!layer || !layer->getPlayer()) return;
        wallLeft = 20 * layer->getTiledMap()->getTileWidth();
        furthest = std::max(furthest, layer->getPlayer()->position.x);
    };
    HeadlessReport jumped = play("spring.tmx", "0 R\n85 RJ\n93 R\n95 RJ\n115 R\n", observe, 500);
    EXPECT_EQ(jumped.outcome, Outcome::RUNNING);
    EXPECT_LT(furthest, wallLeft);
    HeadlessReport sprung = play("spring.tmx", "0 R\n55 RJ\n80 R\n");
    EXPECT_EQ(sprung.outcome, Outcome::COMPLETED) << sprung.result;
}

TEST_F(PlayThroughTest, ALevelWithoutTimeIsLostAtOnce) {
    LevelData::getInstance()->timeRemaining = 0;  // as after start-up
    HeadlessReport report = play("no_time.tmx", "0 R\n");
    EXPECT_EQ(report.outcome, Outcome::TIME_UP);
    EXPECT_LT(report.playFrames, 125);  // the fall only
    EXPECT_EQ(report.result.find("result: time-up "), 0u) << report.result;
}

// Same level, same buttons, same seed: the same run, frame by frame.
TEST_F(PlayThroughTest, AReplayPlaysTheSameEveryTime) {
    auto trace = [](std::ostringstream& out) {
        return [&out](int frame, int playFrame) {
            GameLayer* layer = findGameLayer();
            if (!layer || !layer->getPlayer() || playFrame < 0) return;
            out << frame << ":" << layer->getPlayer()->position.x << "," << layer->getPlayer()->position.y << ","
                << layer->getPositionX() << ";";
        };
    };
    const char* script = "seed 5\n0 R\n30 RJ\n45 R\n70 RJF\n80 L\n120 LR\n130 R\n";
    std::ostringstream first, second;
    HeadlessReport a = play("pit.tmx", script, trace(first), 600);
    HeadlessReport b = play("pit.tmx", script, trace(second), 600);
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_FALSE(first.str().empty());
    EXPECT_EQ(first.str(), second.str());
}

namespace {

template <typename T>
T* findInScene() {
    qe::Node* root = qe::Director::getInstance()->getRunningScene();
    std::function<T*(qe::Node*)> walk = [&](qe::Node* n) -> T* {
        if (!n) return nullptr;
        if (auto* t = dynamic_cast<T*>(n)) return t;
        for (qe::Node* child : n->getChildren())
            if (T* found = walk(child)) return found;
        return nullptr;
    };
    return walk(root);
}

// Presses the level-complete banner's "next" once its buttons wake, then
// notes the stage of the game layer that opens.
struct NextStagePress {
    bool pressed = false;
    int stageAfter = 0;

    void operator()() {
        if (pressed) {
            if (!stageAfter && findGameLayer()) stageAfter = LevelData::getInstance()->stage;
            return;
        }
        LevelCompleteBanner* banner = findInScene<LevelCompleteBanner>();
        if (!banner || !banner->getNextButton() || !banner->getNextButton()->isEnabled()) return;
        pressed = true;
        banner->onBtnNextTouched(banner->getNextButton());
    }
};

} // namespace

// The loop of play: the goal opens the level-complete banner, which records
// the stars and unlocks the next stage; "next" opens that stage; the progress
// is on disk, so a restart of the program finds it.
TEST_F(PlayThroughTest, AFinishedLevelStoresItsStarsAndNextOpensTheNextStage) {
    NextStagePress next;
    play("flat.tmx", "0 R\n", [&](int, int) { next(); }, 1200, false);
    ASSERT_TRUE(next.pressed) << "the banner's buttons never woke";
    EXPECT_EQ(next.stageAfter, 2);
    UserData* user = UserData::getInstance();
    // All 19 coins: three stars.
    EXPECT_EQ(user->getStageStar(1), 3);
    EXPECT_TRUE(user->isStageUnlocked(2));
    UserData::reloadForTesting();  // as a restarted program reads the save files
    EXPECT_EQ(UserData::getInstance()->getStageStar(1), 3);
    EXPECT_TRUE(UserData::getInstance()->isStageUnlocked(2));
}

// The same loop as a player meets it: start-up opens the title, its play
// button the world map, a touch on stage 1 starts it, the level is won, and
// "next" opens stage 2.
TEST_F(PlayThroughTest, FromTheTitleAndTheMapATouchedStageIsWonAndNextOpensTheNextStage) {
    qe::TouchInput touches(qe::Director::getInstance()->getEventDispatcher());
    auto tapAt = [&touches](const qe::Node* node) {
        const qe::Size size = node->getContentSize();
        const qe::Vec2 at = node->convertToWorldSpace(qe::Vec2(size.width * 0.5f, size.height * 0.5f));
        const int id = 1;
        touches.handleTouchesBeginInPoints(1, &id, &at.x, &at.y);
        touches.handleTouchesEndInPoints(1, &id, &at.x, &at.y);
    };
    bool pressedPlay = false, touchedStage = false;
    NextStagePress next;
    auto observe = [&](int, int) {
        if (!pressedPlay) {
            auto* title = dynamic_cast<TitleScene*>(qe::Director::getInstance()->getRunningScene());
            if (!title) return;
            tapAt(title->getPlayButton());
            pressedPlay = true;
            return;
        }
        if (!touchedStage) {
            auto* map = dynamic_cast<MapScene*>(qe::Director::getInstance()->getRunningScene());
            if (!map) return;
            tapAt(map->getStageMenu()->getChildByTag(1));
            touchedStage = true;
            return;
        }
        next();
    };
    play("flat.tmx", "0 R\n", observe, 1500, false, 0);
    ASSERT_TRUE(pressedPlay) << "the title never opened";
    ASSERT_TRUE(touchedStage) << "the world map never opened";
    ASSERT_TRUE(next.pressed) << "the touched stage was not won";
    EXPECT_EQ(next.stageAfter, 2);
    UserData::reloadForTesting();
    EXPECT_EQ(UserData::getInstance()->getStageStar(1), 3);
    EXPECT_TRUE(UserData::getInstance()->isStageUnlocked(2));
}
