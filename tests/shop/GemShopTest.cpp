// The gem shop over the game's real resources: its offers and rows, the
// free video, buying a pack through the bridge's callbacks, and a purchase
// token that pays its gems once.

#include "tests/widgets/RealAssetsFixture.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "engine/event/EventDispatcher.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "platform/AdsRemoteConfig.h"
#include "platform/Native.h"
#include "platform/NativeCallbacks.h"
#include "platform/NativeServices.h"
#include "platform/UnpaidPurchases.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/NotificationPopup.h"
#include "toolkit/ProcessingNode.h"
#include "toolkit/UiMetrics.h"
#include "toolkit/UserDiamondLabel.h"
#include "ui/BuyGemsShop.h"
#include "ui/EffectGiftRewarded.h"
#include "ui/MapScene.h"
#include "ui/TableViewPriceCell.h"
#include "ui/WatchVideoConfirmPopUp.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qbtest::RealAssetsTest;

// The three packs most cases buy, on rows 1 to 3 of the shop. They pay 3000, 6500 and 15000 gems,
// which explains the totals expected below: a player starts with 100, so product 1 leads to 3100.
const std::string kProduct1 = "com.kelvanto.quimbarra.free.product1";
const std::string kProduct2 = "com.kelvanto.quimbarra.free.product2";
const std::string kProduct3 = "com.kelvanto.quimbarra.free.product3";

// The billing and ad services as the shop sees them: what it asked for.
struct RecordingServices : Native::Services {
    bool online = true;
    int videoLoads = 0;
    int videoShows = 0;
    std::vector<std::string> purchases;
    std::vector<std::string> consumes;
    std::vector<std::string> events;

    bool isOnline() override { return online; }
    void loadRewardedVideoAd() override { ++videoLoads; }
    void showRewardedVideoAd() override { ++videoShows; }
    // Only records the request; no answer follows by itself. A test plays the store by calling
    // Native::Callbacks, so it decides when an answer comes and whether it comes at all.
    void purchaseItem(const std::string& productId) override { purchases.push_back(productId); }
    void consumeAsync(const std::string& purchaseToken) override { consumes.push_back(purchaseToken); }
    void reportEvent(const std::string& name, const std::map<std::string, std::string>&) override {
        events.push_back(name);
    }
};

// The JSON text the store would hand over for one purchase. Order id, package and time are the
// same for every purchase, so the token alone tells two purchases of one product apart.
std::string purchaseJson(const std::string& product, const std::string& token) {
    Native::Purchase p;
    p.orderId = "GPA.1";
    p.packageName = "com.kelvanto.quimbarra.free";
    p.productId = product;
    p.purchaseTime = "1700000000000";
    p.purchaseToken = token;
    return p.toJSONString();
}

class GemShopTest : public RealAssetsTest {
protected:
    void SetUp() override {
        RealAssetsTest::SetUp();
        Native::setServices(&services);
        resetBridge();
        // As at start-up: what no open shop pays is paid all the same.
        BuyGemsShop::payPurchasesWhileClosed();
    }
    // The bridge outlives the fixture but holds a pointer to its services member, so that pointer
    // is cleared before the member is destroyed.
    void TearDown() override {
        resetBridge();
        AdsRemoteConfig::getInstance()->reset();
        Native::setServices(nullptr);
        RealAssetsTest::TearDown();
    }
    // Empties the state that singletons and statics carry from one case to the next.
    // pendingProductId() hands out a reference, so clear() here empties the stored id itself. A
    // leftover id would make the next shop believe a purchase is still running.
    static void resetBridge() {
        BuyGemsShop::pendingProductId().clear();
        Native::IAPHelper::getInstance()->purchases.clear();
        Native::ApplovinAds::getInstance()->setRewardedVideoReady(false);
        UnpaidPurchases::getInstance()->resetForTesting();
    }
public:
    // Starts from an empty configuration and loads one whose maxVersion is 1.3.8. The assertion
    // leaves only this function when it fails; the calling test goes on.
    static void enableAds() {
        AdsRemoteConfig::getInstance()->reset();
        ASSERT_TRUE(AdsRemoteConfig::getInstance()->initFromText(R"({"maxVersion": "1.3.8", "inter_interval": 90})",
                                                                 GameConfigure::kVersion));
    }

    // Shows the shop and runs one frame so that it is laid out. row(), buy() and close() use the
    // pointer kept here, so a test calls this first.
    BuyGemsShop* open() {
        shop = BuyGemsShop::show(nullptr);
        step(1);
        return shop;
    }
    // The row's live cell, scrolled into view first.
    TableViewPriceCell* row(ssize_t idx) {
        qe::TableView* table = shop->getTableView();
        // Rows above 2 are scrolled to even when they already have a cell, since a live cell may
        // still lie outside the part that can be touched.
        if (!table->cellAtIndex(idx) || idx > 2) {
            // Shifts the container by the row's own offset, so that the row ends up 100 px from
            // the view's origin. The clamp keeps the first and last rows from being pulled past
            // the table's limits.
            const float y = -table->offsetFromIndex(idx).y + UiMetrics::px(100.f);
            const float lowest = table->minContainerOffset().y, highest = table->maxContainerOffset().y;
            table->setContentOffset(qe::Vec2(0.f, std::clamp(y, lowest, highest)));
            step(1);
        }
        // Looked up again after the frame, because scrolling changes which rows have a cell. The
        // result is null when the row still has none, so callers check it.
        return dynamic_cast<TableViewPriceCell*>(table->cellAtIndex(idx));
    }
    void touch(qe::Node* node) { tap(centreOf(node)); }
    // The close button, once the busy indicator has given up by itself (30 s).
    void close() {
        // 40 * 60 is 2400 frames, or 40 s at 60 frames a second: enough for the indicator's 30 s,
        // yet bounded if it never goes. The button can't be touched before that, since the
        // indicator swallows touches.
        for (int frame = 0; frame < 40 * 60 && busy(); ++frame) step(1);
        ASSERT_FALSE(busy());
        touch(shop->getCloseButton());
        wait(0.5f);
        ASSERT_EQ(scene->getChildByName(BuyGemsShop::kName), nullptr);
        // The shop has left the scene, so the pointer is dropped; a test must call open() before
        // it uses a row again.
        shop = nullptr;
    }
    // A new process: the bridge and the payer know nothing, the save is read again.
    static void restart() {
        // The flush has to come before the reload, which otherwise would read a save without the
        // latest gems and paid tokens. What is cleared afterwards lives in memory only, so
        // whatever survives this call was saved.
        UserData::flushSaves();
        UserData::reloadForTesting();
        Native::IAPHelper::getInstance()->purchases.clear();
        BuyGemsShop::pendingProductId().clear();
        UnpaidPurchases::getInstance()->resetForTesting();
    }
    // Presses the row's buy button, as a finger does.
    void buy(ssize_t idx) {
        TableViewPriceCell* cell = row(idx);
        ASSERT_NE(cell, nullptr);
        touch(cell->getBuyButton());
        step(1);
    }
    // The Java side's answers, on a Java thread; the shop sees them a frame later.
    static void purchaseUpdated(const std::string& product, const std::string& token) {
        Native::Callbacks::onIapPurchaseUpdated({purchaseJson(product, token)});
    }
    // Runs the callback and then one frame, in which the event reaches its listeners. Two answers
    // in a row therefore need two calls, or the second would arrive before the first was handled.
    void answer(const std::function<void()>& callback) {
        callback();
        step(1);
    }
    // A whole purchase the store completes: buy, the update, the consume answer.
    void buyAndComplete(ssize_t idx, const std::string& product, const std::string& token) {
        // The order is the store's own: the update names the token, the shop asks to consume it,
        // and the answer to that request is what pays the gems.
        buy(idx);
        answer([&] { purchaseUpdated(product, token); });
        answer([&] { Native::Callbacks::onConsumeFinished(token, true); });
        settle();
    }

    // Lets the closing pop-ups (the busy indicator) finish.
    void settle() { wait(0.4f); }
    // The gift effect swallows touches until it has faded away.
    void untilTheEffectIsGone() {
        // At most 600 frames, about 10 s, so an effect that stays can't hang the test; the touch
        // that follows would then miss its button and fail the case.
        for (int frame = 0; frame < 600 && effects() > 0; ++frame) step(1);
    }
    bool busy() const { return scene->getChildByName(ProcessingNode::kName) != nullptr; }
    std::string message() {
        std::vector<NotificationPopup*> shown = findAll<NotificationPopup>(scene);
        // The newest pop-up wins when several are on the scene. An empty string means that none is
        // shown, which is how the cases below state that the shop stays silent.
        return shown.empty() ? std::string() : shown.back()->getLabel()->getString();
    }
    size_t effects() { return findAll<EffectGiftRewarded>(scene).size(); }
    unsigned gems() const { return UserData::getInstance()->getPlayerDiamonds(); }
    // Looks through the events of the whole test, so it tells that a name was reported at some
    // time, not when or how often. Parameters are not recorded.
    bool logged(const std::string& name) const {
        return std::find(services.events.begin(), services.events.end(), name) != services.events.end();
    }

    RecordingServices services;
    BuyGemsShop* shop = nullptr;
};

} // namespace

// --- The offers and their rows ----------------------------------------------------------------

TEST_F(GemShopTest, SevenOffersInOrderTheFreeVideoFirstThenSixPacksWithTheirGemsAndPrices) {
    ASSERT_NE(open(), nullptr);
    struct Row {
        std::string product;
        int gems;
        const char* gemsText;
        const char* priceText;
    };
    // Row 0 is the free video: it has no product and no gems, and its two texts are not compared,
    // because the loop moves on to the next row before them.
    const std::vector<Row> rows = {{"", 0, "", ""},
                                   {kProduct1, 3000, "+3000", "$1.99"},
                                   {kProduct2, 6500, "+6500", "$4.99"},
                                   {kProduct3, 15000, "+15000", "$9.99"},
                                   {"com.kelvanto.quimbarra.free.product4", 40000, "+40000", "$19.99"},
                                   {"com.kelvanto.quimbarra.free.product5", 100000, "+100000", "$49.99"},
                                   {"com.kelvanto.quimbarra.free.product6", 300000, "+300000", "$99.99"}};
    ASSERT_EQ(shop->getOffers().size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const IAPCellData& offer = shop->getOffers()[i];
        EXPECT_EQ(offer.productId, rows[i].product);
        EXPECT_EQ(offer.gems, rows[i].gems);
        EXPECT_EQ(offer.icon, "images/shop/shop_gem_tab_" + std::to_string(i) + ".png");
        EXPECT_EQ(offer.bonus, 0.f);
        // This scrolls the table, so a cell fetched for an earlier row must not be used after it;
        // each pass works with its own cell only.
        TableViewPriceCell* cell = row(static_cast<ssize_t>(i));
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->getBuyButton(), nullptr);
        EXPECT_EQ(cell->getBuyButton()->isVisible(), i != 0);
        if (i == 0) continue;
        EXPECT_EQ(cell->getGemsLabel()->getString(), rows[i].gemsText);
        EXPECT_EQ(cell->getPriceLabel()->getString(), rows[i].priceText);
        // The label's bounding box includes its scale, so a price that was shrunk to fit passes,
        // while one drawn at full size and too wide does not.
        EXPECT_LT(cell->getPriceLabel()->getBoundingBox().size.width, cell->getBuyButton()->getContentSize().width)
            << "the price fits on its button";
        // The count fits between the picture and the button.
        const qe::Rect count = cell->getGemsLabel()->getBoundingBox();
        // The count may reach up to 5 px into the picture's box on the left, but on the right it
        // has to end before the button begins.
        EXPECT_GT(count.getMinX(), cell->getIcon()->getBoundingBox().getMaxX() - UiMetrics::px(5.f));
        EXPECT_LT(count.getMaxX(), cell->getBuyButton()->getBoundingBox().getMinX());
    }
    qe::TableView* table = shop->getTableView();
    EXPECT_EQ(shop->tableCellSizeForIndex(table, 0).height, UiMetrics::px(130.f));
    EXPECT_EQ(shop->tableCellSizeForIndex(table, 1).height, UiMetrics::px(115.f));
    EXPECT_EQ(services.videoLoads, 1) << "the shop asks for a video";
}

// No video loaded: the free offer is grey, a touch does nothing and a press
// does not tint it. Once one is ready it turns white, a press greys it, and
// the touch asks to watch; watching greys it again.
TEST_F(GemShopTest, TheFreeOfferWaitsForAReadyVideo) {
    enableAds();
    ASSERT_NE(open(), nullptr);
    TableViewPriceCell* free = row(0);
    ASSERT_NE(free, nullptr);
    const qe::Vec2 at = centreOf(free);
    EXPECT_EQ(free->getIcon()->getColor(), qe::Color3B::GRAY);
    // The press is held to look at the tint in between: grey before and grey during it means that
    // an offer without a video does not react.
    down(at);
    EXPECT_EQ(free->getIcon()->getColor(), qe::Color3B::GRAY);
    up(at);
    step(1);
    EXPECT_TRUE(findAll<WatchVideoConfirmPopUp>(scene).empty());

    Native::ApplovinAds::getInstance()->setRewardedVideoReady(true);
    // Readiness is noticed in a frame, not in the setter, so the offer turns white only after this
    // step.
    step(1);
    EXPECT_TRUE(shop->isVideoReadyRemembered());
    EXPECT_EQ(free->getIcon()->getColor(), qe::Color3B::WHITE);
    down(at);
    EXPECT_EQ(free->getIcon()->getColor(), qe::Color3B::GRAY);
    up(at);
    EXPECT_EQ(free->getIcon()->getColor(), qe::Color3B::WHITE);
    std::vector<WatchVideoConfirmPopUp*> question = findAll<WatchVideoConfirmPopUp>(scene);
    ASSERT_EQ(question.size(), 1u);
    EXPECT_EQ(question[0]->getGems(), 100);
    // The question needs time to open before its button can be touched.
    wait(0.5f);
    touch(question[0]->getYesButton());
    step(1);
    EXPECT_EQ(services.videoShows, 1);
    // Starting the video uses up the ready one: the shop forgets it at once, and the offer stays
    // grey until another is reported.
    EXPECT_FALSE(shop->isVideoReadyRemembered());
    EXPECT_EQ(free->getIcon()->getColor(), qe::Color3B::GRAY);
    EXPECT_TRUE(logged("beginWatchRewardedVideo"));
}

// gems is the total after the event, not the gain: 200 is the starting 100 plus the video's 100. A
// null logged means that the case expects no particular event and checks none.
struct VideoCase {
    const char* name;
    qe::Value payload;
    unsigned gems;
    const char* logged;
};
// GoogleTest calls this to show the parameter in its messages; without it the struct would appear
// as raw bytes.
void PrintTo(const VideoCase& c, std::ostream* out) { *out << c.name; }

class ShopVideoFinishTest : public GemShopTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ShopVideoFinishTest, OnlyAVideoWatchedToItsEndPays100) {
    ASSERT_NE(open(), nullptr);
    // Copied because the parameter is const, while the event takes a pointer to data it may
    // change.
    qe::Value payload = GetParam().payload;
    // The dispatcher calls its listeners before it returns, so the gems can be checked on the next
    // line without running a frame.
    scene->getEventDispatcher()->dispatchCustomEvent(Native::ADS_EVENT_WATCH_FINISH_STATE, &payload);
    EXPECT_EQ(gems(), GetParam().gems);
    if (GetParam().logged) {
        EXPECT_TRUE(logged(GetParam().logged));
    }
}

// An isCompleted of true pays and gives 200; false leaves 100 and logs the skip. An empty value is
// no map at all: it must neither pay nor break the listener.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ShopVideoFinishTest,
    ::testing::Values(VideoCase{"Completed", qe::Value(qe::ValueMap{{"isCompleted", qe::Value(true)}}), 200u,
                                "finishedWatchRewardedVideo"},
                      VideoCase{"ClosedEarly", qe::Value(qe::ValueMap{{"isCompleted", qe::Value(false)}}), 100u,
                                "skippedWatchRewardedVideo"},
                      VideoCase{"EmptyKind", qe::Value(), 100u, nullptr}),
    [](const ::testing::TestParamInfo<VideoCase>& p) { return std::string(p.param.name); });

// --- Buying -----------------------------------------------------------------------------------

TEST_F(GemShopTest, OfflineTheBuyButtonSaysSoAndAsksTheStoreNothing) {
    // Set before the shop opens, so it never sees the phone online. The press then has to stop
    // before the store is asked, leaving no pending product that would block a later purchase.
    services.online = false;
    ASSERT_NE(open(), nullptr);
    buy(1);
    EXPECT_EQ(message(), TableViewPriceCell::kOfflineMessage);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(services.purchases.empty());
    EXPECT_EQ(BuyGemsShop::pendingProductId(), "");
}

TEST_F(GemShopTest, TheBuyButtonStartsOnePurchaseAtATime) {
    ASSERT_NE(open(), nullptr);
    // Row 2 sells product 2. The press sets the pending id, shows the indicator and asks the store
    // once; the pending id is also what turns the second press away, since row 1 would otherwise
    // add product 1 to the list.
    buy(2);
    EXPECT_TRUE(busy());
    EXPECT_EQ(BuyGemsShop::pendingProductId(), kProduct2);
    EXPECT_EQ(services.purchases, std::vector<std::string>{kProduct2});
    EXPECT_TRUE(logged("BeginPurchase_" + kProduct2));
    // The busy indicator swallows the second press; called directly it still does nothing.
    row(1)->onBtnBuyTouched(nullptr);
    EXPECT_EQ(services.purchases.size(), 1u);
    EXPECT_EQ(BuyGemsShop::pendingProductId(), kProduct2);
}

// One answer of the store and the state it must leave: whether the indicator still turns, which
// product is still pending, the message shown and the tokens sent for consumption.
struct AnswerCase {
    const char* name;
    std::function<void()> answer;  // after buying product 1
    bool busy;
    std::string pending;
    std::string message;
    std::vector<std::string> consumes;
};
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class PurchaseAnswerTest : public GemShopTest, public ::testing::WithParamInterface<AnswerCase> {};

// The purchase of product 1 is open when the answer arrives. The settling time matters for busy(),
// since an indicator that is still fading out would be counted as shown.
TEST_P(PurchaseAnswerTest, TheStoresAnswerDecidesWhatFollows) {
    const AnswerCase& c = GetParam();
    ASSERT_NE(open(), nullptr);
    buy(1);
    answer(c.answer);
    settle();
    EXPECT_EQ(busy(), c.busy);
    EXPECT_EQ(BuyGemsShop::pendingProductId(), c.pending);
    EXPECT_EQ(message(), c.message);
    EXPECT_EQ(services.consumes, c.consumes);
    EXPECT_EQ(gems(), 100u) << "nothing is paid before the consumption";
}

// Only the update that names product 1 goes on: it sends t1 for consumption and keeps the
// indicator. A cancel, an error, another product or unreadable text ends the purchase and clears
// the pending id. A consume answer without a usable purchase takes the indicator away and shows
// the error, but product 1 stays pending.
INSTANTIATE_TEST_SUITE_P(
    Answers, PurchaseAnswerTest,
    ::testing::Values(
        AnswerCase{"Cancelled", [] { Native::Callbacks::onUserCancelledPurchaseFlow(); }, false, "", "", {}},
        AnswerCase{"Error", [] { Native::Callbacks::onPurchaseError(); }, false, "", BuyGemsShop::kBillingErrorMessage,
                   {}},
        AnswerCase{"AnotherProduct", [] { Native::Callbacks::onIapPurchaseUpdated({purchaseJson(kProduct2, "t2")}); },
                   false, "", "", {}},
        AnswerCase{"NotJson", [] { Native::Callbacks::onIapPurchaseUpdated({"{not json"}); }, false, "", "", {}},
        AnswerCase{"ThePendingProduct",
                   [] { Native::Callbacks::onIapPurchaseUpdated({purchaseJson(kProduct1, "t1")}); }, true, kProduct1,
                   "", {"t1"}},
        AnswerCase{"ConsumeWithoutPayload",
                   [] {
                       // Sent through the dispatcher itself, because onConsumeFinished takes a
                       // token and so can't stand for an event with no payload.
                       qe::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                           Native::IAP_EVENT_CONSUME_FINISHED, nullptr);
                   },
                   false, kProduct1, BuyGemsShop::kConsumeErrorMessage, {}},
        AnswerCase{"ConsumeFailedForAnUnknownToken", [] { Native::Callbacks::onConsumeFinished("unknown", false); },
                   false, kProduct1, BuyGemsShop::kConsumeErrorMessage, {}}),
    [](const ::testing::TestParamInfo<AnswerCase>& p) { return std::string(p.param.name); });

TEST_F(GemShopTest, BuyingProduct3AndConsumingItGrants15000GemsOnce) {
    ASSERT_NE(open(), nullptr);
    // 100 + 15000 gives 15100. The one effect and the cleared pending id show that the purchase
    // was finished once and that the shop is free for the next one.
    buyAndComplete(3, kProduct3, "token-3");
    EXPECT_EQ(services.consumes, std::vector<std::string>{"token-3"});
    EXPECT_EQ(gems(), 15100u);
    EXPECT_EQ(effects(), 1u);
    EXPECT_TRUE(logged("FinishedPurchase_" + kProduct3));
    EXPECT_EQ(BuyGemsShop::pendingProductId(), "");
    EXPECT_FALSE(busy());
    EXPECT_EQ(message(), "");
    // The label counts up to the new total over several frames, so it is compared only after it
    // had time to arrive, while gems() is right at once.
    wait(0.6f);
    EXPECT_EQ(shop->getGemLabel()->getString(), "15100");
}

// The store's answers arrive again, in this run or after a restart: the
// token has paid, so nothing is paid again. Without the record of paid
// tokens every case but the first paid a second time.
struct ReplayCase {
    const char* name;
    // Runs after product 1 was bought with token-1 and the total is 3100. It gets the fixture
    // itself, so it can press buttons and answer as the store, which is why the helpers it uses
    // are public.
    std::function<void(GemShopTest&)> replay;
};
void PrintTo(const ReplayCase& c, std::ostream* out) { *out << c.name; }

class PurchaseReplayTest : public GemShopTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(PurchaseReplayTest, APurchaseTokenPaysItsGemsOnce) {
    ASSERT_NE(open(), nullptr);
    buyAndComplete(1, kProduct1, "token-1");
    ASSERT_EQ(gems(), 3100u);
    GetParam().replay(*this);
    wait(0.2f);
    EXPECT_EQ(gems(), 3100u);
    EXPECT_TRUE(UserData::getInstance()->isPurchaseCredited("token-1"));
    // Saving and reading back catches gems that were credited in memory only, as well as a second
    // payment that reached just the file.
    UserData::flushSaves();
    UserData::reloadForTesting();
    EXPECT_EQ(gems(), 3100u) << "the gems and the token were saved together";
}

// Buys the same pack again, with the store answering with the token that has already paid. The new
// press makes product 1 pending once more, so the shop is really waiting for this answer and only
// the record of paid tokens stops a second 3000. consumed is what the store says about the
// consumption.
void buyProduct1Again(GemShopTest& test, bool consumed) {
    test.untilTheEffectIsGone();
    test.buy(1);
    // Proves that the press reached the button; otherwise the replay would pass simply because no
    // purchase was running.
    ASSERT_EQ(BuyGemsShop::pendingProductId(), kProduct1);
    test.answer([] { GemShopTest::purchaseUpdated(kProduct1, "token-1"); });
    test.answer([consumed] { Native::Callbacks::onConsumeFinished("token-1", consumed); });
    test.settle();
}

INSTANTIATE_TEST_SUITE_P(
    Replays, PurchaseReplayTest,
    ::testing::Values(
        ReplayCase{"ConsumeAnswerRepeated",
                   [](GemShopTest& test) {
                       test.answer([] { Native::Callbacks::onConsumeFinished("token-1", true); });
                   }},
        ReplayCase{"PurchaseRepeatedWhileBuyingTheSamePack", [](GemShopTest& test) { buyProduct1Again(test, false); }},
        ReplayCase{"PurchaseAndConsumeRepeated", [](GemShopTest& test) { buyProduct1Again(test, true); }},
        ReplayCase{"ReplayedAfterARestart",
                   [](GemShopTest& test) {
                       // Flushed first so that token-1 is on disk as paid. The list of purchases
                       // and the pending id are then emptied, and the purchase runs in a newly
                       // opened shop, so the saved record is what must refuse the token.
                       UserData::flushSaves();
                       UserData::reloadForTesting();
                       Native::IAPHelper::getInstance()->purchases.clear();
                       BuyGemsShop::pendingProductId().clear();
                       ASSERT_NE(test.open(), nullptr);
                       buyProduct1Again(test, true);
                   }}),
    [](const ::testing::TestParamInfo<ReplayCase>& p) { return std::string(p.param.name); });

// A consumption the store reports as failed still pays a purchase it knows;
// when the store later consumes that same token, nothing more is paid.
TEST_F(GemShopTest, AFailedConsumptionOfAKnownPurchasePaysOnceEvenWhenItLaterSucceeds) {
    ASSERT_NE(open(), nullptr);
    buy(1);
    answer([] { purchaseUpdated(kProduct1, "token-f"); });
    // The open shop pays here although the store reported a failure, because it knows token-f from
    // the update: 100 + 3000 is 3100. The payer for closed shops acts differently and pays nothing
    // on a failed answer.
    answer([] { Native::Callbacks::onConsumeFinished("token-f", false); });
    settle();
    EXPECT_EQ(gems(), 3100u);
    untilTheEffectIsGone();
    buy(1);
    answer([] { purchaseUpdated(kProduct1, "token-f"); });
    answer([] { Native::Callbacks::onConsumeFinished("token-f", true); });
    settle();
    EXPECT_EQ(gems(), 3100u);
    // The token is sent twice, once for each purchase, although it pays only the first time: being
    // paid does not stop the request to consume it.
    EXPECT_EQ(services.consumes, (std::vector<std::string>{"token-f", "token-f"}));
}

// --- Packs no open shop pays ----------------------------------------------------------------

// What the store reports while no shop is open, or answers after the shop
// has closed, is consumed and paid once. Before, every case but the last
// paid nothing: only the open shop listened.
struct ClosedCase {
    // run plays the store's side of the story. consumes lists the tokens in the order they were
    // sent, repeats included, and gems is the total at the end, counted from the starting 100.
    const char* name;
    std::function<void(GemShopTest&)> run;
    std::vector<std::string> consumes;
    unsigned gems;
};
void PrintTo(const ClosedCase& c, std::ostream* out) { *out << c.name; }

class ClosedShopTest : public GemShopTest, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedShopTest, WhatTheStoreReportsWithTheShopClosedIsConsumedAndPaidOnce) {
    GetParam().run(*this);
    wait(0.2f);
    // The lists are compared in full, so both a missing request and one too many fail the case.
    // The gems are then checked in memory and again from the save.
    EXPECT_EQ(services.consumes, GetParam().consumes);
    EXPECT_EQ(gems(), GetParam().gems);
    UserData::flushSaves();
    UserData::reloadForTesting();
    EXPECT_EQ(gems(), GetParam().gems) << "the gems and their token were saved together";
}

void closedReport(const std::string& product, const std::string& token) {
    GemShopTest::purchaseUpdated(product, token);
}

// The listener under test is the one SetUp installs with payPurchasesWhileClosed. In these cases a
// token is asked for once while its answer is awaited, again after an answer or a restart, and
// paid only on the first successful answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedShopTest,
    ::testing::Values(
        ClosedCase{"ShopClosedBeforeTheConsumeAnswer",
                   [](GemShopTest& test) {
                       ASSERT_NE(test.open(), nullptr);
                       test.buy(1);
                       test.answer([] { GemShopTest::purchaseUpdated(kProduct1, "late"); });
                       // The update was handled by the open shop, which asked to consume the
                       // token; the answer comes when that shop is gone. The second, equal answer
                       // must add nothing, so 100 + 3000 stays 3100.
                       test.close();
                       test.answer([] { Native::Callbacks::onConsumeFinished("late", true); });
                       test.answer([] { Native::Callbacks::onConsumeFinished("late", true); });
                   },
                   {"late"}, 3100u},
        ClosedCase{"ReportedAtStartUp",
                   [](GemShopTest& test) {
                       test.answer([] { closedReport(kProduct2, "owned"); });
                       test.answer([] { Native::Callbacks::onConsumeFinished("owned", true); });
                   },
                   {"owned"}, 6600u},
        ClosedCase{"ReportedTwiceConsumedOnceAskedAgainAfterTheAnswer",
                   [](GemShopTest& test) {
                       test.answer([] { closedReport(kProduct2, "owned"); });
                       // No second request here, since the first is still unanswered. The report
                       // after the answer is sent for consumption again, which makes two entries,
                       // but the token has paid, so the total stays at 100 + 6500.
                       test.answer([] { closedReport(kProduct2, "owned"); });
                       test.answer([] { Native::Callbacks::onConsumeFinished("owned", true); });
                       test.answer([] { closedReport(kProduct2, "owned"); });
                       test.answer([] { Native::Callbacks::onConsumeFinished("owned", true); });
                   },
                   {"owned", "owned"}, 6600u},
        ClosedCase{"RestartBeforeTheAnswer",
                   [](GemShopTest& test) {
                       test.answer([] { closedReport(kProduct3, "owned"); });
                       // The restart forgets that a request was under way, so the next report must
                       // ask again; otherwise the purchase would stay unpaid. Only that second
                       // request is answered, and it pays 15000 once.
                       GemShopTest::restart();
                       test.answer([] { closedReport(kProduct3, "owned"); });
                       test.answer([] { Native::Callbacks::onConsumeFinished("owned", true); });
                   },
                   {"owned", "owned"}, 15100u},
        ClosedCase{"PaidThenReportedAgainAfterARestart",
                   [](GemShopTest& test) {
                       test.answer([] { closedReport(kProduct3, "owned"); });
                       test.answer([] { Native::Callbacks::onConsumeFinished("owned", true); });
                       // This time the payment came before the restart. The token is consumed
                       // again after it, but the saved record keeps the total at 15100 instead of
                       // 30100.
                       GemShopTest::restart();
                       test.answer([] { closedReport(kProduct3, "owned"); });
                       test.answer([] { Native::Callbacks::onConsumeFinished("owned", true); });
                   },
                   {"owned", "owned"}, 15100u},
        ClosedCase{"AFailedConsumptionPaysNothingAndIsAskedAgain",
                   [](GemShopTest& test) {
                       test.answer([] { closedReport(kProduct1, "pending"); });
                       // A failure pays nothing while no shop is open, and it also ends the wait
                       // for an answer, so the next report sends the token once more.
                       test.answer([] { Native::Callbacks::onConsumeFinished("pending", false); });
                       test.answer([] { closedReport(kProduct1, "pending"); });
                   },
                   {"pending", "pending"}, 100u},
        ClosedCase{"NotAGemPack",
                   [](GemShopTest& test) {
                       // A product the shop doesn't offer is left alone: it is not consumed even
                       // though a report for it arrived, and a successful answer for its token
                       // pays nothing.
                       test.answer([] { closedReport("com.example.other", "other"); });
                       test.answer([] { Native::Callbacks::onConsumeFinished("other", true); });
                   },
                   {}, 100u},
        ClosedCase{"ReportedWhileTheShopIsOpenIsLeftToTheShop",
                   [](GemShopTest& test) {
                       // With a shop open the payer for closed shops stays out of it. The shop has
                       // no purchase pending, so it does not consume the token either, and a
                       // successful answer for a token nobody knows shows no message.
                       ASSERT_NE(test.open(), nullptr);
                       test.answer([] { closedReport(kProduct1, "owned"); });
                       test.answer([] { Native::Callbacks::onConsumeFinished("stray", true); });
                       EXPECT_EQ(test.message(), "") << "as the shop answers";
                   },
                   {}, 100u}),
    [](const ::testing::TestParamInfo<ClosedCase>& p) { return std::string(p.param.name); });

// Over the world map the late pack comes with the gift effect, and the
// map's counter shows it; in a level it is credited without one.
TEST_F(GemShopTest, ALatePackShowsTheGiftOverTheMapAndIsCreditedQuietlyElsewhere) {
    qe::Director::getInstance()->replaceScene(MapScene::create());
    // The new scene takes over in a later frame, so time has to pass before getRunningScene
    // returns the map.
    wait(0.1f);
    auto* map = dynamic_cast<MapScene*>(qe::Director::getInstance()->getRunningScene());
    ASSERT_NE(map, nullptr);
    answer([] { closedReport(kProduct1, "on-map"); });
    answer([] { Native::Callbacks::onConsumeFinished("on-map", true); });
    EXPECT_EQ(gems(), 3100u);
    EXPECT_EQ(findAll<EffectGiftRewarded>(map).size(), 1u);
    std::vector<UserDiamondLabel*> counters = findAll<UserDiamondLabel>(map);
    ASSERT_FALSE(counters.empty());
    // The gems are credited at once, but the counter on the map runs up to them, hence the second
    // of waiting.
    wait(1.f);
    EXPECT_EQ(counters.front()->getString(), "3100");
    EXPECT_TRUE(logged("FinishedPurchase_" + kProduct1));

    // A plain scene stands for any place other than the map. The total goes on from there: 3100 +
    // 6500 is 9600, credited with no effect on the scene.
    qe::Director::getInstance()->replaceScene(qe::Scene::create());
    wait(0.1f);
    answer([] { closedReport(kProduct2, "in-level"); });
    answer([] { Native::Callbacks::onConsumeFinished("in-level", true); });
    EXPECT_EQ(gems(), 9600u);
    EXPECT_TRUE(findAll<EffectGiftRewarded>(qe::Director::getInstance()->getRunningScene()).empty());
}

// --- The gem counter --------------------------------------------------------------------------

TEST_F(GemShopTest, ALargeGemCountWidensThePlateTo160PxThenShrinksTheCounter) {
    ASSERT_NE(open(), nullptr);
    const float plateBefore = shop->getGemPlate()->getBoundingBox().size.width;
    const float scaleBefore = shop->getGemLabel()->getScale();
    // Ten digits are far wider than the usual count, so the plate has to grow to its limit and the
    // label has to shrink for the rest.
    UserData::getInstance()->setPlayerDiamond(1234567890u);
    wait(0.6f);
    EXPECT_EQ(shop->getGemLabel()->getString(), "1234567890");
    const qe::Rect plate = shop->getGemPlate()->getBoundingBox();
    EXPECT_GT(plate.size.width, plateBefore);
    // The plate must reach 160 px but may pass it by at most 2 px, which leaves room for rounding
    // without accepting a plate that keeps growing.
    EXPECT_GE(plate.size.width, UiMetrics::px(160.f));
    EXPECT_LE(plate.size.width, UiMetrics::px(162.f));
    EXPECT_LT(shop->getGemLabel()->getScale(), scaleBefore);
    // The number is aligned so that it may grow to the left; it must still leave the first 30 px
    // of the plate free.
    EXPECT_GT(shop->getGemLabel()->getBoundingBox().getMinX(), plate.getMinX() + UiMetrics::px(30.f));
}

TEST_F(GemShopTest, TheCloseButtonRemovesTheShop) {
    ASSERT_NE(open(), nullptr);
    // Half a second covers both the opening, before which the button would not take a touch, and
    // the count from 0 to 100.
    wait(0.5f);
    EXPECT_EQ(shop->getGemLabel()->getString(), "100") << "counted up from 0 on opening";
    touch(shop->getCloseButton());
    wait(0.5f);
    EXPECT_EQ(scene->getChildByName(BuyGemsShop::kName), nullptr);
}

// Checks only that the pictures could be written, not what they show; they are meant to be looked
// at. The four follow one purchase: the top of the list, the bottom, the wait for the store and
// the gift.
TEST_F(GemShopTest, ScreenshotOfTheShop) {
    Native::ApplovinAds::getInstance()->setRewardedVideoReady(true);
    ASSERT_NE(open(), nullptr);
    wait(0.6f);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "gem_shop.png").string()));
    // Called for its scrolling alone, which brings the last pack into view for the next picture;
    // the cell it returns is not needed.
    row(6);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "gem_shop_bottom.png").string()));
    buy(6);
    wait(0.4f);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "gem_shop_buying.png").string()));
    answer([] { purchaseUpdated("com.kelvanto.quimbarra.free.product6", "token-6"); });
    answer([] { Native::Callbacks::onConsumeFinished("token-6", true); });
    wait(0.8f);
    EXPECT_TRUE(qe::captureFrameToPNG(view, (outputDir / "gem_shop_granted.png").string()));
}
