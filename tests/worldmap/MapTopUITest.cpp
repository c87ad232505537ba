/*
 * Checks the bar along the top of the world map: gem count, timed gift, rewarded video, shops and
 * page button. Most cases prepare the save, go through the real start-up to the map, find the bar
 * by its name and touch its buttons. Gift time comes from a clock that the test moves by hand,
 * while timers and animations need frames, so the two are advanced together. The clock, the video
 * state and the URL launcher are shared by the whole program and are put back after each case.
 */
#include "tests/widgets/RealAssetsFixture.h"

#include "app/GameConstants.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "platform/AdsRemoteConfig.h"
#include "platform/Native.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/NotificationPopup.h"
#include "toolkit/TimerHelper.h"
#include "toolkit/UserDiamondLabel.h"
#include "ui/EffectGiftRewarded.h"
#include "ui/BuyGemsShop.h"
#include "ui/MapScene.h"
#include "ui/MapTopUI.h"
#include "ui/MyScrollView.h"
#include "ui/UpgradeShop.h"
#include "ui/WatchVideoConfirmPopUp.h"

#include <string>
#include <vector>

namespace {

using qbtest::RealAssetsTest;
using qe::Vec2;

constexpr int64_t kDay = 24 * 60 * 60;
// 43200 seconds: the cases below read it on the countdown as "12:00:00".
constexpr int64_t kPeriod = UserData::kGiftPeriodSeconds;

// The world map reached through the real start-up, on a clock the test sets.
class TopBarTest : public RealAssetsTest {
protected:
    // The clock goes in before the base set-up, which reloads the user data, so that a time read
    // there already comes from the test and not from the machine.
    void SetUp() override {
        TimerHelper::setClockForTesting([this] { return now; });
        RealAssetsTest::SetUp();
    }
    // The clock function holds this fixture's address and must be removed before the fixture is
    // destroyed. It stays in place while the base tears the scene down, since code running there
    // may still ask for the time. The launcher may likewise hold references to a finished test's
    // locals.
    void TearDown() override {
        RealAssetsTest::TearDown();
        TimerHelper::setClockForTesting(nullptr);
        Native::ApplovinAds::getInstance()->setRewardedVideoReady(false);
        qe::Device::setURLLauncher(nullptr);
    }

    // Returns null, with a failure recorded, when the title or the map was not reached. barOf
    // accepts that null, so a case needs only the one check on the bar before it goes on.
    MapScene* startUpToMap() {
        startUp();
        auto* map = dynamic_cast<MapScene*>(playFromTitle());
        EXPECT_NE(map, nullptr) << "start-up did not reach the map";
        return map;
    }
    // The program stops and starts again on the same save folder.
    MapScene* restart() {
        // Without the reload the values would be read back from memory, and the case would prove
        // nothing about the save files.
        UserData::reloadForTesting();
        return startUpToMap();
    }
    // The bar is looked up by name among the map's direct children; null means no map or no bar.
    static MapTopUI* barOf(MapScene* map) {
        return map ? dynamic_cast<MapTopUI*>(map->getChildByName(NODE_SELECT_WORLD_TOP_UI)) : nullptr;
    }
    // Lets time pass on the clock and in the frames (one frame more, for
    // the one-second timer started mid-frame).
    void pass(int seconds) {
        // The clock moves before the frames of its second, so a timer firing during those 60
        // frames already sees the new time. pass(1) therefore runs 61 frames in all.
        for (int i = 0; i < seconds; ++i) {
            ++now;
            wait(1.f);
        }
        step(1);
    }
    // Gives the last match of a depth-first walk, which among siblings is the one latest in child
    // order, or null when there is none.
    template <typename T>
    T* onTop(MapScene* map) {
        std::vector<T*> found = findAll<T>(map);
        return found.empty() ? nullptr : found.back();
    }
    void touch(qe::Node* button) { tap(centreOf(button)); }

    int64_t now = 1700000000;  // a fixed moment, whole seconds since the epoch
};

TEST_F(TopBarTest, AFreshInstallReachesTheMapWith100GemsAndTheGiftCountingDown) {
    MapScene* map = startUpToMap();
    MapTopUI* bar = barOf(map);
    ASSERT_NE(bar, nullptr) << "no top bar on the map";
    EXPECT_EQ(bar->getGemLabel()->getString(), "100");
    EXPECT_FALSE(bar->isGiftReady());
    EXPECT_FALSE(bar->getGiftButton()->isEnabled());
    EXPECT_TRUE(bar->getGiftTimerLabel()->isVisible());
    // The clock stands still during start-up, so the full period is still left however many frames
    // have run.
    EXPECT_EQ(bar->getGiftTimerLabel()->getString(), "12:00:00");
    EXPECT_FALSE(bar->getCollectCaption()->isVisible());
    EXPECT_FALSE(bar->getGiftAmountLabel()->isVisible());
    pass(1);
    EXPECT_EQ(bar->getGiftTimerLabel()->getString(), "11:59:59");
}

struct ScreenCase {
    // Also becomes the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int width, height;  // pixels
};

class TopBarOnScreenTest : public TopBarTest, public ::testing::WithParamInterface<ScreenCase> {};

// The row is laid out from the left for 3:2 and wider; a narrower screen
// (4:3) shrinks the bar instead of pushing its last buttons off.
TEST_P(TopBarOnScreenTest, TheBarSpansTheTopAndEveryButtonIsOnScreen) {
    const ScreenCase c = GetParam();
    qe::Director* director = qe::Director::getInstance();
    // This case puts the bar on a bare scene and skips the start-up sequence, so it loads this
    // sheet itself.
    ASSERT_TRUE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/select_world_2.plist"));
    // The test's own view comes back however the case ends; the director
    // lets go of it while the other one is in.
    struct GiveBack {
        // Holds a reference of its own, so the view survives while the director uses the other
        // screen.
        qe::RefPtr<qe::RenderView> view;
        // A destructor also runs when a failed ASSERT leaves the test early, so the next case
        // never starts with drawing off or with this case's screen.
        ~GiveBack() {
            qe::Director::getInstance()->setDrawing(true);
            qe::Director::getInstance()->setRenderView(view.get());
        }
    } giveBack{qe::RefPtr<qe::RenderView>(view)};
    qe::RefPtr<qe::RenderView> screen(qe::RenderView::createOffscreen(c.width, c.height));
    ASSERT_TRUE(screen);
    // Fixed height keeps 320 units and lets the width follow the screen: 1024 x 768 gives about
    // 427 units, 1280 x 720 about 569 and 2340 x 1080 about 693. That is why the right edge is
    // compared with getWinSize and not with 480.
    screen->setDesignResolutionSize(480, 320, qe::ResolutionPolicy::FIXED_HEIGHT);
    director->setRenderView(screen.get());
    director->setDrawing(false);  // the pictures belong to the test's own view
    MapTopUI::show(scene);
    auto* bar = dynamic_cast<MapTopUI*>(scene->getChildByName(NODE_SELECT_WORLD_TOP_UI));
    ASSERT_NE(bar, nullptr);
    step(1);
    const qe::Size win = director->getWinSize();
    const qe::Rect box = bar->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0.f, 0.01f);
    EXPECT_NEAR(box.getMaxX(), win.width, 0.01f);
    // The bar hangs 2.5 units below the top edge, so its upper side is at 317.5 on each of these
    // screens.
    EXPECT_NEAR(box.getMaxY(), 320.f - 2.5f, 0.01f);
    for (qe::Node* button : std::initializer_list<qe::Node*>{bar->getAddGemsButton(), bar->getGiftButton(),
                                                             bar->getShopButton(), bar->getWatchVideoButton(),
                                                             bar->getRateButton(), bar->getMoreGamesButton(),
                                                             bar->getPageButton()}) {
        const qe::Rect b = button->getBoundingBox();
        // Converting through the bar brings in its scale, so on a narrow screen the shrunken
        // positions are what is measured.
        const Vec2 low = bar->convertToWorldSpace(b.origin);
        const Vec2 high = bar->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY()));
        EXPECT_GE(low.x, 0.f);
        EXPECT_LE(high.x, win.width);
        EXPECT_LE(high.y, 320.f);
        // Half a unit of tolerance lets a button reach slightly below the bar's own box.
        EXPECT_GE(low.y, box.getMinY() - 0.5f);
    }
}

// 3:2 is the design shape, 4:3 is the one narrower than it, and the other two are wider.
INSTANTIATE_TEST_SUITE_P(Screens, TopBarOnScreenTest,
                         ::testing::Values(ScreenCase{"ThreeByTwo", 960, 640}, ScreenCase{"FourByThree", 1024, 768},
                                           ScreenCase{"SixteenByNine", 1280, 720}, ScreenCase{"Tall", 2340, 1080}),
                         [](const ::testing::TestParamInfo<ScreenCase>& p) { return std::string(p.param.name); });

TEST_F(TopBarTest, AGiftWhoseMomentHasPassedIsCollectedFor50GemsThatSurviveARestart) {
    // Despite its name the value is a moment in seconds since the epoch, not a length of time.
    // Here it lies 10 seconds in the past, so the gift is due as soon as the map opens.
    UserData::getInstance()->setGiftDuration(static_cast<double>(now - 10));
    MapScene* map = startUpToMap();
    MapTopUI* bar = barOf(map);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isGiftReady());
    EXPECT_TRUE(bar->getGiftButton()->isEnabled());
    EXPECT_FALSE(bar->getGiftTimerLabel()->isVisible());
    EXPECT_TRUE(bar->getCollectCaption()->isVisible());
    EXPECT_TRUE(bar->getGiftAmountLabel()->isVisible());
    EXPECT_EQ(bar->getGiftAmountLabel()->getString(), "x50");

    touch(bar->getGiftButton());
    EXPECT_NE(onTop<EffectGiftRewarded>(map), nullptr) << "the gift is shown";
    // The 100 gems of a fresh save plus the gift's 50. Collecting also starts the next period at
    // once, which the label shows before the clock has moved.
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 150u);
    EXPECT_FALSE(bar->isGiftReady());
    EXPECT_FALSE(bar->getGiftButton()->isEnabled());
    EXPECT_EQ(bar->getGiftTimerLabel()->getString(), "12:00:00");
    pass(1);
    EXPECT_EQ(bar->getGiftTimerLabel()->getString(), "11:59:59");
    EXPECT_EQ(bar->getGemLabel()->getString(), "150");

    // Only one second of the new period has gone by, so after the restart both the gems and the
    // running countdown must come from the save.
    MapTopUI* again = barOf(restart());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 150u);
    EXPECT_EQ(again->getGemLabel()->getString(), "150");
    EXPECT_FALSE(again->isGiftReady()) << "one gift per 12 hours, across a restart";
}

// Regression: the countdown reaching its moment showed the gift ready, but
// the first touch still answered "Please wait till next reward!".
TEST_F(TopBarTest, AGiftThatBecomesReadyWhileTheMapIsOpenIsCollectedAtTheFirstTouch) {
    UserData::getInstance()->setGiftDuration(static_cast<double>(now + 2));
    MapTopUI* bar = barOf(startUpToMap());
    ASSERT_NE(bar, nullptr);
    // Under an hour the label leaves the hours out.
    EXPECT_EQ(bar->getGiftTimerLabel()->getString(), "00:02");
    // Goes one second beyond the moment, so the bar has to notice the change through its own timer
    // while the map stays open.
    pass(3);
    EXPECT_TRUE(bar->getGiftButton()->isEnabled());
    EXPECT_TRUE(bar->getCollectCaption()->isVisible());
    touch(bar->getGiftButton());
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 150u);
}

TEST_F(TopBarTest, CollectingBeforeTheMomentAsksToWaitAndChangesNothing) {
    MapTopUI* bar = barOf(startUpToMap());
    ASSERT_NE(bar, nullptr);
    // Kept to show that a refused collection does not start a new period.
    const double moment = UserData::getInstance()->getGiftDuration();
    // A tap would never reach a disabled button, so the handler is called directly to test its own
    // check of the time.
    bar->onBtnCollectTouched(bar->getGiftButton());  // the button itself is disabled
    NotificationPopup* popup = findAll<NotificationPopup>(qe::Director::getInstance()->getRunningScene()).back();
    EXPECT_EQ(popup->getLabel()->getString(), MapTopUI::kWaitMessage);
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 100u);
    EXPECT_DOUBLE_EQ(UserData::getInstance()->getGiftDuration(), moment);
}

struct ClockCase {
    const char* name;
    int64_t ahead;      // the stored moment minus now
    const char* shown;  // the countdown
};

class ClockMovedTest : public TopBarTest, public ::testing::WithParamInterface<ClockCase> {};

// The moment is stored as wall-clock time: a clock moved back must not hold
// the gift back for longer than one period.
TEST_P(ClockMovedTest, TheCountdownNeverShowsMoreThanTwelveHours) {
    const ClockCase c = GetParam();
    // Two days ahead is cut to now + 43200 and shows "12:00:00"; 43200 - 3600 = 39600 seconds is
    // within the limit and stays at "11:00:00".
    UserData::getInstance()->setGiftDuration(static_cast<double>(now + c.ahead));
    MapTopUI* bar = barOf(startUpToMap());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getGiftTimerLabel()->getString(), c.shown);
    pass(1);
    // Comparing the texts works as comparing times because hours, minutes and seconds have two
    // digits each: "11:59:59" sorts before "12:00:00".
    EXPECT_LT(bar->getGiftTimerLabel()->getString(), "12:00:00") << "it counts down";
    // The brought-back moment is what is stored, in the same form.
    UserData::reloadForTesting();
    // The clock has moved on one second since the moment was cut, so this bound is one second
    // wider than the value that should be stored.
    EXPECT_LE(UserData::getInstance()->getGiftDuration(), static_cast<double>(now + kPeriod));
    // at() throws when the key is absent, so the case also fails if the moment was not saved. The
    // type matters because a corrected value must be readable in the same way as an ordinary one.
    const qe::Value& stored = UserData::getInstance()->getData().at(KEY_B9);
    EXPECT_EQ(stored.getType(), qe::Value::Type::STRING);
}

// The second and third cases sit on both sides of the limit: one second over is cut, exactly one
// period is left as it is.
INSTANTIATE_TEST_SUITE_P(Moments, ClockMovedTest,
                         ::testing::Values(ClockCase{"TwoDaysAhead", 2 * kDay, "12:00:00"},
                                           ClockCase{"OneSecondPastAPeriod", kPeriod + 1, "12:00:00"},
                                           ClockCase{"ExactlyAPeriod", kPeriod, "12:00:00"},
                                           ClockCase{"WithinAPeriod", kPeriod - 3600, "11:00:00"}),
                         [](const ::testing::TestParamInfo<ClockCase>& p) { return std::string(p.param.name); });

// --- Rewarded video ---------------------------------------------------------------------------

TEST_F(TopBarTest, TheVideoButtonWaitsForAReadyVideoAndItsCaptionWobblesWhenOneIs) {
    MapTopUI* bar = barOf(startUpToMap());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->getWatchVideoButton()->isEnabled()) << "the desktop has no video ready";
    EXPECT_EQ(bar->getFreeCaption()->getActionByTag(MapTopUI::kFreeWobbleTag), nullptr);
    Native::ApplovinAds::getInstance()->setRewardedVideoReady(true);
    // The bar learns of the change in a frame, not from the call, so each switch needs a step
    // before it is checked.
    step(1);
    EXPECT_TRUE(bar->getWatchVideoButton()->isEnabled());
    EXPECT_NE(bar->getFreeCaption()->getActionByTag(MapTopUI::kFreeWobbleTag), nullptr);
    Native::ApplovinAds::getInstance()->setRewardedVideoReady(false);
    step(1);
    EXPECT_FALSE(bar->getWatchVideoButton()->isEnabled());
    EXPECT_EQ(bar->getFreeCaption()->getActionByTag(MapTopUI::kFreeWobbleTag), nullptr);
    // Stopping the wobble halfway would leave the caption tilted, so its rotation must be set back
    // as well.
    EXPECT_FLOAT_EQ(bar->getFreeCaption()->getRotation(), 0.f);
}

// A remote switch that turns ads off for this version: confirming then does
// nothing; one that enables them shows the video.
TEST_F(TopBarTest, ConfirmingTheVideoShowsItOnlyWhenAdsAreEnabled) {
    // Both rounds run on the same save, and neither pays gems, so each expects the starting 100.
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "ads enabled" : "ads disabled");
        // The settings are shared and outlast a round; clearing them keeps the first round's
        // switch out of the second.
        AdsRemoteConfig::getInstance()->reset();
        // The two texts differ only in maxVersion, which is weighed against the game's own
        // version; the lower one turns ads off.
        ASSERT_TRUE(AdsRemoteConfig::getInstance()->initFromText(
            enabled ? R"({"maxVersion": "1.3.8", "inter_interval": 90})"
                    : R"({"maxVersion": "1.3.7", "inter_interval": 90})",
            GameConfigure::kVersion));
        MapScene* map = startUpToMap();
        MapTopUI* bar = barOf(map);
        ASSERT_NE(bar, nullptr);
        Native::ApplovinAds::getInstance()->setRewardedVideoReady(true);
        step(1);
        touch(bar->getWatchVideoButton());
        auto* question = onTop<WatchVideoConfirmPopUp>(map);
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getGems(), 100);
        // Gives the question half a second on screen before its button is touched.
        wait(0.5f);
        touch(question->getYesButton());
        // Showing a video uses up the ready one, so the flag falling to false is the sign that it
        // was shown. With ads off it stays ready.
        EXPECT_EQ(Native::ApplovinAds::getInstance()->isRewardedVideoReady(), !enabled);
        EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 100u) << "gems come with the finished video";
    }
    AdsRemoteConfig::getInstance()->reset();
}

struct FinishCase {
    const char* name;
    // Tells a missing payload, sent as a null pointer, from an empty value that is there.
    bool hasPayload;
    qe::Value payload;
    unsigned gems;  // after the event
};

class VideoFinishTest : public TopBarTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(VideoFinishTest, OnlyAVideoWatchedToItsEndPays100Gems) {
    const FinishCase& c = GetParam();
    MapScene* map = startUpToMap();
    ASSERT_NE(barOf(map), nullptr);
    // The event takes a pointer to a value it could change, while the parameter is const, so a
    // copy is sent. It only has to live through the dispatch, which calls the listeners before it
    // returns.
    qe::Value payload = c.payload;
    map->getEventDispatcher()->dispatchCustomEvent(MapTopUI::kWatchFinishEvent, c.hasPayload ? &payload : nullptr);
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), c.gems);
    // The gift effect must appear exactly when gems were paid, so no other payload may show a
    // reward.
    EXPECT_EQ(onTop<EffectGiftRewarded>(map) != nullptr, c.gems != 100u);
}

// Builds the payload of a finished video. Its amount of 10 differs from the 100 gems paid, which
// shows that the reward is not taken from the payload.
qe::Value finished(const qe::Value& completed) {
    return qe::Value(qe::ValueMap{{"isCompleted", completed}, {"isError", qe::Value(false)}, {"amount", qe::Value(10)}});
}

// Only a boolean true under isCompleted pays. The integer 1, a map without the flag, a bare true,
// an empty value and a null pointer must all leave 100 gems without a crash.
INSTANTIATE_TEST_SUITE_P(
    Payloads, VideoFinishTest,
    ::testing::Values(FinishCase{"Completed", true, finished(qe::Value(true)), 200u},
                      FinishCase{"ClosedEarly", true, finished(qe::Value(false)), 100u},
                      FinishCase{"CompletedAsAnInteger", true, finished(qe::Value(1)), 100u},
                      FinishCase{"NoCompletedFlag", true, qe::Value(qe::ValueMap{{"isError", qe::Value(true)}}), 100u},
                      FinishCase{"NotAMap", true, qe::Value(true), 100u},
                      FinishCase{"EmptyKind", true, qe::Value(), 100u},
                      FinishCase{"NoPayload", false, qe::Value(), 100u}),
    [](const ::testing::TestParamInfo<FinishCase>& p) { return std::string(p.param.name); });

// --- The other buttons --------------------------------------------------------------------

TEST_F(TopBarTest, WhileTheUpgradeShopIsOpenTheBarDoesNotReact) {
    MapScene* map = startUpToMap();
    MapTopUI* bar = barOf(map);
    ASSERT_NE(bar, nullptr);
    touch(bar->getShopButton());
    UpgradeShop* shop = onTop<UpgradeShop>(map);
    ASSERT_NE(shop, nullptr);
    // The shop lies over the bar, and disabling the whole menu keeps a touch from opening a second
    // window beneath it.
    EXPECT_FALSE(bar->getMenu()->isEnabled());
    wait(0.5f);
    touch(shop->getCloseButton());
    // The shop is checked half a second after the touch on its close button; by then it must be
    // gone and the bar's menu switched on again.
    wait(0.5f);
    EXPECT_EQ(onTop<UpgradeShop>(map), nullptr);
    EXPECT_TRUE(bar->getMenu()->isEnabled());
}

TEST_F(TopBarTest, ThePageButtonOpensTheSocialPageOfTheSettings) {
    std::vector<std::string> opened;
    // Stands in for the system's launcher, so no browser opens. The address is the last argument
    // of the command, and returning true reports a successful launch.
    qe::Device::setURLLauncher([&opened](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    });
    MapTopUI* bar = barOf(startUpToMap());
    ASSERT_NE(bar, nullptr);
    touch(bar->getPageButton());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], GameConfigure::getInstance()->getSocialPageUrl());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
}

TEST_F(TopBarTest, TheGemButtonOpensTheGemShopAboveTheMap) {
    MapScene* map = startUpToMap();
    MapTopUI* bar = barOf(map);
    ASSERT_NE(bar, nullptr);
    touch(bar->getAddGemsButton());
    BuyGemsShop* shop = onTop<BuyGemsShop>(map);
    ASSERT_NE(shop, nullptr);
    // As a child of the map, not of the bar, the shop takes its place in the map's own z order.
    EXPECT_EQ(shop->getParent(), map);
    EXPECT_EQ(shop->getLocalZOrder(), BuyGemsShop::kShowZOrder);
    EXPECT_EQ(shop->getOffers().size(), 7u);
    EXPECT_EQ(onTop<NotificationPopup>(map), nullptr);
    // Opening the shop alone must neither charge nor pay.
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 100u);
}

// While the gem shop is open it pays a finished video itself; the bar leaves
// the event alone, so one video pays 100 gems once.
TEST_F(TopBarTest, AVideoFinishedWhileTheGemShopIsOpenPaysOnce) {
    MapScene* map = startUpToMap();
    MapTopUI* bar = barOf(map);
    ASSERT_NE(bar, nullptr);
    touch(bar->getAddGemsButton());
    ASSERT_NE(onTop<BuyGemsShop>(map), nullptr);
    qe::Value payload = finished(qe::Value(true));
    map->getEventDispatcher()->dispatchCustomEvent(MapTopUI::kWatchFinishEvent, &payload);
    // 100 gems plus one payment of 100; if the bar answered the event as well, there would be 300
    // and two effects.
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 200u);
    EXPECT_EQ(findAll<EffectGiftRewarded>(map).size(), 1u);
}

TEST_F(TopBarTest, AFingerDraggedOnTheBarDoesNotScrollTheMap) {
    UserData* user = UserData::getInstance();
    // With 50 stages open the map starts somewhere in its middle, where it has room to scroll. At
    // an end it could stay still for that reason alone.
    for (int n = 2; n <= 50; ++n) user->unlockedStage(n, false);
    MapScene* map = startUpToMap();
    ASSERT_NE(barOf(map), nullptr);
    const float before = map->getScrollView()->getContentOffset().x;
    // The bar's upper side is at 317.5, so a finger at height 300 is on it, while the second drag
    // at height 100 makes the same movement on the open map.
    drag({Vec2(470, 300), Vec2(420, 300), Vec2(370, 300), Vec2(320, 300)});
    // A second of frames lets a scroll that starts late or glides on show up before the offset is
    // read.
    wait(1.f);
    EXPECT_FLOAT_EQ(map->getScrollView()->getContentOffset().x, before);
    drag({Vec2(470, 100), Vec2(420, 100), Vec2(370, 100), Vec2(320, 100)});
    wait(1.f);
    EXPECT_NE(map->getScrollView()->getContentOffset().x, before) << "below the bar the map scrolls";
}

TEST_F(TopBarTest, ScreenshotsOfTheMapWithItsTopBarAndTheGift) {
    // The gift is already due, so one run can picture all its states: ready, being given and
    // counting down.
    UserData::getInstance()->setGiftDuration(static_cast<double>(now - 1));
    MapScene* map = startUpToMap();
    MapTopUI* bar = barOf(map);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "map_gift_ready.png").string()));
    touch(bar->getGiftButton());
    wait(0.8f);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "gift.png").string()));
    // Leaves time for the gift effect to go, so that it does not cover the bar in the next picture
    // or catch the touch on the gem button.
    wait(5.f);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "map_counting_down.png").string()));
    touch(bar->getAddGemsButton());
    wait(0.6f);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "gem_shop.png").string()));
}

} // namespace
