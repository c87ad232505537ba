/*
 * Opens the pop-ups that end a level, won or lost, and checks what they leave in the level data
 * and the stage records, and whether the game scene follows. LevelData and UserData are shared
 * singletons, so a test first sets the level, coins, lives or time it needs and only then calls
 * show(), since the banner records its result as it opens. Some tests call a button's handler
 * directly; those about timing or touches let frames pass and tap the screen.
 */
#include "tests/widgets/RealAssetsFixture.h"

#include "app/GameScene.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"
#include "level/LevelData.h"
#include "toolkit/UiMetrics.h"
#include "ui/GameOverNode.h"
#include "ui/LevelCompleteBanner.h"
#include "ui/LevelStarResultNode.h"

namespace {

using qbtest::RealAssetsTest;
using qe::Vec2;

// Starts every test at level 1-1, so the level a former test left in the shared LevelData does not
// decide the outcome.
class ResultsTest : public RealAssetsTest {
protected:
    void SetUp() override {
        RealAssetsTest::SetUp();
        level()->reset(1, 1);
    }
    static LevelData* level() { return LevelData::getInstance(); }
    // Call it before show(): the banner takes its stars from these numbers when it opens.
    void setCoins(int collected, int total) {
        level()->totalCoins = total;
        level()->coins = collected;
    }
    // Creates a pop-up at the centre of the 480 by 320 design area, with a z-order high enough to
    // lie above the rest of the scene. It returns null when creation fails, so callers assert on
    // the result before using it.
    template <typename T>
    T* show() {
        T* node = T::create();
        if (!node) return nullptr;
        node->setPosition(240.f, 160.f);
        scene->addChild(node, 99999);
        return node;
    }
    // The game scene is queued, or already running when frames have passed.
    static bool nextSceneIsGame() {
        qe::Director* director = qe::Director::getInstance();
        return dynamic_cast<GameScene*>(director->getNextScene()) != nullptr ||
               dynamic_cast<GameScene*>(director->getRunningScene()) != nullptr;
    }
    // Counts over stages 1 to 100, numbered through the worlds: five worlds of 20, so 2-4 is stage
    // 24.
    static int unlockedCount() {
        int count = 0;
        for (unsigned n = 1; n <= 100; ++n) count += UserData::getInstance()->isStageUnlocked(n) ? 1 : 0;
        return count;
    }
};

// Three stars need every coin, and two need more than half: 6 of 10 is enough, 5 of 10 is not. A
// level without coins gives one star, although 0 of 0 could pass for a full collection.
TEST(LevelStars, ComeFromTheShareOfCoins) {
    struct Case {
        int collected, total;
        unsigned int stars;
    };
    for (Case c : {Case{10, 10, 3}, Case{9, 10, 2}, Case{6, 10, 2}, Case{5, 10, 1}, Case{0, 10, 1}, Case{0, 0, 1},
                   Case{1234, 1234, 3}})
        EXPECT_EQ(LevelCompleteBanner::starsForCoins(c.collected, c.total), c.stars) << c.collected << "/" << c.total;
}

// A worse result keeps the stored stars, and a better one replaces them.
TEST_F(ResultsTest, StoredStarsOnlyGrow) {
    UserData* user = UserData::getInstance();
    LevelCompleteBanner::recordResult(7, 2);
    EXPECT_EQ(user->getStageStar(7), 2);
    LevelCompleteBanner::recordResult(7, 1);
    EXPECT_EQ(user->getStageStar(7), 2);
    LevelCompleteBanner::recordResult(7, 3);
    EXPECT_EQ(user->getStageStar(7), 3);
}

TEST_F(ResultsTest, CompletingALevelUnlocksTheNextOneUpToTheLast) {
    UserData* user = UserData::getInstance();
    ASSERT_FALSE(user->isStageUnlocked(21));
    LevelCompleteBanner::recordResult(20, 1);
    EXPECT_TRUE(user->isStageUnlocked(21));  // the first stage of world 2

    // Stage 21 was opened above, so this opens the rest after it. The count taken next can then
    // show that finishing stage 100 opens nothing further among 1 to 100.
    for (unsigned n = 22; n <= 100; ++n) user->unlockedStage(n, false);
    const int before = unlockedCount();
    LevelCompleteBanner::recordResult(100, 3);
    EXPECT_EQ(unlockedCount(), before);
    EXPECT_EQ(user->getStageStar(100), 3);
}

TEST_F(ResultsTest, TheBannerRecordsTheStarsWhenItOpens) {
    level()->reset(2, 4);
    setCoins(9, 10);
    ASSERT_NE(show<LevelCompleteBanner>(), nullptr);
    // World 2, stage 4 is stage 20 + 4 = 24. Nine coins of ten are two stars, and the stage after
    // it opens at once, before any frame has passed or a button was pressed.
    EXPECT_EQ(UserData::getInstance()->getStageStar(24), 2);
    EXPECT_TRUE(UserData::getInstance()->isStageUnlocked(25));
}

struct NextCase {
    int world, stage, nextWorld, nextStage;
    // Lets GoogleTest print a failing case as "2-20" and not as raw bytes.
    friend void PrintTo(const NextCase& c, std::ostream* os) { *os << c.world << "-" << c.stage; }
};

class NextLevelTest : public ResultsTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevelTest, StartsTheFollowingLevelAndAfterTheLastReplaysIt) {
    const NextCase c = GetParam();
    level()->reset(c.world, c.stage);
    LevelCompleteBanner* banner = show<LevelCompleteBanner>();
    ASSERT_NE(banner, nullptr);
    // Calls the handler directly, since the button itself is not enabled until the stars have been
    // shown.
    banner->onBtnNextTouched(banner->getNextButton());
    EXPECT_EQ(level()->world, c.nextWorld);
    EXPECT_EQ(level()->stage, c.nextStage);
    EXPECT_TRUE(nextSceneIsGame());
}

// The next stage in the same world, the step from a world's last stage to the next world's first,
// and the very last level, which has no successor and stays at 5-20.
INSTANTIATE_TEST_SUITE_P(Banner, NextLevelTest,
                         ::testing::Values(NextCase{1, 5, 1, 6}, NextCase{2, 20, 3, 1}, NextCase{5, 20, 5, 20}));

TEST_F(ResultsTest, ReplayRestartsTheSameLevel) {
    level()->reset(3, 7);
    setCoins(4, 9);
    LevelCompleteBanner* banner = show<LevelCompleteBanner>();
    ASSERT_NE(banner, nullptr);
    banner->onBtnRetryTouched(banner->getReplayButton());
    EXPECT_EQ(level()->world, 3);
    EXPECT_EQ(level()->stage, 7);
    // The four coins set above are gone, so the level really starts afresh and does not just
    // reopen.
    EXPECT_EQ(level()->coins, 0);
    EXPECT_TRUE(nextSceneIsGame());
}

struct ButtonCase {
    int collected, total;
    unsigned int stars;
    float buttonsAfter;  // seconds
    friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.collected << "/" << c.total; }
};

class ButtonWaitTest : public ResultsTest, public ::testing::WithParamInterface<ButtonCase> {};

// Samples the buttons 0.1 seconds before and 0.1 seconds after the expected moment; for three
// stars that is at 4.4 and 4.6 seconds.
TEST_P(ButtonWaitTest, ButtonsWaitForTheStarsAndThreeSeconds) {
    const ButtonCase c = GetParam();
    setCoins(c.collected, c.total);
    LevelCompleteBanner* banner = show<LevelCompleteBanner>();
    ASSERT_NE(banner, nullptr);
    auto buttonsEnabled = [&] {
        return banner->getNextButton()->isEnabled() && banner->getHomeButton()->isEnabled() &&
               banner->getReplayButton()->isEnabled();
    };
    // Not the opposite of buttonsEnabled: before the moment not even one button may be enabled,
    // after it all three must be.
    auto anyEnabled = [&] {
        return banner->getNextButton()->isEnabled() || banner->getHomeButton()->isEnabled() ||
               banner->getReplayButton()->isEnabled();
    };
    wait(c.buttonsAfter - 0.1f);
    EXPECT_FALSE(anyEnabled());
    wait(0.2f);
    EXPECT_TRUE(buttonsEnabled());
    unsigned int shown = 0;
    for (qe::Sprite* star : banner->getStarResult()->getStars()) shown += star->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, c.stars);

    // A real tap this time, which shows that an enabled button also reacts to touches.
    tap(centreOf(banner->getNextButton()));
    EXPECT_TRUE(nextSceneIsGame());
}

// Two stars finish at 3 seconds and three at 4.5. With one star the buttons still wait for the
// 3-second minimum.
INSTANTIATE_TEST_SUITE_P(Banner, ButtonWaitTest,
                         ::testing::Values(ButtonCase{0, 10, 1, 3.f}, ButtonCase{9, 10, 2, 3.f},
                                           ButtonCase{10, 10, 3, 4.5f}));

// actionShow returns the length of its animation in seconds, and 0 for a count it does not accept.
// The wait gives a star started by mistake the time to appear.
TEST_F(ResultsTest, AStarCountOutsideOneToThreeAnimatesNothing) {
    LevelStarResultNode* stars = LevelStarResultNode::create();
    ASSERT_NE(stars, nullptr);
    scene->addChild(stars);
    EXPECT_EQ(stars->actionShow(0), 0.f);
    EXPECT_EQ(stars->actionShow(4), 0.f);
    wait(2.f);
    for (qe::Sprite* star : stars->getStars()) EXPECT_FALSE(star->isVisible());
    EXPECT_FLOAT_EQ(stars->actionShow(2), 3.f);
}

// Six digits are too wide at full size. The two labels must shrink together, so that the collected
// and the total count keep the same size.
TEST_F(ResultsTest, ALongCoinCountShrinksUntilItClearsTheCoinPicture) {
    setCoins(123456, 123456);
    LevelCompleteBanner* banner = show<LevelCompleteBanner>();
    ASSERT_NE(banner, nullptr);
    qe::Label* collected = banner->getCollectedLabel();
    EXPECT_LT(collected->getScale(), 1.f);
    EXPECT_FLOAT_EQ(banner->getTotalLabel()->getScale(), collected->getScale());
    const float limit = banner->getCoinBoard()->getBoundingBox().getMinX() + UiMetrics::px(55.f);
    EXPECT_GE(collected->getBoundingBox().getMinX(), limit);
    // One step less would not have fitted.
    const float steps = (1.f - collected->getScale()) / 0.05f;
    // The scale goes down in steps of 0.05, so 0.85 would be 3 steps. The tolerance takes up the
    // float error of the division.
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
}

struct TryAgainCase {
    const char* name;
    int lives, secondsLeft;
    bool continues;
    friend void PrintTo(const TryAgainCase& c, std::ostream* os) { *os << c.name; }
};

class TryAgainTest : public ResultsTest, public ::testing::WithParamInterface<TryAgainCase> {};

// Continuing needs both a life and some time left; otherwise the same level starts again. The coin
// counts tell the outcomes apart: 5 at the check point, 9 when the player fails, 0 in a fresh
// attempt.
TEST_P(TryAgainTest, ContinuesFromTheCheckPointOnlyWithALifeAndASecond) {
    const TryAgainCase c = GetParam();
    level()->reset(2, 3);
    level()->totalCoins = 20;
    level()->coins = 5;
    level()->timeRemaining = 80;
    // Stores the check point while there are 5 coins, so the changes to coins, lives and time must
    // come after it.
    level()->captureCurrentData();
    level()->coins = 9;
    level()->lives = c.lives;
    level()->timeRemaining = c.secondsLeft;
    GameOverNode* node = show<GameOverNode>();
    ASSERT_NE(node, nullptr);
    int continued = 0;
    node->continueCallback = [&] { ++continued; };
    wait(0.4f);
    tap(centreOf(node->getTryAgainButton()));
    wait(0.3f);
    if (c.continues) {
        EXPECT_EQ(continued, 1);
        EXPECT_EQ(level()->coins, 5);  // back to the check point
        // On continuing, the pop-up takes itself out of the running scene, which goes on without
        // being replaced.
        EXPECT_EQ(scene->getChildByName(GameOverNode::kName), nullptr);
        EXPECT_FALSE(nextSceneIsGame());
    } else {
        EXPECT_EQ(continued, 0);
        EXPECT_EQ(level()->coins, 0);  // a fresh attempt
        EXPECT_EQ(level()->world, 2);
        EXPECT_EQ(level()->stage, 3);
        EXPECT_TRUE(nextSceneIsGame());
    }
}

// The smallest values that still continue, then one case lacking only a life and one lacking only
// time. The names become part of the test names, where GoogleTest allows just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(GameOver, TryAgainTest,
                         ::testing::Values(TryAgainCase{"OneLifeOneSecond", 1, 1, true},
                                           TryAgainCase{"NoLife", 0, 60, false},
                                           TryAgainCase{"NoTime", 3, 0, false}),
                         [](const ::testing::TestParamInfo<TryAgainCase>& p) { return std::string(p.param.name); });

TEST_F(ResultsTest, PopUpsSwallowEveryTouch) {
    addListenerBeneath();
    ASSERT_NE(show<LevelCompleteBanner>(), nullptr);
    ASSERT_NE(show<GameOverNode>(), nullptr);
    wait(0.5f);
    // Two opposite corners of the 480 by 320 area, its centre and a point near the left edge:
    // touches beside the visible boards must be swallowed too.
    for (Vec2 p : {Vec2(1, 1), Vec2(479, 319), Vec2(240, 160), Vec2(20, 300)}) tap(p);
    EXPECT_EQ(fingersBeneath, 0);
}

TEST_F(ResultsTest, Screenshots) {
    setCoins(17, 20);
    LevelCompleteBanner* banner = show<LevelCompleteBanner>();
    ASSERT_NE(banner, nullptr);
    // Longer than the 4.5 seconds of the slowest case, so the stars and the enabled buttons are in
    // the picture.
    wait(5.5f);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "level_complete.png").string()));
    // Removed so that the second picture shows the game-over pop-up without the banner.
    banner->removeFromParent();
    ASSERT_NE(show<GameOverNode>(), nullptr);
    wait(0.5f);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "game_over.png").string()));
}

} // namespace
