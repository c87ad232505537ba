/*
 * Follows the rating prompt from finished levels to its outcome. Calls to addCount bring up the
 * pop-up, its buttons either put the question off or open the store, and the leave and return
 * hooks then judge from the clock whether the player was away long enough to count as having
 * rated. RateHelper and UserData are singletons whose state would outlive a case, so the fixture
 * resets the helper both before and after each one. The remaining cases check the callers that
 * drive the helper and the pop-up's layout.
 */
#include "tests/platform/PlatformUiSupport.h"
#include "tests/support/CaseName.h"

#include "app/AppDelegate.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Scale9Sprite.h"
#include "level/LevelData.h"
#include "platform/RateAppPopUp.h"
#include "platform/RateHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "ui/LevelCompleteBanner.h"

namespace {

using qbtest::PlatformUiTest;
using qbtest::operator<<;

// Both waits run a little past their animation, so that a following tap or check meets a settled
// scene.
constexpr float kOpenSeconds = 0.4f;   // pop-in 0.35 s
constexpr float kCloseSeconds = 0.3f;  // closing 0.25 s

class RateTest : public PlatformUiTest {
protected:
    void SetUp() override {
        PlatformUiTest::SetUp();
        helper()->resetForTesting();
        // Has to follow the reset, which puts the limit back to its default.
        helper()->setRateCountLimit(GameConfigure::getInstance()->getRateCountLimit());
    }
    void TearDown() override {
        helper()->resetForTesting();
        PlatformUiTest::TearDown();
    }
    static RateHelper* helper() { return RateHelper::getInstance(); }

    // Finishes `levels` levels; the finished-level counts after which the prompt showed.
    std::vector<int> finishLevels(int levels, int first = 1) {
        std::vector<int> prompts;
        // `first` only labels the levels: finishLevels(3, 4) adds three to the count and reports
        // them as 4, 5 and 6.
        for (int n = first; n < first + levels; ++n) {
            const size_t before = shown<RateAppPopUp>().size();
            helper()->addCount();
            wait(kOpenSeconds);
            if (shown<RateAppPopUp>().size() > before) prompts.push_back(n);
            // Taken away without pressing a button, so the prompt gets no answer, and the next
            // level starts with none on show.
            for (RateAppPopUp* popup : shown<RateAppPopUp>()) popup->removeFromParent();
        }
        return prompts;
    }
    // Opens the prompt (the third finished level) and answers "rate".
    void promptAndRate() {
        ASSERT_EQ(finishLevels(2), std::vector<int>{});
        helper()->addCount();
        wait(kOpenSeconds);
        ASSERT_EQ(shown<RateAppPopUp>().size(), 1u);
        RateAppPopUp* popup = shown<RateAppPopUp>().front();
        tap(centreOf(popup->getRateButton()));
        wait(kCloseSeconds);
    }
    // The clock moves only between the two hooks, so the absence is exactly `seconds` long.
    void awayFor(int seconds) {
        helper()->onLeaveApp();
        now += seconds;
        helper()->onBackToApp();
    }
};

TEST_F(RateTest, TheLevelCompleteBannerCountsEachFinishedLevelOnceItHasPoppedIn) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        LevelData::getInstance()->reset(1, n);
        LevelCompleteBanner* banner = LevelCompleteBanner::create();
        ASSERT_NE(banner, nullptr);
        banner->setPosition(qe::Director::getInstance()->getWinSize().width * 0.5f, 160.f);
        scene->addChild(banner, 9999);
        // The banner's level is counted only after its pop-in: nothing shows at 0.3 s, and by 0.4
        // s the third banner has brought the prompt.
        wait(0.3f);
        EXPECT_TRUE(shown<RateAppPopUp>().empty()) << "before the pop-in settles";
        wait(0.1f);
        EXPECT_EQ(shown<RateAppPopUp>().size(), n == 3 ? 1u : 0u);
        if (n < 3) banner->removeFromParent();
    }
    RateAppPopUp* popup = shown<RateAppPopUp>().front();
    EXPECT_EQ(popup->getName(), NODE_RATE_APP);
    EXPECT_EQ(popup->getLocalZOrder(), RateAppPopUp::kShowZOrder);
    EXPECT_EQ(services.count("openRateApp"), 1);
    // One event over all three banners: the prompt pauses the game, the banners themselves send
    // nothing.
    EXPECT_EQ(pauses, std::vector<bool>{true});
    // The prompt has only just appeared, so it gets its own opening time before the picture is
    // taken.
    wait(kOpenSeconds);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "rate.png").string()));
}

TEST_F(RateTest, EveryThirdFinishedLevelBringsThePrompt) {
    // The prompts go unanswered here, so the count starts over without the player's choice.
    EXPECT_EQ(finishLevels(9), (std::vector<int>{3, 6, 9}));
}

TEST_F(RateTest, LaterResumesAndCountsAgainFromNothing) {
    EXPECT_EQ(finishLevels(1), std::vector<int>{});
    // These two complete the limit of three. finishLevels would remove the prompt before "later"
    // could be tapped.
    helper()->addCount();
    helper()->addCount();
    wait(kOpenSeconds);
    ASSERT_EQ(shown<RateAppPopUp>().size(), 1u);
    tap(centreOf(shown<RateAppPopUp>().front()->getLaterButton()));
    wait(kCloseSeconds);
    EXPECT_TRUE(shown<RateAppPopUp>().empty());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(services.count("DecideGoToRateAndReviewAppLater"), 1);
    EXPECT_EQ(services.rateCalls, 0);
    EXPECT_FALSE(helper()->isRatingInProgress());
    // Levels 4 and 5 bring nothing; a full three are needed again, hence 6.
    EXPECT_EQ(finishLevels(3, 4), std::vector<int>{6});
}

TEST_F(RateTest, RateOpensTheStoreAndLeavesTheLevelPaused) {
    promptAndRate();
    EXPECT_TRUE(shown<RateAppPopUp>().empty());
    EXPECT_EQ(services.rateCalls, 1);
    EXPECT_EQ(services.count("GoToRateAndReviewApp"), 1);
    // No `false` follows, unlike after "later": choosing the store does not resume the level.
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_TRUE(helper()->isRatingInProgress());
    // Finished levels do not count while the player is at the store.
    EXPECT_EQ(finishLevels(3, 4), std::vector<int>{});
}

struct AwayCase {
    const char* name;
    int leaveAfter;  // seconds between "rate" and leaving the game
    int away;        // seconds away
    bool rated;
};

class RateAwayTest : public RateTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(RateAwayTest, OnlyALongEnoughAbsenceCountsAsRated) {
    const AwayCase c = GetParam();
    promptAndRate();
    // Moves the clock before the leave hook runs. In the last case 33 seconds pass after "rate",
    // but only 3 of them away, so it is not rated.
    now += c.leaveAfter;
    awayFor(c.away);
    EXPECT_EQ(helper()->isRated(), c.rated);
    // The answer has to reach the saved user data as well as the helper, since that is what
    // survives a restart.
    EXPECT_EQ(UserData::getInstance()->isUserAlreadyRateAndReviewApp(), c.rated);
    EXPECT_FALSE(helper()->isRatingInProgress());
    // After too short an absence counting resumes from nothing, so levels 4 to 9 prompt at 6 and
    // 9. Once rated, no prompt comes.
    const std::vector<int> expected = c.rated ? std::vector<int>{} : std::vector<int>{6, 9};
    EXPECT_EQ(finishLevels(6, 4), expected);
}

INSTANTIATE_TEST_SUITE_P(Rate, RateAwayTest,
                         ::testing::Values(AwayCase{"TwelveSecondsAway", 0, 12, true},
                                           AwayCase{"TenSecondsAway", 0, 10, true},
                                           AwayCase{"FiveSecondsAway", 0, 5, false},
                                           AwayCase{"BackAtOnce", 0, 0, false},
                                           // The time before leaving is not time away.
                                           AwayCase{"LongInGameThenBackSoon", 30, 3, false}),
                         qbtest::ByName());

TEST_F(RateTest, RatedIsNeverAskedAgainAfterARestart) {
    promptAndRate();
    awayFor(12);
    ASSERT_TRUE(helper()->isRated());
    // Written out first, so that the reload finds the rating. The helper is then reset too, which
    // leaves the saved data as the source of its answer.
    UserData::flushSaves();
    UserData::reloadForTesting();
    helper()->resetForTesting();
    helper()->setRateCountLimit(3);
    EXPECT_TRUE(helper()->isRated());
    EXPECT_EQ(finishLevels(6), std::vector<int>{});
}

TEST_F(RateTest, TheLeaveAndReturnHooksDoNothingUnlessRatingIsUnderWay) {
    // Far longer than the 10 seconds that are enough after "rate", so only the missing answer can
    // keep this from counting.
    awayFor(100);
    EXPECT_FALSE(helper()->isRated());
    EXPECT_EQ(finishLevels(3), std::vector<int>{3});
}

TEST_F(RateTest, TheApplicationsBackgroundAndForegroundReachTheHelper) {
    promptAndRate();
    // The same 12 seconds as a rated absence, but the hooks are reached through the application's
    // own callbacks.
    AppDelegate app;
    app.applicationDidEnterBackground();
    now += 12;
    app.applicationWillEnterForeground();
    EXPECT_TRUE(helper()->isRated());
}

TEST_F(RateTest, TheStartUpSetsTheLimit) {
    // Drops the limit SetUp gave, so the value checked at the end is the one startUp leaves.
    helper()->resetForTesting();
    ASSERT_EQ(helper()->getCountLimit(), RateHelper::kDefaultCountLimit);
    ASSERT_NE(startUp(), nullptr);
    EXPECT_EQ(helper()->getCountLimit(), 3u);
}

TEST_F(RateTest, ThePopUpIsLaidOutOnItsBoard) {
    // Opened directly, without going through the level count.
    RateAppPopUp* popup = RateAppPopUp::show();
    ASSERT_NE(popup, nullptr);
    wait(kOpenSeconds);
    const qe::Rect board = popup->getBoard()->getBoundingBox();
    EXPECT_FLOAT_EQ(board.size.width, 485.f / 2.f);
    EXPECT_FLOAT_EQ(board.size.height, 285.f / 2.f);
    EXPECT_FLOAT_EQ(popup->getTitle()->getBoundingBox().getMaxY(), board.getMaxY() - 3.5f);
    const qe::Rect rate = popup->getRateButton()->getBoundingBox();
    const qe::Rect later = popup->getLaterButton()->getBoundingBox();
    // The button centres lie 100 points apart, evenly about the middle of the board, and their
    // tops sit half a point below its lower edge.
    EXPECT_FLOAT_EQ(rate.getMidX(), board.getMidX() + 50.f);
    EXPECT_FLOAT_EQ(later.getMidX(), board.getMidX() - 50.f);
    EXPECT_FLOAT_EQ(rate.getMaxY(), board.getMinY() - 0.5f);
    EXPECT_FLOAT_EQ(later.getMidY(), rate.getMidY());
    // The board's box is in the pop-up's own space, so its centre is converted before it is
    // compared with the window's.
    const qe::Vec2 centre = popup->convertToWorldSpace(qe::Vec2(board.getMidX(), board.getMidY()));
    EXPECT_FLOAT_EQ(centre.x, qe::Director::getInstance()->getWinSize().width * 0.5f);
    EXPECT_FLOAT_EQ(centre.y, 160.f);
}

} // namespace
