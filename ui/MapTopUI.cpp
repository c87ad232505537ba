/*
 * Runs the bar across the top of the world map: the gem count, the timed gift, and buttons for
 * shops, a rewarded video and outside pages. init creates the parts, lays them out from left to
 * right and then hooks up resizing, the gift countdown and the watched-video event. While the bar
 * lives, update checks each frame whether a video is ready, and a timer counts down to the next
 * gift. giftReady, set through showGift, decides what a touch on the gift does. The row is laid
 * out unscaled, and one too wide for the screen shrinks the bar as a whole.
 */
#include "ui/MapTopUI.h"

#include "app/GameConfigure.h"
#include "app/GameConstants.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Device.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "platform/AdsRemoteConfig.h"
#include "platform/CrossPromoDataMgr.h"
#include "platform/GameEventLogs.h"
#include "platform/Native.h"
#include "toolkit/LayoutHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/NotificationPopup.h"
#include "toolkit/SoundManager.h"
#include "toolkit/TimerHelper.h"
#include "toolkit/UiMetrics.h"
#include "toolkit/UserDiamondLabel.h"
#include "ui/BuyGemsShop.h"
#include "ui/EffectGiftRewarded.h"
#include "ui/NumberLabel.h"
#include "ui/UpgradeShop.h"
#include "ui/WatchVideoConfirmPopUp.h"

#include <cmath>
#include <string>

namespace {

const char* const kGemPanelFrame = "images/select_world/ui_top_gem_bg_1.png";
const char* const kGemIconFrame = "images/select_world/ui_top_gem_bg_2.png";
const char* const kCollectFrame = "images/select_world/text_gift_collect.png";
const char* const kShopCaptionFrame = "images/select_world/text_shop.png";
const char* const kFreeCaptionFrame = "images/select_world/text_free.png";
const char* const kRateCaptionFrame = "images/select_world/text_rate.png";
const char* const kMoreGamesCaptionFrame = "images/select_world/text_moregame.png";
const char* const kPageCaptionFrame = "images/select_world/text_fb_page.png";
const char* const kAddFrame = "images/select_world/btn/btn_add.png";
const char* const kGiftFrame = "images/select_world/btn/btn_gift.png";
const char* const kShopFrame = "images/select_world/btn/btn_shop.png";
const char* const kWatchVideoFrame = "images/select_world/btn/btn_watchvideo.png";
const char* const kRateFrame = "images/select_world/btn/btn_rate.png";
const char* const kMoreGamesFrame = "images/select_world/btn/btn_moregame.png";
const char* const kPageFrame = "images/select_world/btn/btn_facebook.png";
const char* const kTimerFont = "images/font_number_4.fnt";
const char* const kTimerPage = "images/font_number_4.png";
const char* const kGemFont = "images/font_number_5.fnt";
const char* const kGemPage = "images/font_number_5.png";
const char* const kAmountFont = "images/font_number_1.fnt";
const char* const kAmountPage = "images/font_number_1.png";
const char* const kGiftTimerKey = "MapTopUI::scheduleTimer";

constexpr uint8_t kShadeOpacity = 155;
constexpr float kBarDropPx = 5.f;
constexpr float kRowEndPx = 5.f;  // kept free right of the last button
// The gem panel's nine-slice middle: x, y from the top-left, width, height.
constexpr float kGemCapX = 47.f, kGemCapY = 17.f, kGemCapW = 49.f, kGemCapH = 20.f;
constexpr float kGemPanelLeftPx = 15.f;
constexpr float kAddGemsScale = 0.85f;
constexpr float kAddOverlapPx = 15.f;
constexpr float kAddDropPx = 2.f;
constexpr float kGiftGapPx = 50.f;
constexpr float kGiftRaisePx = 3.f;
constexpr float kButtonGapPx = 15.f;
constexpr float kCaptionRightPx = 2.f;
constexpr float kCaptionDropPx = 0.5f;
constexpr float kShopCaptionYPx = 14.f;
constexpr float kTimerAbovePx = 15.f;
constexpr float kAmountRightPx = 15.f;
constexpr float kAmountAbovePx = 20.f;
constexpr float kGemLabelInsetPx = 15.f;
constexpr float kGemLabelAbovePx = 43.f;
constexpr float kGemLabelRoomPx = 60.f;
constexpr float kTimerScale = 0.8f;
constexpr float kGemLabelScale = 0.9f;
constexpr float kAmountScale = 0.75f;

// The shop caption: three quick pulses, settle, rest.
constexpr unsigned kPulseCount = 3;
// Three pulses of 0.3 s, 0.1 s to settle and 2 s of rest make a cycle of 3 s.
constexpr float kPulseSeconds = 0.15f, kPulseUp = 1.05f, kPulseDown = 0.95f;
constexpr float kSettleSeconds = 0.1f, kRestSeconds = 2.f;
// The free caption: a wobble, then rest.
constexpr float kWobbleDegrees = 15.f, kWobbleSeconds = 0.15f, kWobbleBackSeconds = 0.1f;
// The collect caption's glow breathes while the gift is ready.
constexpr float kGlowSeconds = 0.6f, kGlowScale = 1.12f;
// layOut starts the glow at the low value, so the first swell begins without a jump.
constexpr uint8_t kGlowLow = 40, kGlowHigh = 150;

float px(float pixels) { return UiMetrics::px(pixels); }

// A top-bar button: grey while pressed (its press effect) and while disabled.
MenuItemSpriteFrame* createButton(const char* frame, const qe::MenuItem::Callback& callback) {
    MenuItemSpriteFrame* button = MenuItemSpriteFrame::create(frame, callback);
    if (button && button->getDisabledImage()) button->getDisabledImage()->setColor(qe::Color3B::GRAY);
    return button;
}

// Puts `button` right of `previous` with the gap between their boxes, on its line.
void placeAfter(qe::Node* button, const qe::Node* previous, float gap, float raise) {
    // Works on bounding boxes, so scale counts, and expects a button anchored at its centre. A
    // previous box ending at 200, a button 80 wide and a gap of 15 give a centre of 255, so the
    // button starts at 215.
    const qe::Rect box = previous->getBoundingBox();
    button->setPosition(box.getMaxX() + button->getBoundingBox().size.width * 0.5f + gap, box.getMidY() + raise);
}

// The pulse repeats inside the outer sequence, so settling and resting follow the third pulse and
// not each one.
qe::ActionInterval* shopPulse() {
    auto* pulse = qe::Sequence::create(qe::ScaleTo::create(kPulseSeconds, kPulseUp),
                                       qe::ScaleTo::create(kPulseSeconds, kPulseDown), nullptr);
    return qe::RepeatForever::create(qe::Sequence::create(qe::Repeat::create(pulse, kPulseCount),
                                                          qe::ScaleTo::create(kSettleSeconds, 1.f),
                                                          qe::DelayTime::create(kRestSeconds), nullptr));
}

// The ease covers the whole 0.4 s wobble rather than each turn, so the first swing races and the
// return to 0 is slow. The rest stays outside the ease and keeps its 2 s.
qe::ActionInterval* freeWobble() {
    auto* wobble = qe::Sequence::create(qe::RotateTo::create(kWobbleSeconds, kWobbleDegrees),
                                        qe::RotateTo::create(kWobbleSeconds, -kWobbleDegrees),
                                        qe::RotateTo::create(kWobbleBackSeconds, 0.f), nullptr);
    return qe::RepeatForever::create(
        qe::Sequence::create(qe::EaseExponentialOut::create(wobble), qe::DelayTime::create(kRestSeconds), nullptr));
}

// Opacity and scale change together, 0.6 s up and 0.6 s down. The ebb ends at the values the swell
// began with, so the loop shows no seam.
qe::ActionInterval* glowBreath() {
    auto* swell = qe::Spawn::create(qe::FadeTo::create(kGlowSeconds, kGlowHigh), qe::ScaleTo::create(kGlowSeconds, kGlowScale),
                                    nullptr);
    auto* ebb = qe::Spawn::create(qe::FadeTo::create(kGlowSeconds, kGlowLow), qe::ScaleTo::create(kGlowSeconds, 1.f), nullptr);
    return qe::RepeatForever::create(qe::Sequence::create(swell, ebb, nullptr));
}

} // namespace

MapTopUI* MapTopUI::create() {
    auto* bar = new MapTopUI();
    return qe::createWith(bar, bar->init());
}

// Adds a new bar to the scene, or to the running one when given null. Without a scene, or when
// create fails, nothing is added and nothing is reported.
void MapTopUI::show(qe::Scene* scene) {
    qe::Director* director = qe::Director::getInstance();
    if (!scene) scene = director->getRunningScene();
    if (!scene) return;
    MapTopUI* bar = create();
    if (!bar) return;
    bar->placeOnWindow();
    scene->addChild(bar, kShowZOrder);
}

void MapTopUI::placeOnWindow() {
    qe::Director* director = qe::Director::getInstance();
    const qe::Rect safe = director->getSafeAreaRect();
    // The box height includes the scale, so fitToWidth has to come first. A safe top of 640, a bar
    // 100 high and a drop of 5 put the centre at 585.
    setPosition(director->getWinSize().width * 0.5f, safe.getMaxY() - getBoundingBox().size.height * 0.5f - px(kBarDropPx));
}

void MapTopUI::layOutForWindow() {
    // Undoes an earlier fit first. fitToWidth only shrinks, so a bar left at scale 0.8 and widened
    // to 1250 would keep both after the window grew to 1400. The buttons keep their places, as
    // their row does not depend on the window's width.
    setScale(1.f);
    setContentSize(qe::Size(qe::Director::getInstance()->getSafeAreaRect().size.width, shopButton->getContentSize().height));
    barShade->setContentSize(getContentSize());
    fitToWidth();
    placeOnWindow();
}

bool MapTopUI::init() {
    if (!Node::init()) return false;
    setName(NODE_SELECT_WORLD_TOP_UI);
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    if (!createElements()) return false;
    swallowTouchesOnBar();
    // Needs the parts from createElements and runs once: a second call would start the endless
    // caption actions again. That is why layOutForWindow does not call it.
    layOut();
    qe::Director::onResized(this, [this] { layOutForWindow(); });
    checkGiftDuration();
    auto* finished = qe::EventListenerCustom::create(kWatchFinishEvent, [this](qe::EventCustom* event) {
        // The listener goes with the bar, so the bar outlives every call.
        onEventCustomFired(event);
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(finished, this);
    scheduleUpdate();
    return true;
}

// Makes the parts first, checks them together, then sets them up and nests them. One part that
// comes back null therefore fails the whole bar before anything is added to it.
bool MapTopUI::createElements() {
    gemPanel = qe::Scale9Sprite::createWithSpriteFrameName(kGemPanelFrame,
                                                           qe::Rect(px(kGemCapX), px(kGemCapY), px(kGemCapW), px(kGemCapH)));
    gemIcon = qe::Sprite::createWithSpriteFrameName(kGemIconFrame);
    collectCaption = qe::Sprite::createWithSpriteFrameName(kCollectFrame);
    collectGlow = qe::Sprite::createWithSpriteFrameName(kCollectFrame);
    shopCaption = qe::Sprite::createWithSpriteFrameName(kShopCaptionFrame);
    freeCaption = qe::Sprite::createWithSpriteFrameName(kFreeCaptionFrame);
    rateCaption = qe::Sprite::createWithSpriteFrameName(kRateCaptionFrame);
    moreGamesCaption = qe::Sprite::createWithSpriteFrameName(kMoreGamesCaptionFrame);
    pageCaption = qe::Sprite::createWithSpriteFrameName(kPageCaptionFrame);
    giftTimerLabel = NumberLabel::create(kTimerFont, kTimerPage, "", qe::TextHAlignment::CENTER);
    gemLabel = UserDiamondLabel::createWithBMFont(kGemFont, std::to_string(UserData::getInstance()->getPlayerDiamonds()),
                                                  qe::TextHAlignment::RIGHT, 0.f, UiMetrics::imageOffsetOf(kGemPage));
    giftAmountLabel = NumberLabel::create(kAmountFont, kAmountPage, "x" + std::to_string(kGiftGems),
                                          qe::TextHAlignment::CENTER);
    addGemsButton = createButton(kAddFrame, [this](qe::Ref* sender) { onBtnAddDiamondTouched(sender); });
    giftButton = createButton(kGiftFrame, [this](qe::Ref* sender) { onBtnCollectTouched(sender); });
    shopButton = createButton(kShopFrame, [this](qe::Ref* sender) { onBtnShopTouched(sender); });
    watchVideoButton = createButton(kWatchVideoFrame, [this](qe::Ref* sender) { onBtnWatchVideoTouched(sender); });
    rateButton = createButton(kRateFrame, [this](qe::Ref* sender) { onBtnRateTouched(sender); });
    moreGamesButton = createButton(kMoreGamesFrame, [this](qe::Ref* sender) { onBtnMoreGameTouched(sender); });
    pageButton = createButton(kPageFrame, [this](qe::Ref* sender) { onBtnFacebookPageTouched(sender); });
    // The code below uses these without further checks, so a new part belongs in this list too.
    for (qe::Node* part : std::initializer_list<qe::Node*>{
             gemPanel, gemIcon, collectCaption, collectGlow, shopCaption, freeCaption, rateCaption, moreGamesCaption,
             pageCaption, giftTimerLabel, gemLabel, giftAmountLabel, addGemsButton, giftButton, shopButton,
             watchVideoButton, rateButton, moreGamesButton, pageButton})
        if (!part) return false;

    giftTimerLabel->setAlignment(qe::TextHAlignment::CENTER, qe::TextVAlignment::CENTER);
    giftTimerLabel->setScale(kTimerScale);
    gemLabel->setAlignment(qe::TextHAlignment::RIGHT, qe::TextVAlignment::CENTER);
    gemLabel->setAnchorPoint(qe::Vec2(1.f, 0.5f));
    gemLabel->setScale(kGemLabelScale);
    // A changed count can be wider, so each change fits the label into the panel again.
    gemLabel->setOnChangedStringCallBack([this](qe::Node*) { fitGemLabel(); });
    gemLabel->registerUserDataChangedDiamond();
    giftAmountLabel->setAlignment(qe::TextHAlignment::CENTER, qe::TextVAlignment::CENTER);
    giftAmountLabel->setScale(kAmountScale);
    addGemsButton->setScale(kAddGemsScale);

    const qe::Size bar(qe::Director::getInstance()->getSafeAreaRect().size.width, shopButton->getContentSize().height);
    setContentSize(bar);
    barShade = qe::LayerColor::create(qe::Color4B(0, 0, 0, kShadeOpacity), bar.width, bar.height);
    addChild(barShade);
    addChild(gemPanel);
    addChild(gemIcon);
    addChild(gemLabel);

    // Captions are children of their buttons, so they move along when layOut places the row.
    collectCaption->addChild(collectGlow);
    collectCaption->addChild(giftAmountLabel);
    giftButton->addChild(collectCaption);
    giftButton->addChild(giftTimerLabel);
    shopButton->addChild(shopCaption);
    watchVideoButton->addChild(freeCaption);
    rateButton->addChild(rateCaption);
    moreGamesButton->addChild(moreGamesCaption);
    pageButton->addChild(pageCaption);

    menu = qe::Menu::create(addGemsButton, giftButton, shopButton, watchVideoButton, rateButton, moreGamesButton,
                            pageButton, nullptr);
    // At 0, 0 the buttons' coordinates match the bar's own, which layOut relies on when it places
    // them beside the gem panel.
    menu->setPosition(0.f, 0.f);
    addChild(menu);
    return true;
}

// Claims touches inside the bar, so that they do not also reach the map beneath it.
void MapTopUI::swallowTouchesOnBar() {
    auto* listener = qe::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](qe::Touch* touch, qe::Event*) {
        // The bounding box is in the parent's coordinates, so the touch is converted to those and
        // not to the bar's own.
        const qe::Vec2 at = getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        return getBoundingBox().containsPoint(at);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MapTopUI::layOut() {
    const qe::Size bar = getContentSize();
    // A height to start from, as the gem panel hangs from this button's top edge. The row loop
    // later moves the button onto the gift button's line.
    shopButton->setPositionY(bar.height * 0.5f);

    gemPanel->setAnchorPoint(qe::Vec2(0.f, 0.5f));
    gemPanel->setPosition(px(kGemPanelLeftPx), shopButton->getBoundingBox().getMaxY() -
                                                   gemPanel->getBoundingBox().size.height * 0.5f);
    const qe::Rect panel = gemPanel->getBoundingBox();
    gemIcon->setPosition(panel.getMinX() + gemIcon->getBoundingBox().size.width * 0.5f, panel.getMidY());
    addGemsButton->setPosition(panel.getMaxX() + addGemsButton->getBoundingBox().size.width * 0.5f - px(kAddOverlapPx),
                               panel.getMidY() - px(kAddDropPx));

    // The add button lies 2 px below the panel's middle and the gift 3 px above that, so the
    // gift's line is 1 px above the middle. The five buttons after it take over that line.
    placeAfter(giftButton, addGemsButton, px(kGiftGapPx), px(kGiftRaisePx));
    qe::Node* previous = giftButton;
    for (qe::Node* button : std::initializer_list<qe::Node*>{shopButton, watchVideoButton, rateButton, moreGamesButton,
                                                             pageButton}) {
        placeAfter(button, previous, px(kButtonGapPx), 0.f);
        previous = button;
    }

    const std::pair<qe::Node*, qe::Sprite*> captioned[] = {
        {watchVideoButton, freeCaption}, {rateButton, rateCaption}, {moreGamesButton, moreGamesCaption},
        {pageButton, pageCaption}};
    // Positions here are inside the button. Each caption is centred 2 px right of the middle, with
    // its lower edge half a pixel under the button's.
    for (const auto& [button, caption] : captioned)
        caption->setPosition(button->getContentSize().width * 0.5f + px(kCaptionRightPx),
                             caption->getContentSize().height * 0.5f - px(kCaptionDropPx));
    shopCaption->setPosition(shopButton->getContentSize().width * 0.5f + px(kCaptionRightPx), px(kShopCaptionYPx));
    shopCaption->runAction(shopPulse());

    const qe::Size gift = giftButton->getContentSize();
    collectCaption->setPosition(gift.width * 0.5f, collectCaption->getContentSize().height * 0.5f);
    const qe::Size caption = collectCaption->getContentSize();
    collectGlow->setPosition(caption.width * 0.5f, caption.height * 0.5f);
    collectGlow->setOpacity(kGlowLow);
    collectGlow->runAction(glowBreath());
    giftTimerLabel->setPosition(gift.width * 0.5f, px(kTimerAbovePx) + giftTimerLabel->getContentSize().height * 0.5f);
    giftAmountLabel->setPosition(px(kAmountRightPx) + gift.width * 0.5f,
                                 px(kAmountAbovePx) + collectGlow->getContentSize().height * 0.5f);

    const qe::Rect panelBox = gemPanel->getBoundingBox();
    // The label is anchored at its right end, so a longer number grows left towards the icon.
    gemLabel->setPosition(panelBox.getMaxX() - px(kGemLabelInsetPx), panelBox.getMinY() + px(kGemLabelAbovePx));
    fitGemLabel();
    fitToWidth();
}

// For a width of 1000 and a row that needs 1250 the scale is 0.8. The size is set to 1250, so the
// bar still covers 1250 * 0.8 = 1000 on screen. A row that fits changes nothing.
void MapTopUI::fitToWidth() {
    // The row is laid out for screens at least 3:2 wide; on a narrower one
    // the whole bar shrinks until its last button is on screen, while it
    // still spans the width.
    const float width = getContentSize().width;
    const float needed = pageButton->getBoundingBox().getMaxX() + px(kRowEndPx);
    if (needed <= width || needed <= 0.f) return;
    const float scale = width / needed;
    setContentSize(qe::Size(needed, getContentSize().height));
    barShade->setContentSize(getContentSize());
    setScale(scale);
}

void MapTopUI::fitGemLabel() {
    LayoutHelper::shrinkUntilStartsAt(gemLabel, gemIcon->getBoundingBox().getMinX() + px(kGemLabelRoomPx));
}

// getGiftDuration yields a moment, not a length, so the current time is taken from it. Rounding up
// makes 0.2 s count as 1, and 0 is returned only when the moment has come or passed.
int MapTopUI::secondsUntilGift() {
    const double left = UserData::getInstance()->getGiftDuration() - TimerHelper::getTimeInSecond();
    // The store keeps the moment at most one period ahead, so this fits an int.
    return left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
}

// Switches between the two faces of the gift button: the caption with its glow and amount, or the
// countdown. The button is enabled only for the first.
void MapTopUI::showGift(bool ready) {
    giftReady = ready;
    giftButton->setEnabled(ready);
    giftTimerLabel->setVisible(!ready);
    collectCaption->setVisible(ready);
    collectGlow->setVisible(ready);
    giftAmountLabel->setVisible(ready);
}

// Shows the gift's present state and, while time is left, makes sure the countdown runs. The
// isScheduled test keeps a repeated call from scheduling it again.
void MapTopUI::checkGiftDuration() {
    const int left = secondsUntilGift();
    if (left == 0) {
        showGift(true);
        return;
    }
    giftTimerLabel->setString(TimerHelper::formatTimeToSecondAndMinuteAndHour(left));
    showGift(false);
    if (!isScheduled(kGiftTimerKey))
        schedule([this](float delta) { scheduleTimer(delta); }, kGiftTimerSeconds, kGiftTimerKey);
}

// One tick of the countdown. The time left is read from the clock and not counted down, so late or
// missed ticks cause no drift. At 0 the timer removes itself; collecting the gift starts it again
// through checkGiftDuration.
void MapTopUI::scheduleTimer(float) {
    const int left = secondsUntilGift();
    if (left == 0) {
        unschedule(kGiftTimerKey);
        showGift(true);
        return;
    }
    giftTimerLabel->setString(TimerHelper::formatTimeToSecondAndMinuteAndHour(left));
    showGift(false);
}

void MapTopUI::update(float) {
    watchVideoButton->setEnabled(Native::ApplovinAds::getInstance()->isRewardedVideoReady());
    checkFreeTextAction();
}

// The tag tells whether the wobble already runs. Without that test each frame with a ready video
// would start another one.
void MapTopUI::checkFreeTextAction() {
    const bool ready = Native::ApplovinAds::getInstance()->isRewardedVideoReady();
    qe::Action* wobble = freeCaption->getActionByTag(kFreeWobbleTag);
    if (ready && !wobble) {
        qe::ActionInterval* action = freeWobble();
        action->setTag(kFreeWobbleTag);
        freeCaption->runAction(action);
    } else if (!ready && wobble) {
        freeCaption->stopAction(wobble);
        // Stopping midway can leave the caption tilted, by up to 15 degrees.
        freeCaption->setRotation(0.f);
    }
}

void MapTopUI::onBtnAddDiamondTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    const qe::Platform platform = qe::Device::getPlatform();
    const bool apple = platform == qe::Platform::iPhone || platform == qe::Platform::iPad;
    // Only iPhone and iPad are held back while offline; other platforms open the shop directly.
    if (apple && !Native::Device::isOnline()) {
        NotificationPopup::show(kOfflineMessage, "");
        return;
    }
    BuyGemsShop::show(qe::Director::getInstance()->getRunningScene());
}

void MapTopUI::onBtnCollectTouched(qe::Ref*) {
    if (giftReady) {
        EffectGiftRewarded::show(kGiftGems);
        // The new moment is stored before the two calls at the end read it; in the other order
        // they would still find 0 s left and offer the gift again. scheduleTimer refreshes the
        // countdown text at once, and checkGiftDuration restarts the timer.
        UserData::getInstance()->setNext12HourForGiftDuration();
        giftReady = false;
    } else {
        NotificationPopup::show(kWaitMessage, "");
    }
    collectGlow->setVisible(false);
    scheduleTimer(0.f);
    checkGiftDuration();
}

void MapTopUI::onBtnShopTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    UpgradeShop* shop = UpgradeShop::show(nullptr);
    if (!shop) return;
    menu->setEnabled(false);
    // The callback holds its own reference to the menu, so the menu still exists if the bar is
    // gone when the shop closes. Capturing this would not ensure that.
    qe::RefPtr<qe::Menu> barMenu(menu);
    shop->setOnExitCallback([barMenu] { barMenu->setEnabled(true); });
}

void MapTopUI::onBtnWatchVideoTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    WatchVideoConfirmPopUp* question = WatchVideoConfirmPopUp::show(static_cast<int>(kVideoGems));
    if (!question) return;
    // Captures nothing, so the answer may come after the bar is gone. With ads switched off a
    // confirmed question does nothing.
    question->confirmCallback = [] {
        if (!AdsRemoteConfig::getInstance()->isAdsEnabled()) return;
        GameEventLogs::getInstance()->beginWatchRewardedVideo();
        Native::ApplovinAds* ads = Native::ApplovinAds::getInstance();
        ads->showRewardedVideoAd();
        ads->setRewardedVideoReady(false);
    };
}

// Handles the watched-video event that init subscribed to. The early return keeps one video from
// being paid twice, by the open shop and by the bar. Without a running scene it is paid here.
void MapTopUI::onEventCustomFired(qe::EventCustom* event) {
    // While the gem shop is open over the map it credits the video itself.
    if (qe::Scene* scene = qe::Director::getInstance()->getRunningScene())
        if (scene->getChildByName(BuyGemsShop::kName)) return;
    BuyGemsShop::payWatchedVideo(event);
}

void MapTopUI::onBtnRateTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    // Logged first, because rating may take the player out of the app.
    GameEventLogs::getInstance()->touchRateAppButtonAtSelectWorld();
    Native::rateApp();
}

void MapTopUI::onBtnMoreGameTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    CrossPromoDataMgr::openPanel();
}

void MapTopUI::onBtnFacebookPageTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    // As with rating, the log entry comes before the page opens.
    GameEventLogs::getInstance()->openFacebookPage();
    qe::Device::openURL(GameConfigure::getInstance()->getSocialPageUrl());
}
