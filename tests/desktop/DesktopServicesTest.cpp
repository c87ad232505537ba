// The desktop's stand-ins for the phone's services, driven through the
// game's own calls and the same callback path the Java side uses.

#include "tests/widgets/RealAssetsFixture.h"

#include "app/GameConstants.h"
#include "desktop/DesktopServices.h"
#include "desktop/TestAdCard.h"
#include "desktop/TestPurchasePopUp.h"
#include "engine/base/Value.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventPayload.h"
#include "engine/ui/Label.h"
#include "platform/AdsRemoteConfig.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/Native.h"
#include "platform/NativeCallbacks.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "ui/MapScene.h"
#include "ui/MapTopUI.h"
#include "ui/WatchVideoConfirmPopUp.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using desktop::AdsMode;
using desktop::BillingMode;
using desktop::DesktopServices;

class DesktopServicesTest : public qbtest::RealAssetsTest {
protected:
    void TearDown() override {
        for (qe::EventListenerCustom* listener : listeners)
            qe::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        Native::setServices(nullptr);
        services.reset();
        AdsRemoteConfig::getInstance()->reset();
        Native::ApplovinAds::getInstance()->setRewardedVideoReady(false);
        Native::ApplovinAds::getInstance()->setInterstitialReady(false);
        Native::IAPHelper::getInstance()->purchases.clear();
        RealAssetsTest::TearDown();
    }

    void use(AdsMode ads, BillingMode billing) {
        services = std::make_unique<DesktopServices>(ads, billing);
        Native::setServices(services.get());
        // The shipped remote switch keeps ads off for this version; these cases need them on.
        AdsRemoteConfig::getInstance()->reset();
        ASSERT_TRUE(AdsRemoteConfig::getInstance()->initFromText(R"({"maxVersion": "1.3.8", "inter_interval": 90})",
                                                                 GameConfigure::kVersion));
    }

    // Notes the events dispatched from now on, as "NAME" or "NAME key=value…" for a few payload keys.
    void listen(const std::vector<const char*>& names) {
        for (const char* name : names)
            listeners.push_back(qe::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this](qe::EventCustom* event) {
                    std::string line = event->getEventName();
                    if (const qe::ValueMap* payload = qe::payloadMap(event)) {
                        for (const char* key : {"isCompleted", "isReady", "errorCode", "amount", "comsumeResult"}) {
                            auto it = payload->find(key);
                            if (it != payload->end()) line += std::string(" ") + key + "=" + it->second.asString();
                        }
                    }
                    events.push_back(line);
                }));
    }

    std::vector<std::string> takeEvents() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    TestAdCard* card() {
        qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByName<TestAdCard*>(TestAdCard::kName) : nullptr;
    }

    TestPurchasePopUp* purchaseQuestion() {
        qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByName<TestPurchasePopUp*>(TestPurchasePopUp::kName) : nullptr;
    }

    MapTopUI* startUpToBar() {
        startUp();
        auto* map = dynamic_cast<MapScene*>(playFromTitle());
        return map ? dynamic_cast<MapTopUI*>(map->getChildByName(NODE_SELECT_WORLD_TOP_UI)) : nullptr;
    }

    // The map's top bar: its video button, yes on the question, then the card.
    void watchFromTheBar(MapTopUI* bar) {
        touch(bar->getWatchVideoButton());
        auto question = findAll<WatchVideoConfirmPopUp>(qe::Director::getInstance()->getRunningScene());
        ASSERT_FALSE(question.empty());
        wait(0.5f);
        touch(question.back()->getYesButton());
        step(1);
    }

    void touch(qe::Node* button) { tap(centreOf(button)); }

    std::unique_ptr<DesktopServices> services;
    std::vector<qe::EventListenerCustom*> listeners;
    std::vector<std::string> events;
};

TEST_F(DesktopServicesTest, ARewardedVideoWatchedFromTheTopBarPays100GemsThroughTheWatchFinishEvent) {
    use(AdsMode::TEST, BillingMode::NONE);
    MapTopUI* bar = startUpToBar();
    ASSERT_NE(bar, nullptr);
    listen({Native::ADS_EVENT_WATCH_FINISH_STATE, Native::ADS_EVENT_REWARDEDVIDEO_STARTED,
            Native::ADS_EVENT_REWARDEDVIDEO_CLOSED, Native::ADS_EVENT_REWARDEDVIDEO_COMPLETED});
    wait(DesktopServices::kLoadSeconds);
    ASSERT_TRUE(Native::ApplovinAds::getInstance()->isRewardedVideoReady()) << "the map asked for a video";
    step(1);
    EXPECT_TRUE(bar->getWatchVideoButton()->isEnabled());

    watchFromTheBar(bar);
    ASSERT_NE(card(), nullptr) << "the test card is shown";
    EXPECT_FALSE(findAll<qe::Label>(card()).empty());
    EXPECT_EQ(findAll<qe::Label>(card()).front()->getString(), TestAdCard::kMark);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{Native::ADS_EVENT_REWARDEDVIDEO_STARTED});
    wait(TestAdCard::kRewardSeconds + 0.1f);
    EXPECT_TRUE(card()->isRewardEarned());
    touch(card()->getCloseButton());
    step(1);
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{
                                 std::string(Native::ADS_EVENT_WATCH_FINISH_STATE) + " isCompleted=true amount=100",
                                 Native::ADS_EVENT_REWARDEDVIDEO_COMPLETED, Native::ADS_EVENT_REWARDEDVIDEO_CLOSED}));
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 200u) << "100 at the start, 100 for the video";
}

TEST_F(DesktopServicesTest, ARewardedVideoClosedEarlyPaysNothing) {
    use(AdsMode::TEST, BillingMode::NONE);
    MapTopUI* bar = startUpToBar();
    ASSERT_NE(bar, nullptr);
    wait(DesktopServices::kLoadSeconds);
    step(1);
    listen({Native::ADS_EVENT_WATCH_FINISH_STATE, Native::ADS_EVENT_REWARDEDVIDEO_CLOSED});
    watchFromTheBar(bar);
    ASSERT_NE(card(), nullptr);
    wait(1.f);
    EXPECT_FALSE(card()->isRewardEarned());
    touch(card()->getCloseButton());
    step(1);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{Native::ADS_EVENT_REWARDEDVIDEO_CLOSED});
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 100u);
}

TEST_F(DesktopServicesTest, InterstitialsAndTheBannerInTestMode) {
    use(AdsMode::TEST, BillingMode::NONE);
    runScene();
    listen({Native::ADS_EVENT_INTERSTITIAL_LOADED, Native::ADS_EVENT_INTERSTITIAL_SHOW,
            Native::ADS_EVENT_INTERSTITIAL_DISMISSED, Native::ADS_EVENT_BANNER_LOADED});
    Native::ApplovinAds* ads = Native::ApplovinAds::getInstance();
    ads->loadInterstitialAd();
    ads->loadInterstitialAd();
    wait(DesktopServices::kLoadSeconds + 0.1f);
    EXPECT_TRUE(ads->isInterstitialReady());
    ads->showInterstitialAd();
    step(1);
    ASSERT_NE(card(), nullptr);
    touch(card()->getCloseButton());
    step(1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{Native::ADS_EVENT_INTERSTITIAL_LOADED,
                                                      Native::ADS_EVENT_INTERSTITIAL_SHOW,
                                                      Native::ADS_EVENT_INTERSTITIAL_DISMISSED}))
        << "two loads while one is on its way load once";

    ads->showBannerWhen(true);
    step(1);
    EXPECT_TRUE(ads->isBannerVisible());
    EXPECT_NE(qe::Director::getInstance()->getRunningScene()->getChildByName("DesktopTestBanner"), nullptr);
    ads->hideBannerIfVisible();
    step(1);
    EXPECT_FALSE(ads->isBannerVisible());
    EXPECT_EQ(qe::Director::getInstance()->getRunningScene()->getChildByName("DesktopTestBanner"), nullptr);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{Native::ADS_EVENT_BANNER_LOADED});
}

TEST_F(DesktopServicesTest, ASandboxPurchaseGoesThroughTheConfirmationThenThePurchaseAndConsumeCallbacks) {
    use(AdsMode::NONE, BillingMode::SANDBOX);
    runScene();
    listen({Native::IAP_EVENT_SETUP_FINISHED, Native::IAP_EVENT_PURCHASE_UPDATED, Native::IAP_EVENT_CONSUME_FINISHED,
            Native::IAP_EVENT_USER_CANCELLED});
    Native::doInitNativeOnGameStart();
    const std::string product = "com.kelvanto.quimbarra.free.product3";
    Native::IAPHelper::purchaseItem(product);
    step(1);
    ASSERT_NE(purchaseQuestion(), nullptr);
    EXPECT_NE(purchaseQuestion()->getLabel()->getString().find(TestPurchasePopUp::kQuestion), std::string::npos);
    wait(0.5f);
    touch(purchaseQuestion()->getBuyButton());
    step(1);
    std::vector<Native::Purchase>& purchases = Native::IAPHelper::getInstance()->purchases;
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].productId, product);
    const std::string token = purchases[0].purchaseToken;
    EXPECT_FALSE(token.empty());

    Native::IAPHelper::consumeAsync(token);
    step(1);
    EXPECT_EQ(purchases[0].purchaseToken, "") << "consumed";
    Native::IAPHelper::consumeAsync(token);
    step(1);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{
                                 Native::IAP_EVENT_SETUP_FINISHED, Native::IAP_EVENT_PURCHASE_UPDATED,
                                 std::string(Native::IAP_EVENT_CONSUME_FINISHED) + " comsumeResult=true",
                                 std::string(Native::IAP_EVENT_CONSUME_FINISHED) + " comsumeResult=false"}))
        << "a token is consumed once";

    Native::IAPHelper::purchaseItem(product);
    wait(0.5f);
    ASSERT_NE(purchaseQuestion(), nullptr);
    touch(purchaseQuestion()->getCancelButton());
    step(1);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{Native::IAP_EVENT_USER_CANCELLED});
    EXPECT_EQ(purchases.size(), 1u);
}

struct FailCase {
    const char* name;
    AdsMode ads;
    BillingMode billing;
    std::vector<std::string> events;
};

class FailingServicesTest : public DesktopServicesTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailingServicesTest, NothingLoadsAndNothingIsSold) {
    const FailCase& c = GetParam();
    use(c.ads, c.billing);
    runScene();
    listen({Native::ADS_EVENT_ERROR_STATE, Native::ADS_EVENT_REWARDEDVIDEO_LOADFAILURE,
            Native::ADS_EVENT_LOAD_FINISH_STATE, Native::ADS_EVENT_INTERSTITIAL_FAILED,
            Native::IAP_EVENT_PURCHASE_ERROR, Native::IAP_EVENT_SETUP_FINISHED});
    Native::ApplovinAds::getInstance()->loadRewardedVideoAd();
    Native::ApplovinAds::getInstance()->loadInterstitialAd();
    Native::IAPHelper::purchaseItem("com.kelvanto.quimbarra.free.product1");
    wait(DesktopServices::kLoadSeconds + 0.1f);
    EXPECT_EQ(takeEvents(), c.events);
    EXPECT_FALSE(Native::ApplovinAds::getInstance()->isRewardedVideoReady());
    EXPECT_EQ(purchaseQuestion(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FailingServicesTest,
    ::testing::Values(FailCase{"None", AdsMode::NONE, BillingMode::NONE, {Native::IAP_EVENT_PURCHASE_ERROR}},
                      FailCase{"Fail",
                               AdsMode::FAIL,
                               BillingMode::FAIL,
                               {Native::IAP_EVENT_PURCHASE_ERROR,
                                std::string(Native::ADS_EVENT_ERROR_STATE) + " errorCode=204",
                                Native::ADS_EVENT_REWARDEDVIDEO_LOADFAILURE, Native::ADS_EVENT_INTERSTITIAL_FAILED}}),
    [](const ::testing::TestParamInfo<FailCase>& param) { return std::string(param.param.name); });

TEST_F(DesktopServicesTest, AnalyticsGoToJsonLinesInTheDataFolder) {
    use(AdsMode::NONE, BillingMode::NONE);
    Native::FirebaseAnalytics::reportEvent("StartLevel_3", {{"play_count", "1"}});
    Native::FirebaseAnalytics::reportEvent("say \"hi\"");
    Native::Leaderboard::reportScore("unlocked", 42);
    BackgroundFileWriter::getInstance()->flush();  // the lines are written off the main thread
    std::ifstream file(outputDir / DesktopServices::kAnalyticsFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line.substr(line.find(',') + 1));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"event\":\"StartLevel_3\",\"params\":{\"play_count\":\"1\"}}",
                                               "\"event\":\"say \\\"hi\\\"\",\"params\":{}}",
                                               "\"leaderboard\":\"unlocked\",\"score\":42}"}));
}

TEST_F(DesktopServicesTest, DeviceParametersComeFromThisComputer) {
    use(AdsMode::NONE, BillingMode::NONE);
    const std::string params = DesktopServices::deviceParams();
    EXPECT_EQ(Native::Device::parseParams(params).size(), 26u) << params;
    Native::Device::getAllparams();
    step(1);
    Native::Device* device = Native::Device::getInstance();
    EXPECT_TRUE(device->parametersReceived);
    EXPECT_EQ(device->platform, "Linux");
    EXPECT_EQ(device->bundle_id, "com.kelvanto.quimbarra.free");
    EXPECT_EQ(device->app_version, "1.3.8");
    EXPECT_TRUE(device->limitAdTracking);
    EXPECT_FALSE(device->timezone.empty());
}

} // namespace

namespace {

TEST_F(DesktopServicesTest, StorePagesArePrintedNotOpened) {
    use(AdsMode::NONE, BillingMode::NONE);
    ::testing::internal::CaptureStdout();
    Native::rateApp();
    Native::openApp("com.maker.other");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "store: market://details?id=com.kelvanto.quimbarra.free (no store on this computer)\n"
                       "store: market://details?id=com.maker.other (no store on this computer)\n");
    // Web pages still go to the system's opener, which is not there.
    EXPECT_FALSE(DesktopServices::openOnDesktop({"/nonexistent/quimbarra-opener", "https://example.com"}));
}

} // namespace
