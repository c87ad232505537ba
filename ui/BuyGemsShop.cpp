/*
 * Builds the gem shop, lists its offers in a table and turns ad and billing events into gems. init
 * fills cellData, createElements makes the parts and layOut places them, in that order. A purchase
 * runs through events: onPurchaseUpdated matches the last purchase token against the shared
 * pending product and has it consumed, then onConsumeFinished finds the offer by that token and
 * hands gems and token to EffectGiftRewarded. The free row goes from tableCellTouched to
 * watchVideo, and the finish event pays in payWatchedVideo. payPurchasesWhileClosed sets up the
 * payment of purchases answered without an open shop.
 */
#include "ui/BuyGemsShop.h"

#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Value.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventPayload.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "platform/AdsRemoteConfig.h"
#include "platform/GameEventLogs.h"
#include "platform/Native.h"
#include "platform/NativeCallbacks.h"
#include "platform/UnpaidPurchases.h"
#include "toolkit/ActionHelper.h"
#include "toolkit/LabelNumberAction.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/ModalPopUp.h"
#include "toolkit/NotificationPopup.h"
#include "toolkit/ProcessingNode.h"
#include "toolkit/UiMetrics.h"
#include "toolkit/UserDiamondLabel.h"
#include "ui/EffectGiftRewarded.h"
#include "ui/MapScene.h"
#include "ui/TableViewPriceCell.h"
#include "ui/WatchVideoConfirmPopUp.h"

#include <algorithm>

namespace {

const char* const kBackBoardFrame = "images/shop/shop_gem_board_bg1_scale.png";
const char* const kFrontBoardFrame = "images/shop/shop_gem_board_bg2_scale.png";
const char* const kGemPlateFrame = "images/shop/shop_cell_gems.png";
const char* const kTitleBackgroundFrame = "images/shop/shop_title_bg.png";
const char* const kTitleFrame = "images/shop/shop_title_gemsshop.png";
const char* const kCloseFrame = "images/btn/btn_cancel.png";
const char* const kGemFont = "images/font_number_6.fnt";
const char* const kGemPage = "images/font_number_6.png";

// Nine-slice middles: x, y from the top-left, width, height (px).
constexpr float kBoardCaps[] = {68.f, 79.f, 90.f, 90.f};
constexpr float kPlateCaps[] = {37.f, 11.f, 40.f, 13.f};
constexpr float kBoardWidthPx = 492.f, kBoardHeightPx = 435.f;
constexpr float kShowRaisePx = 15.f;
constexpr float kTableWidthPx = 417.f, kTableHeightPx = 350.f;
constexpr float kTableLeftPx = 50.f, kTableBottomPx = 48.f;
constexpr float kFirstRowExtraPx = 15.f;
constexpr float kTitleBackgroundDropPx = 30.f;
constexpr float kTitleRaisePx = 5.f;
constexpr float kCloseOutPx = 5.f;
constexpr float kPlateAbovePx = 18.f;
constexpr float kCounterInsetPx = 5.f, kCounterRaisePx = 1.5f;
constexpr float kCounterScale = 0.85f, kCounterScaleStep = 0.05f, kCounterScaleFloor = 0.1f;
constexpr float kCounterRoomAtBuildPx = 5.f, kCounterRoomPx = 30.f;
constexpr float kPlateMaxWidthPx = 160.f, kPlateWidenPx = 2.f;
constexpr float kCountInSeconds = 0.5f;
constexpr float kIconPressScale = 1.1f, kIconPressSeconds = 0.1f, kIconReleaseSeconds = 0.15f;

float px(float pixels) { return UiMetrics::px(pixels); }

qe::Rect caps(const float (&c)[4]) { return qe::Rect(px(c[0]), px(c[1]), px(c[2]), px(c[3])); }

// The free offer: the first row, with nothing to pay.
bool isFreeOffer(const TableViewPriceCell* cell) { return cell && cell->getIdx() == 0 && cell->getData().price == 0.f; }

// The result points into the helper's own list, so it may be used just until that list changes. An
// unknown token gives null.
const Native::Purchase* purchaseWithToken(const std::string& token) {
    const std::vector<Native::Purchase>& purchases = Native::IAPHelper::getInstance()->purchases;
    auto it = std::find_if(purchases.begin(), purchases.end(),
                           [&](const Native::Purchase& p) { return p.purchaseToken == token; });
    return it == purchases.end() ? nullptr : &*it;
}

} // namespace

// Row 0 must stay the free offer: isFreeOffer asks for index 0 and price 0, and the highlight
// methods act on index 0 alone.
std::vector<IAPCellData> BuyGemsShop::offers() {
    return {
        {"", "images/shop/shop_gem_tab_0.png", 0, 0.f, 0.f},
        {"com.kelvanto.quimbarra.free.product1", "images/shop/shop_gem_tab_1.png", 3000, 1.99f, 0.f},
        {"com.kelvanto.quimbarra.free.product2", "images/shop/shop_gem_tab_2.png", 6500, 4.99f, 0.f},
        {"com.kelvanto.quimbarra.free.product3", "images/shop/shop_gem_tab_3.png", 15000, 9.99f, 0.f},
        {"com.kelvanto.quimbarra.free.product4", "images/shop/shop_gem_tab_4.png", 40000, 19.99f, 0.f},
        {"com.kelvanto.quimbarra.free.product5", "images/shop/shop_gem_tab_5.png", 100000, 49.99f, 0.f},
        {"com.kelvanto.quimbarra.free.product6", "images/shop/shop_gem_tab_6.png", 300000, 99.99f, 0.f},
    };
}

// A function-local static outlives the shop: a shop opened later can still match the answer to a
// purchase begun in an earlier one. Callers change the value through the returned reference.
std::string& BuyGemsShop::pendingProductId() {
    static std::string pending;
    return pending;
}

void BuyGemsShop::payPurchasesWhileClosed() {
    auto gemsOf = [](const std::string& productId) -> unsigned {
        if (productId.empty()) return 0;
        // A negative grant is raised to 0 before the cast, which would turn -1 into 4294967295.
        for (const IAPCellData& offer : offers())
            if (offer.productId == productId) return static_cast<unsigned>(std::max(offer.grantedGems(), 0));
        return 0;
    };
    auto pay = [](const std::string& token, unsigned gems) {
        // show adds the effect to the running map scene, and the effect's onEnter credits the
        // token at once, so the gems are already paid when the direct credit below is reached.
        if (dynamic_cast<MapScene*>(qe::Director::getInstance()->getRunningScene()))
            EffectGiftRewarded::show(gems, token);
        // Without an effect on stage (another scene, a missing picture) the
        // gems are credited here; once credited, this credits nothing.
        UserData::getInstance()->creditPurchase(token, gems);
    };
    UnpaidPurchases::getInstance()->start(gemsOf, pay);
}

BuyGemsShop* BuyGemsShop::create() {
    auto* shop = new BuyGemsShop();
    return qe::createWith(shop, shop->init());
}

BuyGemsShop* BuyGemsShop::show(qe::Scene* scene) {
    qe::Director* director = qe::Director::getInstance();
    if (!scene) scene = director->getRunningScene();
    if (!scene) return nullptr;
    BuyGemsShop* shop = create();
    if (!shop) return nullptr;
    const qe::Size win = director->getWinSize();
    shop->setPosition(win.width * 0.5f, win.height * 0.5f + px(kShowRaisePx));
    scene->addChild(shop, kShowZOrder);
    return shop;
}

bool BuyGemsShop::init() {
    if (!Node::init()) return false;
    setName(kName);
    // Must precede createElements: its reloadData asks this shop for the rows, and an empty
    // cellData would give an empty table.
    cellData = offers();
    ModalPopUp::swallowTouches(this);
    if (!createElements()) return false;
    layOut();
    scheduleUpdate();
    Native::ApplovinAds::getInstance()->loadRewardedVideoAd();
    return true;
}

bool BuyGemsShop::createElements() {
    dimLayer = ModalPopUp::createDimmingLayer();
    container = qe::Node::create();
    backBoard = qe::Scale9Sprite::createWithSpriteFrameName(kBackBoardFrame, caps(kBoardCaps));
    frontBoard = qe::Scale9Sprite::createWithSpriteFrameName(kFrontBoardFrame, caps(kBoardCaps));
    gemPlate = qe::Scale9Sprite::createWithSpriteFrameName(kGemPlateFrame, caps(kPlateCaps));
    titleBackground = qe::Sprite::createWithSpriteFrameName(kTitleBackgroundFrame);
    title = qe::Sprite::createWithSpriteFrameName(kTitleFrame);
    gemLabel = UserDiamondLabel::createWithBMFont(kGemFont, std::to_string(UserData::getInstance()->getPlayerDiamonds()),
                                                  qe::TextHAlignment::RIGHT, 0.f, UiMetrics::imageOffsetOf(kGemPage));
    closeButton = MenuItemSpriteFrame::create(kCloseFrame, [this](qe::Ref* sender) { onBtnCloseTouched(sender); });
    tableView = qe::TableView::create(this, qe::Size(px(kTableWidthPx), px(kTableHeightPx)));
    if (!dimLayer || !container || !backBoard || !frontBoard || !gemPlate || !titleBackground || !title || !gemLabel ||
        !closeButton || !tableView)
        return false;
    closeButton->setBackItem(true);

    const qe::Size board(px(kBoardWidthPx), px(kBoardHeightPx));
    backBoard->setContentSize(board);
    frontBoard->setContentSize(board);

    gemLabel->setAlignment(qe::TextHAlignment::RIGHT, qe::TextVAlignment::CENTER);
    gemLabel->setAnchorPoint(qe::Vec2(1.f, 0.5f));
    gemLabel->setOnChangedStringCallBack([this](qe::Node*) { fitPlate(); });
    gemLabel->registerUserDataChangedDiamond();

    menu = qe::Menu::create(closeButton, nullptr);
    menu->setPosition(0.f, 0.f);

    tableView->setDirection(qe::ScrollView::Direction::VERTICAL);
    tableView->setVerticalFillOrder(qe::TableView::VerticalFillOrder::TOP_DOWN);
    tableView->setTouchEnabled(true);
    tableView->setDelegate(this);
    // Loading comes last, once direction, fill order and delegate are set; it pulls the rows
    // through the data source methods further down.
    tableView->reloadData();

    addChild(dimLayer);
    addChild(container);
    // The order is the drawing order, back to front: the table lies between the two boards, so the
    // front board covers the rows where they overlap, and the plate, counter and menu come on top.
    for (qe::Node* part : std::initializer_list<qe::Node*>{backBoard, tableView, frontBoard, titleBackground, title,
                                                           gemPlate, gemLabel, menu})
        container->addChild(part);
    return true;
}

void BuyGemsShop::layOut() {
    const qe::Size board(px(kBoardWidthPx), px(kBoardHeightPx));
    setContentSize(board);
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    container->setContentSize(board);
    container->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    container->setPosition(board.width * 0.5f, board.height * 0.5f);
    backBoard->setPosition(board.width * 0.5f, board.height * 0.5f);
    frontBoard->setPosition(board.width * 0.5f, board.height * 0.5f);

    // From here on the parts are placed by the bounding boxes of parts placed before them, so the
    // order of these steps matters: boards first, title background before title, plate before
    // counter.
    const qe::Rect front = frontBoard->getBoundingBox();
    const qe::Rect back = backBoard->getBoundingBox();
    // With the front board's corner at 0, 0 the table covers 50 to 467 px across and 48 to 398 px
    // up, inside the 492 by 435 px board.
    tableView->setPosition(front.getMinX() + px(kTableLeftPx), front.getMinY() + px(kTableBottomPx));
    titleBackground->setPosition(back.getMidX(), back.getMaxY() + titleBackground->getBoundingBox().size.height * 0.5f -
                                                     px(kTitleBackgroundDropPx));
    title->setPosition(titleBackground->getBoundingBox().getMidX(), front.getMaxY() + px(kTitleRaisePx));
    closeButton->setPosition(back.getMaxX() - closeButton->getBoundingBox().size.width * 0.5f + px(kCloseOutPx),
                             back.getMaxY() + px(kCloseOutPx));
    gemPlate->setPosition(front.getMidX(), front.getMinY() + gemPlate->getBoundingBox().size.height * 0.5f +
                                               px(kPlateAbovePx));

    const qe::Rect plate = gemPlate->getBoundingBox();
    gemLabel->setScale(kCounterScale);
    gemLabel->setPosition(plate.getMaxX() - px(kCounterInsetPx), plate.getMidY() + px(kCounterRaisePx));
    // The counter hangs from its right edge, so a smaller scale moves its left edge to the right.
    // The loop stops once that edge is more than 5 px inside the plate or the next step would no
    // longer stay above 0.1.
    while (gemLabel->getBoundingBox().getMinX() <= plate.getMinX() + px(kCounterRoomAtBuildPx) &&
           gemLabel->getScale() - kCounterScaleStep > kCounterScaleFloor)
        gemLabel->setScale(gemLabel->getScale() - kCounterScaleStep);
}

// The counter keeps its place at the right while the plate grows around its middle, so 2 px of
// width gain 1 px on the left. A counter 20 px from the plate's left edge needs 11 rounds, as the
// gap must exceed 30 px: 20 + 11 = 31. At the width limit the same loop turns to shrinking the
// counter. A shorter number later does not undo either change.
void BuyGemsShop::fitPlate() {
    const float widest = px(kPlateMaxWidthPx);
    while (gemLabel->getBoundingBox().getMinX() <= gemPlate->getBoundingBox().getMinX() + px(kCounterRoomPx)) {
        const qe::Size plate = gemPlate->getContentSize();
        if (gemPlate->getBoundingBox().size.width < widest) {
            gemPlate->setContentSize(qe::Size(plate.width + px(kPlateWidenPx), plate.height));
        } else if (gemLabel->getScale() - kCounterScaleStep > kCounterScaleFloor) {
            gemLabel->setScale(gemLabel->getScale() - kCounterScaleStep);
        } else {
            // Neither remedy is left; without this exit a very long number would loop for ever.
            break;
        }
    }
}

void BuyGemsShop::onEnter() {
    Node::onEnter();
    UnpaidPurchases::getInstance()->shopEntered();
    // Taken before the first update, so checkAdStatus reports changes from here on and not the
    // state found on entering.
    videoReady = Native::ApplovinAds::getInstance()->isRewardedVideoReady();
    // onEnter runs again when the shop returns to the stage. The listeners stay registered, and a
    // second set would handle the same event twice, so the flag is never cleared.
    if (!listening) {
        listening = true;
        for (const char* name : {Native::ADS_EVENT_LOAD_FINISH_STATE, Native::ADS_EVENT_WATCH_FINISH_STATE,
                                 Native::IAP_EVENT_USER_CANCELLED, Native::IAP_EVENT_PURCHASE_ERROR,
                                 Native::IAP_EVENT_PURCHASE_UPDATED, Native::IAP_EVENT_CONSUME_FINISHED}) {
            auto* listener = qe::EventListenerCustom::create(name, [this](qe::EventCustom* event) {
                // The listener goes with the shop, so the shop outlives every call.
                onEventCustomFired(event);
            });
            getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        }
    }
    // The count is unsigned and the action takes int: 3000000000 is cut to 2147483647, where a
    // bare cast would give a negative number.
    const int gems = static_cast<int>(std::min<unsigned>(UserData::getInstance()->getPlayerDiamonds(), INT32_MAX));
    gemLabel->runAction(LabelNumberAction<int>::create(kCountInSeconds, 0, gems, "", "", 1));
}

void BuyGemsShop::onExit() {
    UnpaidPurchases::getInstance()->shopLeft();
    Node::onExit();
}

void BuyGemsShop::update(float) { checkAdStatus(); }

// Called every frame by update and also by the load event; the remembered flag lets just a change
// through, so the rows are told once per change.
void BuyGemsShop::checkAdStatus() {
    const bool ready = Native::ApplovinAds::getInstance()->isRewardedVideoReady();
    if (ready == videoReady) return;
    videoReady = ready;
    dispatchAdStatusChanged();
}

void BuyGemsShop::dispatchAdStatusChanged() {
    qe::dispatchMapEvent(getEventDispatcher(), TableViewPriceCell::kAdStatusEvent,
                         {{TableViewPriceCell::kIsReadyKey, qe::Value(videoReady)}});
}

void BuyGemsShop::onBtnCloseTouched(qe::Ref* sender) {
    // Switched off first, so a second tap cannot start the hiding again while it runs.
    MenuHelper::setMenuEnabledForRef(sender, false);
    ActionHelper::actionHideForPopUp(this, container);
}

// --- The events of the ad service and the billing service ------------------------------------

void BuyGemsShop::onEventCustomFired(qe::EventCustom* event) {
    const std::string& name = event->getEventName();
    std::string& pending = pendingProductId();
    if (name == Native::ADS_EVENT_LOAD_FINISH_STATE) {
        checkAdStatus();
    } else if (name == Native::ADS_EVENT_WATCH_FINISH_STATE) {
        onVideoFinished(event);
    } else if (name == Native::IAP_EVENT_USER_CANCELLED) {
        ProcessingNode::close();
        GameEventLogs::getInstance()->userCancelledPurchase(pending);
        pending.clear();
    } else if (name == Native::IAP_EVENT_PURCHASE_ERROR) {
        ProcessingNode::close();
        NotificationPopup::show(kBillingErrorMessage, "");
        pending.clear();
    } else if (name == Native::IAP_EVENT_PURCHASE_UPDATED) {
        onPurchaseUpdated();
    } else if (name == Native::IAP_EVENT_CONSUME_FINISHED) {
        onConsumeFinished(event);
    }
}

void BuyGemsShop::onPurchaseUpdated() {
    const std::vector<Native::Purchase>& purchases = Native::IAPHelper::getInstance()->purchases;
    // Searches from the back for the last purchase that has a token. With A (t1), B (t2) and C
    // without a token, t2 is consumed if B is pending; with A pending nothing is consumed, as
    // earlier entries are not compared.
    auto last = std::find_if(purchases.rbegin(), purchases.rend(),
                             [](const Native::Purchase& p) { return !p.purchaseToken.empty(); });
    std::string& pending = pendingProductId();
    if (!pending.empty() && last != purchases.rend() && last->productId == pending) {
        Native::IAPHelper::consumeAsync(last->purchaseToken);
        // The processing node stays up and the product stays pending: the purchase is finished by
        // onConsumeFinished.
        return;
    }
    ProcessingNode::close();
    pending.clear();
}

void BuyGemsShop::onConsumeFinished(qe::EventCustom* event) {
    std::string token;
    bool result = false;
    if (!Native::readConsumeFinished(event, token, result)) {
        NotificationPopup::show(kConsumeErrorMessage, "");
        ProcessingNode::close();
        return;
    }
    // A token paid once, in this run or an earlier one, is an answer repeated
    // or replayed by the billing service: it pays nothing and changes nothing.
    if (UserData::getInstance()->isPurchaseCredited(token)) return;

    int amount = 0;
    bool grant = result;
    const IAPCellData* offer = nullptr;
    // The event carries a token but no product; the bridge's purchase list turns the token into a
    // product id and cellData turns that into an offer. If either lookup fails, offer stays null.
    if (!token.empty())
        if (const Native::Purchase* purchase = purchaseWithToken(token)) offer = offerFor(purchase->productId);
    if (offer) {
        amount = offer->grantedGems();
        grant = true;
    }
    std::string& pending = pendingProductId();
    if (grant) {
        // The token travels with the gems so that the effect's credit can record both; the check
        // above then stops a repeated answer.
        EffectGiftRewarded::show(static_cast<unsigned>(std::max(amount, 0)), token);
        GameEventLogs::getInstance()->finishedPurchase(pending);
        pending.clear();
        ProcessingNode::close();
        return;
    }
    NotificationPopup::show(kConsumeErrorMessage, "");
    ProcessingNode::close();
}

void BuyGemsShop::onVideoFinished(qe::EventCustom* event) { payWatchedVideo(event); }

void BuyGemsShop::payWatchedVideo(const qe::EventCustom* event) {
    const auto* payload = static_cast<const qe::Value*>(event->getUserData());
    if (!payload || payload->getType() == qe::Value::Type::NONE) return;
    const qe::ValueMap* fields = qe::payloadMap(event);
    bool completed = false;
    // No map, no key or a value that is not a boolean all count as skipped; the type is tested
    // before asBool, so a text "true" pays nothing.
    if (fields) {
        auto it = fields->find(kIsCompletedKey);
        completed = it != fields->end() && it->second.getType() == qe::Value::Type::BOOLEAN && it->second.asBool();
    }
    if (completed) {
        // No token here: the effect adds these gems straight to the player's count.
        EffectGiftRewarded::show(kVideoGems);
        GameEventLogs::getInstance()->finishedWatchRewardedVideo();
    } else {
        GameEventLogs::getInstance()->skippedWatchRewardedVideo();
    }
}

// The pointer stays valid for the shop's life, since cellData is filled in init and this class
// does not change it afterwards.
const IAPCellData* BuyGemsShop::offerFor(const std::string& productId) const {
    auto it = std::find_if(cellData.begin(), cellData.end(),
                           [&](const IAPCellData& offer) { return offer.productId == productId; });
    return it == cellData.end() ? nullptr : &*it;
}

// --- The list ----------------------------------------------------------------------------------

ssize_t BuyGemsShop::numberOfCellsInTableView(qe::TableView*) { return static_cast<ssize_t>(cellData.size()); }

qe::Size BuyGemsShop::cellSizeForTable(qe::TableView*) {
    return qe::Size(px(TableViewPriceCell::kWidthPx), px(TableViewPriceCell::kHeightPx));
}

qe::Size BuyGemsShop::tableCellSizeForIndex(qe::TableView* table, ssize_t idx) {
    qe::Size size = cellSizeForTable(table);
    if (idx == 0) size.height += px(kFirstRowExtraPx);
    return size;
}

qe::TableViewCell* BuyGemsShop::tableCellAtIndex(qe::TableView* table, ssize_t idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= cellData.size()) return nullptr;
    const IAPCellData& offer = cellData[static_cast<size_t>(idx)];
    // dequeueCell may have no row to reuse; the cast then gives null, as it does for a row of
    // another type, and a new one is made.
    auto* cell = dynamic_cast<TableViewPriceCell*>(table->dequeueCell());
    if (!cell) {
        cell = TableViewPriceCell::create(offer);
        if (!cell) return nullptr;
        cell->setIdx(idx);
    }
    // Done for new and reused rows alike, since a reused row still holds the offer it showed
    // before.
    cell->loadDataToUI(offer);
    return cell;
}

qe::Sprite* BuyGemsShop::getCellIconSprite(qe::TableViewCell* cell) {
    auto* priced = dynamic_cast<TableViewPriceCell*>(cell);
    return priced ? priced->getIcon() : nullptr;
}

void BuyGemsShop::tableCellHighlight(qe::TableView*, qe::TableViewCell* cell) {
    auto* row = dynamic_cast<TableViewPriceCell*>(cell);
    if (!row || row->getIdx() != 0 || !row->getIcon()) return;
    if (Native::ApplovinAds::getInstance()->isRewardedVideoReady() || row->getData().price != 0.f)
        row->getIcon()->setColor(qe::Color3B::GRAY);
}

void BuyGemsShop::tableCellUnhighlight(qe::TableView*, qe::TableViewCell* cell) {
    auto* row = dynamic_cast<TableViewPriceCell*>(cell);
    if (!row || row->getIdx() != 0 || !row->getIcon()) return;
    if (Native::ApplovinAds::getInstance()->isRewardedVideoReady() || row->getData().price != 0.f)
        row->getIcon()->setColor(qe::Color3B::WHITE);
}

void BuyGemsShop::tableCellTouched(qe::TableView*, qe::TableViewCell* cell) {
    auto* row = dynamic_cast<TableViewPriceCell*>(cell);
    // Paid rows end here: a touch on the row itself starts nothing for them. So does a cell of
    // another type, since isFreeOffer answers false for null.
    if (!isFreeOffer(row)) return;
    if (!Native::ApplovinAds::getInstance()->isRewardedVideoReady()) return;
    watchVideo(row);
}

void BuyGemsShop::watchVideo(TableViewPriceCell* cell) {
    if (WatchVideoConfirmPopUp* question = WatchVideoConfirmPopUp::show(kVideoGems)) {
        // The question can outlast the shop's stay on stage, so the callback holds a counted
        // reference and the shop lives until the callback is gone.
        qe::RefPtr<BuyGemsShop> shop(this);
        question->confirmCallback = [shop] {
            if (!AdsRemoteConfig::getInstance()->isAdsEnabled()) return;
            GameEventLogs::getInstance()->beginWatchRewardedVideo();
            Native::ApplovinAds* ads = Native::ApplovinAds::getInstance();
            ads->showRewardedVideoAd();
            ads->setRewardedVideoReady(false);
            // Set before the dispatch, which sends this flag: the rows go to not ready at once
            // instead of waiting for the next update.
            shop->videoReady = false;
            shop->dispatchAdStatusChanged();
        };
    }
    qe::Sprite* icon = cell->getIcon();
    if (!icon) return;
    icon->setColor(qe::Color3B::WHITE);
    // A press takes 0.1 + 0.15 = 0.25 s, so a step of 10 s carries a running one to its end at
    // scale 1 before it is stopped. Stopped halfway, it would leave the icon enlarged and the new
    // press would start from that size.
    qe::Action* running = icon->getActionByTag(kIconPressTag);
    if (running && !running->isDone()) running->step(10.f);
    if (running) icon->stopAction(running);
    qe::Action* press = qe::Sequence::create(qe::ScaleTo::create(kIconPressSeconds, kIconPressScale),
                                             qe::ScaleTo::create(kIconReleaseSeconds, 1.f), nullptr);
    press->setTag(kIconPressTag);
    icon->runAction(press);
}
