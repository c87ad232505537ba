// The desktop's stand-ins for the phone's services, driven through the
// game's own calls and the same callback path the Java side uses.

#include "tests/widgets/RealAssetsFixture.h"

#include "app/GameConstants.h"
#include "desktop/DesktopServices.h"
#include "desktop/TestAdCard.h"
#include "desktop/TestPurchasePopUp.h"
#include "engine/2d/Sprite.h"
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
#include "toolkit/NotificationPopup.h"
#include "toolkit/ProcessingNode.h"
#include "toolkit/UserDiamondLabel.h"
#include "ui/BuyGemsShop.h"
#include "ui/MapScene.h"
#include "ui/TableViewPriceCell.h"
#include "ui/MapTopUI.h"
#include "ui/WatchVideoConfirmPopUp.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using desktop::AdsMode;
using desktop::BillingMode;
using desktop::DesktopServices;

// The stand-ins on a computer that may have no network: the gem shop sells
// only online, and these cases are about the store, not the network.
struct OnlineDesktopServices : DesktopServices {
    using DesktopServices::DesktopServices;
    bool isOnline() override { return true; }
};

class DesktopServicesTest : public qbtest::RealAssetsTest {
protected:
    // The singletons outlive the test, so what a case left in them is cleared here; otherwise a
    // ready video or a pending product would still be there for the next case. The base fixture is
    // torn down last.
    void TearDown() override {
        // The callbacks hold this fixture's address, so they have to leave the dispatcher before
        // the fixture is gone.
        for (qe::EventListenerCustom* listener : listeners)
            qe::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        // Native gives up the pointer before the object behind it is destroyed on the next line.
        Native::setServices(nullptr);
        services.reset();
        AdsRemoteConfig::getInstance()->reset();
        Native::ApplovinAds::getInstance()->setRewardedVideoReady(false);
        Native::ApplovinAds::getInstance()->setInterstitialReady(false);
        Native::IAPHelper::getInstance()->purchases.clear();
        BuyGemsShop::pendingProductId().clear();
        RealAssetsTest::TearDown();
    }

    void use(AdsMode ads, BillingMode billing, bool online = false) {
        services = online ? std::make_unique<OnlineDesktopServices>(ads, billing)
                          : std::make_unique<DesktopServices>(ads, billing);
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
                        // The keys are looked up in this fixed order, whatever the payload's own
                        // order, so the text is predictable: a payload with amount 100 and
                        // isCompleted true becomes "NAME isCompleted=true amount=100". A key the
                        // payload lacks adds nothing.
                        for (const char* key : {"isCompleted", "isReady", "errorCode", "amount", "comsumeResult"}) {
                            auto it = payload->find(key);
                            if (it != payload->end()) line += std::string(" ") + key + "=" + it->second.asString();
                        }
                    }
                    events.push_back(line);
                }));
    }

    // Swapping empties the record, so a check covers only what was dispatched since the last take,
    // and the expected list can be compared whole, order and count included.
    std::vector<std::string> takeEvents() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    // Null when no scene runs or the scene has no card; after a touch on the close button the
    // tests read null as the card having left.
    TestAdCard* card() {
        qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByName<TestAdCard*>(TestAdCard::kName) : nullptr;
    }

    // Null also stands for a store that asked nothing, which the cases without a working store
    // check for.
    TestPurchasePopUp* purchaseQuestion() {
        qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
        return scene ? scene->getChildByName<TestPurchasePopUp*>(TestPurchasePopUp::kName) : nullptr;
    }

    // Null when the scene reached from the title is not the map or has no such bar, so callers
    // assert on the result before they touch a button.
    MapTopUI* startUpToBar() {
        startUp();
        auto* map = dynamic_cast<MapScene*>(playFromTitle());
        return map ? dynamic_cast<MapTopUI*>(map->getChildByName(NODE_SELECT_WORLD_TOP_UI)) : nullptr;
    }

    // The map's top bar: its video button, yes on the question, then the card.
    void watchFromTheBar(MapTopUI* bar) {
        touch(bar->getWatchVideoButton());
        auto question = findAll<WatchVideoConfirmPopUp>(qe::Director::getInstance()->getRunningScene());
        // A failed ASSERT here ends only this helper, so the tests still check card() for
        // themselves afterwards.
        ASSERT_FALSE(question.empty());
        wait(0.5f);
        touch(question.back()->getYesButton());
        step(1);
    }

    void touch(qe::Node* button) { tap(centreOf(button)); }

    // The map's gem button opens the gem shop.
    BuyGemsShop* openGemShop(MapTopUI* bar) {
        touch(bar->getAddGemsButton());
        step(1);
        std::vector<BuyGemsShop*> shops = findAll<BuyGemsShop>(qe::Director::getInstance()->getRunningScene());
        return shops.empty() ? nullptr : shops.back();
    }
    // Row 0 is the free offer and the packs start at row 1. The result is null when the cell is of
    // another type.
    static TableViewPriceCell* rowOf(BuyGemsShop* shop, ssize_t idx) {
        return dynamic_cast<TableViewPriceCell*>(shop->getTableView()->cellAtIndex(idx));
    }
    // The text of the last popup found, or an empty string when none is shown, so a missing popup
    // fails the comparison with a message instead of a null access.
    std::string notification() {
        auto shown = findAll<NotificationPopup>(qe::Director::getInstance()->getRunningScene());
        return shown.empty() ? std::string() : shown.back()->getLabel()->getString();
    }

    std::unique_ptr<DesktopServices> services;
    // Kept so that TearDown can take them off the dispatcher again.
    std::vector<qe::EventListenerCustom*> listeners;
    std::vector<std::string> events;
};

// Follows a rewarded video the whole way: loaded, asked for, shown on the card, watched long
// enough and closed. The event's amount and the player's balance are checked apart, since one is
// what the ads side reported and the other what the game made of it.
TEST_F(DesktopServicesTest, ARewardedVideoWatchedFromTheTopBarPays100GemsThroughTheWatchFinishEvent) {
    use(AdsMode::TEST, BillingMode::NONE);
    MapTopUI* bar = startUpToBar();
    ASSERT_NE(bar, nullptr);
    // Listening starts once the map is up, so the record holds nothing from the start-up.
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
    // Taken while the card is still open, so the next list begins with what follows the start of
    // the video.
    EXPECT_EQ(takeEvents(), std::vector<std::string>{Native::ADS_EVENT_REWARDEDVIDEO_STARTED});
    // The extra tenth of a second carries the clock past the mark, so rounding in the frame times
    // cannot leave the reward just short.
    wait(TestAdCard::kRewardSeconds + 0.1f);
    EXPECT_TRUE(card()->isRewardEarned());
    touch(card()->getCloseButton());
    step(1);
    EXPECT_EQ(card(), nullptr);
    // Order counts in this comparison: the finish state with its amount, then completed, then
    // closed.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{
                                 std::string(Native::ADS_EVENT_WATCH_FINISH_STATE) + " isCompleted=true amount=100",
                                 Native::ADS_EVENT_REWARDEDVIDEO_COMPLETED, Native::ADS_EVENT_REWARDEDVIDEO_CLOSED}));
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 200u) << "100 at the start, 100 for the video";
}

// The card is closed after one second, before the reward is earned. The finish event is listened
// for although none is expected: a list with the closed event alone shows that it was not sent.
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

// The interstitial and the banner share one record, and it is emptied between the two halves, so
// the second list can hold the banner's event alone.
TEST_F(DesktopServicesTest, InterstitialsAndTheBannerInTestMode) {
    use(AdsMode::TEST, BillingMode::NONE);
    runScene();
    listen({Native::ADS_EVENT_INTERSTITIAL_LOADED, Native::ADS_EVENT_INTERSTITIAL_SHOW,
            Native::ADS_EVENT_INTERSTITIAL_DISMISSED, Native::ADS_EVENT_BANNER_LOADED});
    Native::ApplovinAds* ads = Native::ApplovinAds::getInstance();
    ads->loadInterstitialAd();
    // Asked for again before the first load is done; a second load of its own would put another
    // loaded event in the list below.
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
    // The banner is looked for in the scene by name as well, so the flag alone cannot pass the
    // test; after hiding, both have to be gone.
    EXPECT_NE(qe::Director::getInstance()->getRunningScene()->getChildByName("DesktopTestBanner"), nullptr);
    ads->hideBannerIfVisible();
    step(1);
    EXPECT_FALSE(ads->isBannerVisible());
    EXPECT_EQ(qe::Director::getInstance()->getRunningScene()->getChildByName("DesktopTestBanner"), nullptr);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{Native::ADS_EVENT_BANNER_LOADED});
}

// Goes through the store's calls without the shop: set up, buy, consume, consume again, then a
// purchase that is cancelled. Each answer is read a frame or more after its call.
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
    // A reference to the live list, so the checks further down see what consuming and cancelling
    // did to it without fetching it again.
    std::vector<Native::Purchase>& purchases = Native::IAPHelper::getInstance()->purchases;
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].productId, product);
    // Copied, because consuming empties the token in the record and the second consume below needs
    // the old value.
    const std::string token = purchases[0].purchaseToken;
    EXPECT_FALSE(token.empty());

    Native::IAPHelper::consumeAsync(token);
    step(1);
    // The record itself stays in the list with its token emptied, which is why the count is still
    // 1 at the end of the test.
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
    // The cancelled purchase added no record: the one counted here is the consumed one.
    EXPECT_EQ(purchases.size(), 1u);
}

// --- The gem shop on the desktop's stand-ins ---------------------------------------------------

TEST_F(DesktopServicesTest, ASandboxPurchaseFromTheMapsTopBarPaysThePackAndTheGemsStayAfterARestart) {
    // Runs the program twice on one save. The first run buys the pack in row 1 and takes the gems
    // from 100 to 3100; the second has to read 3100 back and then sell the same pack again.
    use(AdsMode::NONE, BillingMode::SANDBOX, true);
    MapTopUI* bar = startUpToBar();
    ASSERT_NE(bar, nullptr);
    BuyGemsShop* shop = openGemShop(bar);
    ASSERT_NE(shop, nullptr);
    TableViewPriceCell* pack = rowOf(shop, 1);
    ASSERT_NE(pack, nullptr);
    wait(0.5f);
    touch(pack->getBuyButton());
    wait(0.5f);
    ASSERT_NE(purchaseQuestion(), nullptr) << "the sandbox asks first";
    touch(purchaseQuestion()->getBuyButton());
    wait(1.f);
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 3100u) << "100 at the start, 3000 for the pack";
    // With the purchase paid, no product may be left pending.
    EXPECT_EQ(BuyGemsShop::pendingProductId(), "");
    EXPECT_EQ(shop->getGemLabel()->getString(), "3100");
    EXPECT_EQ(bar->getGemLabel()->getString(), "3100") << "the map's bar shows them";
    std::ifstream analytics((outputDir / DesktopServices::kAnalyticsFile).string());
    const std::string logged((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    // The pack in row 1 is the one sold as product1, so its name is looked for in the log.
    EXPECT_NE(logged.find("FinishedPurchase_com.kelvanto.quimbarra.free.product1"), std::string::npos);

    // The save is written out and then read again, so the 3100 below comes from the stored data
    // and not from what the first run still had in memory.
    ASSERT_TRUE(UserData::flushSaves());
    UserData::reloadForTesting();
    // The purchase list is a singleton's and would outlast the pretended restart, so it is emptied
    // by hand.
    Native::IAPHelper::getInstance()->purchases.clear();
    use(AdsMode::NONE, BillingMode::SANDBOX, true);  // a new run of the program, a new sandbox
    MapTopUI* again = startUpToBar();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getGemLabel()->getString(), "3100");

    // The new run's first purchase is a new one: its token was never paid.
    shop = openGemShop(again);
    ASSERT_NE(shop, nullptr);
    pack = rowOf(shop, 1);
    ASSERT_NE(pack, nullptr);
    wait(0.5f);
    touch(pack->getBuyButton());
    wait(0.5f);
    ASSERT_NE(purchaseQuestion(), nullptr);
    touch(purchaseQuestion()->getBuyButton());
    wait(1.f);
    // 3100 and another 3000 make 6100; a token taken for one already paid would leave the balance
    // at 3100.
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 6100u) << "the second run's pack is paid too";
}

// One way for the store to be out of order; `name` becomes the last part of the test's name.
struct StoreDownCase {
    const char* name;
    BillingMode billing;
};
// GoogleTest finds this by the argument's type and prints the name in its messages instead of the
// struct's bytes.
void PrintTo(const StoreDownCase& c, std::ostream* out) { *out << c.name; }

class StoreDownTest : public DesktopServicesTest, public ::testing::WithParamInterface<StoreDownCase> {};

// Both billing modes have to look the same to the player: no question, the error message, no
// pending product, the same 100 gems and no processing node left over the scene.
TEST_P(StoreDownTest, BuyingAPackSaysTryAgainLaterAndChangesNothing) {
    // Online on purpose, so that it is the store that refuses and not the check for a network.
    use(AdsMode::NONE, GetParam().billing, true);
    MapTopUI* bar = startUpToBar();
    ASSERT_NE(bar, nullptr);
    BuyGemsShop* shop = openGemShop(bar);
    ASSERT_NE(shop, nullptr);
    wait(0.5f);
    touch(rowOf(shop, 2)->getBuyButton());
    wait(0.5f);
    EXPECT_EQ(purchaseQuestion(), nullptr);
    EXPECT_EQ(notification(), BuyGemsShop::kBillingErrorMessage);
    EXPECT_EQ(BuyGemsShop::pendingProductId(), "");
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 100u);
    EXPECT_EQ(qe::Director::getInstance()->getRunningScene()->getChildByName(ProcessingNode::kName), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Billing, StoreDownTest,
                         ::testing::Values(StoreDownCase{"None", BillingMode::NONE},
                                           StoreDownCase{"Fail", BillingMode::FAIL}),
                         [](const ::testing::TestParamInfo<StoreDownCase>& p) { return std::string(p.param.name); });

// The shop is open over the map, whose top bar has a video button of its own. The balance tells
// how often the video was paid: 200 is once, and a second payment would make it 300.
TEST_F(DesktopServicesTest, TheGemShopsFreeOfferWithTestAdsPays100Gems) {
    use(AdsMode::TEST, BillingMode::NONE);
    MapTopUI* bar = startUpToBar();
    ASSERT_NE(bar, nullptr);
    BuyGemsShop* shop = openGemShop(bar);
    ASSERT_NE(shop, nullptr);
    // Long enough for a whole load that starts only when the shop opens.
    wait(DesktopServices::kLoadSeconds + 0.1f);
    TableViewPriceCell* free = rowOf(shop, 0);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->getIcon()->getColor(), qe::Color3B::WHITE) << "a video is ready";
    // The row itself is touched here, where a pack would have its buy button touched.
    touch(free);
    auto question = findAll<WatchVideoConfirmPopUp>(qe::Director::getInstance()->getRunningScene());
    ASSERT_FALSE(question.empty());
    wait(0.5f);
    touch(question.back()->getYesButton());
    step(1);
    ASSERT_NE(card(), nullptr);
    wait(TestAdCard::kRewardSeconds + 0.1f);
    touch(card()->getCloseButton());
    wait(1.f);
    EXPECT_EQ(UserData::getInstance()->getPlayerDiamonds(), 200u) << "paid once, by the shop alone";
}

// `events` is the exact list expected, in the order of arrival, so an event too many fails as
// surely as one that is missing.
struct FailCase {
    const char* name;
    AdsMode ads;
    BillingMode billing;
    std::vector<std::string> events;
};

class FailingServicesTest : public DesktopServicesTest, public ::testing::WithParamInterface<FailCase> {};

// Asks for a video, an interstitial and a purchase, and none of them may succeed. With ads off the
// two loads leave nothing in the record; with failing ads each reports its failure.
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
    // Waits past the loading time, so that a failure reported late is in the list and a video that
    // did load would show as ready.
    wait(DesktopServices::kLoadSeconds + 0.1f);
    EXPECT_EQ(takeEvents(), c.events);
    EXPECT_FALSE(Native::ApplovinAds::getInstance()->isRewardedVideoReady());
    EXPECT_EQ(purchaseQuestion(), nullptr);
}

// In the failing case the purchase error stands first although the purchase is asked for last: it
// has to arrive before the loads give up.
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

// Writes two events and a score, then reads the file back line by line, so both the JSON text and
// the order of the lines are checked.
TEST_F(DesktopServicesTest, AnalyticsGoToJsonLinesInTheDataFolder) {
    use(AdsMode::NONE, BillingMode::NONE);
    Native::FirebaseAnalytics::reportEvent("StartLevel_3", {{"play_count", "1"}});
    // Quotes inside a name have to come out escaped, and a call without parameters still writes an
    // empty object.
    Native::FirebaseAnalytics::reportEvent("say \"hi\"");
    Native::Leaderboard::reportScore("unlocked", 42);
    BackgroundFileWriter::getInstance()->flush();  // the lines are written off the main thread
    std::ifstream file(outputDir / DesktopServices::kAnalyticsFile);
    std::vector<std::string> lines;
    // Cuts each line after its first comma, which drops the opening brace and the first field. The
    // expected texts therefore begin at "event" or "leaderboard" but still end with the closing
    // brace.
    for (std::string line; std::getline(file, line);) lines.push_back(line.substr(line.find(',') + 1));
    EXPECT_EQ(lines, (std::vector<std::string>{"\"event\":\"StartLevel_3\",\"params\":{\"play_count\":\"1\"}}",
                                               "\"event\":\"say \\\"hi\\\"\",\"params\":{}}",
                                               "\"leaderboard\":\"unlocked\",\"score\":42}"}));
}

// Checks the parameters twice: as the text deviceParams() builds, which has to parse into 26
// entries, and as the fields of Device after the game's own request.
TEST_F(DesktopServicesTest, DeviceParametersComeFromThisComputer) {
    use(AdsMode::NONE, BillingMode::NONE);
    const std::string params = DesktopServices::deviceParams();
    EXPECT_EQ(Native::Device::parseParams(params).size(), 26u) << params;
    Native::Device::getAllparams();
    // The fields are read a frame after the request, once the answer has had its turn to arrive.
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

// Standard output is captured around the two calls, so the whole text is compared: one line for
// each call, in order, with the app's id in the address.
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
