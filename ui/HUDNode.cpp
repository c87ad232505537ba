/*
 * Keeps labels, icons and buttons in step with three inputs: named events that carry a number,
 * batches of touches, and calls from the game layer and the hero. Creation reads the level state
 * first, because the labels are built from it, then makes, adds and places the elements and
 * registers the listeners. Each touch batch works from a map of the fingers that are down; the
 * button states derived from it are compared with earlier states or with the held flags, and the
 * differences become calls to the game layer. A new coin count may widen its panel, which lays out
 * the whole row again.
 */
#include "ui/HUDNode.h"

#include "actors/TouchSprite.h"
#include "app/GameConstants.h"
#include "data/ControlButtonLayout.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventPayload.h"
#include "engine/event/Touch.h"
#include "engine/platform/Device.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"
#include "toolkit/SoundManager.h"
#include "toolkit/TimerHelper.h"
#include "ui/BoostItemUINode.h"
#include "ui/NumberLabel.h"
#include "ui/PauseNode.h"
#include "ui/StatusRow.h"

#include <cstdio>

namespace {

// Distances in device pixels (divided by the content scale factor).
constexpr float kPausePopUpRisePx = 50.f;
// Far above the HUD's own children, which use the z-orders 1 and 2.
constexpr int kPausePopUpZ = 99999;
constexpr float kBulletLabelInsetPx = 8.f;
constexpr float kLifeLabelInsetPx = 5.f;
constexpr float kCountLabelDropPx = 9.f;
// The coin panel's nine-slice middle.
constexpr float kPanelCapXPx = 37.f;
constexpr float kPanelCapYPx = 13.f;
constexpr float kPanelCapWidthPx = 39.f;
constexpr float kPanelCapHeightPx = 16.f;

constexpr float kTabletScale = 0.8f;
constexpr float kPulseScale = 1.25f;
// The time of one half: growing and shrinking back take 0.2 s together.
constexpr float kPulseSeconds = 0.1f;
// Longer than any pulse: stepping by it finishes one at once.
constexpr float kFinishPulseSeconds = 10.f;
constexpr float kMillisPerSecond = 1000.f;

const char* const kCountFont = "images/font_number_1.fnt";
const char* const kCountFontPage = "images/font_number_1.png";
const char* const kClockFont = "images/font_number_11.fnt";
const char* const kClockFontPage = "images/font_number_11.png";

// With a content scale factor of 2, a distance of 8 pixels becomes 4 layout units.
float px(float pixels) { return pixels / qe::Director::getInstance()->getContentScaleFactor(); }

std::string countText(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "x%d", value);
    return text;
}

std::string coinText(int coins, int total) {
    // Large enough for any pair: two 32-bit numbers of up to 11 characters, the slash and the end
    // mark take 24 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", coins, total);
    return text;
}

// The cast drops the fraction, so 59.9 seconds are shown as 59.
std::string clockText(float seconds) { return TimerHelper::formatTimeToSecondAndMinuteAndHour(static_cast<int>(seconds)); }

bool isTablet() { return qe::Device::getPlatform() == qe::Platform::iPad; }

float layoutScale() { return isTablet() ? kTabletScale : 1.f; }

} // namespace

HUDNode* HUDNode::create(GameLayer* layer) {
    auto* hud = new HUDNode();
    return qe::createWith(hud, hud->initWithLayer(layer));
}

// The map holds one reference to each finger still down; they are given back here for touches
// whose end never reached the HUD.
HUDNode::~HUDNode() {
    for (auto& entry : activeTouches) entry.second->release();
    activeTouches.clear();
}

bool HUDNode::initWithLayer(GameLayer* layer) {
    if (!Node::init()) return false;
    gameLayer = layer;
    setContentSize(qe::Director::getInstance()->getWinSize());
    // Fading or tinting the HUD as a whole reaches its children through these two settings.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Must come before createElements(), which writes totalCoins and timeLeft into the labels.
    initLevelData();
    if (!createElements()) return false;
    addElements();
    updateLayout();
    registerEvents();
    // The order must match the Button enum, because getButton() uses its values as indexes.
    buttons = {pauseButton, leftButton, rightButton, fireButton, jumpButton};
    // The size is renewed before the layout, since the status row is placed within the content
    // size.
    qe::Director::onResized(this, [this] {
        setContentSize(qe::Director::getInstance()->getWinSize());
        updateLayout();
    });
    return true;
}

void HUDNode::initLevelData() {
    LevelData* level = LevelData::getInstance();
    // Kept here because the coin events carry just the current count, while the label also needs
    // the total.
    totalCoins = level->totalCoins;
    timeLeft = static_cast<float>(level->timeRemaining);
}

bool HUDNode::createElements() {
    LevelData* level = LevelData::getInstance();
    heartIcon = qe::Sprite::createWithSpriteFrameName("images/top_ui_icon_heart.png");
    coinPanel = qe::Scale9Sprite::createWithSpriteFrameName(
        "images/top_ui_coin_bg.png", qe::Rect(px(kPanelCapXPx), px(kPanelCapYPx), px(kPanelCapWidthPx), px(kPanelCapHeightPx)));
    coinIcon = qe::Sprite::createWithSpriteFrameName("images/top_ui_icon_coin.png");
    bulletIcon = qe::Sprite::createWithSpriteFrameName("images/top_ui_icon_bullet.png");
    auto button = [](const char* frame) { return TouchSprite::create(frame, frame); };
    pauseButton = button("images/btn/btn_pause.png");
    leftButton = button("images/btn/btn_move_left.png");
    rightButton = button("images/btn/btn_move_right.png");
    fireButton = button("images/btn/btn_throw_active.png");
    jumpButton = button("images/btn/btn_jump.png");
    shieldIndicator = BoostItemUINode::create(BoostItemUINode::SHIELD);
    magnetIndicator = BoostItemUINode::create(BoostItemUINode::MAGNET);
    speedIndicator = BoostItemUINode::create(BoostItemUINode::SPEED);
    jumpIndicator = BoostItemUINode::create(BoostItemUINode::JUMP);
    lifeLabel = NumberLabel::create(kCountFont, kCountFontPage, countText(level->lives), qe::TextHAlignment::LEFT);
    coinLabel = NumberLabel::create(kCountFont, kCountFontPage, coinText(0, totalCoins), qe::TextHAlignment::RIGHT);
    timeLabel = NumberLabel::create(kClockFont, kClockFontPage, clockText(timeLeft), qe::TextHAlignment::CENTER);
    bulletLabel = NumberLabel::create(kCountFont, kCountFontPage, countText(level->bullets), qe::TextHAlignment::RIGHT);
    // One check covers all elements, so the code that adds and places them can use the pointers
    // without testing them.
    if (!heartIcon || !coinPanel || !coinIcon || !bulletIcon || !pauseButton || !leftButton || !rightButton ||
        !fireButton || !jumpButton || !shieldIndicator || !magnetIndicator || !speedIndicator || !jumpIndicator ||
        !lifeLabel || !coinLabel || !timeLabel || !bulletLabel)
        return false;
    // Anchored at the left middle, so the text keeps its place beside the heart and grows to the
    // right when "x9" becomes "x10".
    lifeLabel->setAnchorPoint(qe::Vec2(0.f, 0.5f));
    coinLabel->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    bulletLabel->setAnchorPoint(qe::Vec2(0.f, 0.5f));
    return true;
}

void HUDNode::addElements() {
    // Labels lie above the pictures because the counts overlap their icons.
    constexpr int kPictureZ = 1;
    constexpr int kLabelZ = 2;
    for (qe::Node* node : std::initializer_list<qe::Node*>{heartIcon, coinPanel, coinIcon, bulletIcon, pauseButton,
                                                          leftButton, rightButton, fireButton, jumpButton,
                                                          shieldIndicator, magnetIndicator, speedIndicator,
                                                          jumpIndicator})
        addChild(node, kPictureZ);
    for (qe::Node* label : std::initializer_list<qe::Node*>{lifeLabel, coinLabel, timeLabel, bulletLabel})
        addChild(label, kLabelZ);
}

// --- Layout ----------------------------------------------------------------------

void HUDNode::updateLayout() {
    const float scale = layoutScale();
    // The coin panel, its icon and its label are not in this list, so their scale is left alone
    // here. Scaling comes before placing, because the later steps work with the scaled sizes.
    for (qe::Node* node : std::initializer_list<qe::Node*>{pauseButton, shieldIndicator, magnetIndicator,
                                                          speedIndicator, jumpIndicator, bulletIcon, heartIcon,
                                                          timeLabel, bulletLabel, lifeLabel, leftButton, rightButton,
                                                          fireButton, jumpButton})
        node->setScale(scale);
    placeStatusRow();
    layoutLabelCoin();
    // Comes last so that the saved scales of the four control buttons replace the common scale set
    // above.
    updateControlLayoutWithSavedSetting();
}

void HUDNode::placeStatusRow() {
    StatusRow::Nodes row{pauseButton, {shieldIndicator, magnetIndicator, speedIndicator, jumpIndicator},
                         coinPanel, coinIcon, bulletIcon, heartIcon, timeLabel, bulletLabel, lifeLabel};
    const float scale = layoutScale();
    row.iconScale = scale;
    StatusRow::place(row, getContentSize());
    const qe::Rect bulletBox = StatusRow::restingBox(bulletIcon, scale);
    // The count begins 8 pixels inside the icon's right edge and 9 pixels below its middle, so
    // that it overlaps the picture.
    bulletLabel->setPosition(bulletBox.getMaxX() - px(kBulletLabelInsetPx), bulletBox.getMidY() - px(kCountLabelDropPx));
    const qe::Rect heartBox = StatusRow::restingBox(heartIcon, scale);
    lifeLabel->setPosition(heartBox.getMaxX() - px(kLifeLabelInsetPx), heartBox.getMidY() - px(kCountLabelDropPx));
}

// Measures with the widest text and then puts the shown one back: for 120 coins in the level it
// fits "120/120" even while "7/120" is displayed. The panel therefore need not grow as coins are
// collected. updateLayout() calls this method again after a widening, so the two take turns until
// fitCoinLabel() reports no further change.
void HUDNode::layoutLabelCoin() {
    const std::string shown = coinLabel->getString();
    coinLabel->setString(coinText(totalCoins, totalCoins));
    const bool widened = StatusRow::fitCoinLabel(coinLabel, coinIcon, coinPanel);
    coinLabel->setString(shown);
    // The wider panel moves the row; laid out again, the widest count fits.
    if (widened) updateLayout();
}

void HUDNode::updateControlLayoutWithSavedSetting() {
    ControlButtonLayout* layout = UserData::getInstance()->getControlButtonLayout();
    // Without a layout the control buttons keep the scale and position they have.
    if (!layout) return;
    qe::Director* director = qe::Director::getInstance();
    const qe::Rect visible(director->getVisibleOrigin(), director->getVisibleSize());
    // This is the order of the saved arrays, with jump before throw. It differs from the order of
    // the buttons member, so the two must not be swapped for each other.
    TouchSprite* controls[ControlButtonLayout::kButtonCount] = {leftButton, rightButton, jumpButton, fireButton};
    for (int i = 0; i < ControlButtonLayout::kButtonCount; ++i) {
        const size_t index = static_cast<size_t>(i);
        controls[i]->setOpacity(static_cast<uint8_t>(layout->opacities[index]));
        // The scale has to be set before the position, because the bounding box that is kept
        // inside the visible area depends on it.
        controls[i]->setScale(layout->scales[index]);
        // A layout saved on a larger window must not leave a button out of reach.
        controls[i]->setPosition(ControlButtonLayout::keepBoxInside(
            layout->positions[index], controls[i]->getBoundingBox().size, visible));
    }
}

// --- Events ------------------------------------------------------------------------

void HUDNode::registerEvents() {
    qe::EventDispatcher* dispatcher = getEventDispatcher();
    // One listener per name leads to the same handler, which tells the events apart by their name.
    // A new event needs an entry here and a branch there.
    for (const char* name : {LevelData::EVENT_UPDATE_PLAYER_COIN, LevelData::EVENT_UPDATE_PLAYER_BULLET,
                             LevelData::EVENT_UPDATE_PLAYER_LIFE, LevelData::EVENT_UPDATE_LEVEL_TIME,
                             UserData::EVENT_UPDATE_CONTROL_LAYOUT}) {
        auto* listener = qe::EventListenerCustom::create(name, [this](qe::EventCustom* e) { onEventCustomFired(e); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    }
    touchListener = qe::EventListenerTouchAllAtOnce::create();
    touchListener->onTouchesBegan = [this](const std::vector<qe::Touch*>& t, qe::Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesMoved = [this](const std::vector<qe::Touch*>& t, qe::Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<qe::Touch*>& t, qe::Event* e) { onTouchesEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
}

// Reports success through found, because 0 is a valid count and cannot also stand for a missing
// value. An event without a map, without the key or with a value that is not an integer leaves
// found false.
int HUDNode::valueOf(qe::EventCustom* event, bool& found) {
    found = false;
    const qe::ValueMap* payload = qe::payloadMap(event);
    if (!payload) return 0;
    auto it = payload->find(KEY_B2);
    if (it == payload->end() || it->second.getType() != qe::Value::Type::INTEGER) return 0;
    found = true;
    return it->second.asInt();
}

void HUDNode::onEventCustomFired(qe::EventCustom* event) {
    if (!event) return;
    const std::string& name = event->getEventName();
    // Handled before the payload is read, as this event needs no number and would otherwise be
    // dropped when it has none.
    if (name == UserData::EVENT_UPDATE_CONTROL_LAYOUT) {
        updateControlLayoutWithSavedSetting();
        return;
    }
    bool found = false;
    int value = valueOf(event, found);
    if (!found) return;
    if (name == LevelData::EVENT_UPDATE_PLAYER_BULLET) {
        showBullets(value);
        pulse(bulletIcon);
    } else if (name == LevelData::EVENT_UPDATE_PLAYER_LIFE) {
        lifeLabel->setString(countText(value));
        pulse(heartIcon);
    } else if (name == LevelData::EVENT_UPDATE_PLAYER_COIN) {
        showCoins(value);
        pulse(coinIcon);
    } else if (name == LevelData::EVENT_UPDATE_LEVEL_TIME) {
        // Replaces the running time as well as the text, since update() writes the label from
        // timeLeft and would bring the old value back.
        timeLeft = static_cast<float>(value);
        timeLabel->setString(clockText(timeLeft));
    }
}

// Sets the texts directly and starts no pulse, unlike the count events.
void HUDNode::showLevelCounts() {
    const LevelData* level = LevelData::getInstance();
    showCoins(level->coins);
    showBullets(level->bullets);
}

void HUDNode::showCoins(int coins) {
    coinLabel->setString(coinText(coins, totalCoins));
    // Repeated for each new count, so the panel is checked against the widest text every time.
    layoutLabelCoin();
}

void HUDNode::showBullets(int bullets) { bulletLabel->setString(countText(bullets)); }

// Swells the icon and returns it to the scale it had. A pulse still running is finished first;
// otherwise a half-swollen size would be taken as the base and icons would grow with quick
// pickups. With a base of 0.8 the icon goes to 0.8 * 1.25 = 1.0 and back to 0.8.
void HUDNode::pulse(qe::Node* icon) {
    if (qe::Action* running = icon->getActionByTag(kPulseActionTag)) {
        if (!running->isDone()) running->step(kFinishPulseSeconds);
    }
    const float base = icon->getScale();
    qe::Action* beat = qe::Sequence::create(qe::ScaleTo::create(kPulseSeconds, base * kPulseScale),
                                            qe::ScaleTo::create(kPulseSeconds, base), nullptr);
    beat->setTag(kPulseActionTag);
    icon->runAction(beat);
}

// --- Touches -----------------------------------------------------------------------

void HUDNode::handleTouches() {
    // Remembered before the fingers are applied, so that a direction is reported when it changes
    // and not on each batch. This method only presses buttons; releasing them is left to
    // untouchAll(), which callers run first when a finger moved or left.
    const bool wasLeft = leftButton->isTouched;
    const bool wasRight = rightButton->isTouched;
    for (const auto& entry : activeTouches) {
        // Touches are converted into the HUD's own space, where the buttons' boxes are given,
        // because the HUD is moved against the scrolling layer.
        const qe::Vec2 at = convertToNodeSpace(entry.second->getLocation());
        for (TouchSprite* button : buttons)
            if (button->getBoundingBox().containsPoint(at)) button->touched();
    }
    // Without a game layer the button states are still updated, but nothing is reported.
    if (!gameLayer) return;
    reportDirections(wasLeft, wasRight);
    reportJumpRelease();
    // The game layer gets no call for the end of a throw; clearing the flag just lets the next
    // touch throw again.
    if (!fireButton->isTouched && fireHeld) fireHeld = false;
}

// Left and right are compared separately, so one batch can release one direction and press the
// other.
void HUDNode::reportDirections(bool wasLeft, bool wasRight) {
    if (leftButton->isTouched != wasLeft) gameLayer->onButtonLeftEvent(leftButton->isTouched);
    if (rightButton->isTouched != wasRight) gameLayer->onButtonRightEvent(rightButton->isTouched);
}

void HUDNode::reportJumpRelease() {
    // The flag remembers the press, as the button's own state may have been cleared by
    // untouchAll() just before. Clearing it first makes one press give one release call.
    if (!jumpButton->isTouched && jumpHeld) {
        jumpHeld = false;
        gameLayer->onButtonJumpReleased();
    }
}

// Clears the buttons' states but not jumpHeld and fireHeld. handleTouches() has to follow, to
// press again what is still under a finger and settle those flags.
void HUDNode::untouchAll() {
    jumpButton->untouched();
    fireButton->untouched();
    for (TouchSprite* button : buttons) button->untouched();
}

void HUDNode::onTouchesBegan(const std::vector<qe::Touch*>& touches, qe::Event*) {
    for (qe::Touch* touch : touches) {
        // An id already in the map is skipped; retaining it a second time would leave a reference
        // that the single release at its end does not give back.
        if (activeTouches.count(touch->getId())) continue;
        // Retained because the map is read in later batches, after this call has returned.
        touch->retain();
        activeTouches[touch->getId()] = touch;
    }
    handleTouches();
    // Throw and jump are started only in this method, so a finger sliding onto them in a move
    // makes no call by itself. The held flags keep a second finger, put down while the first still
    // holds the button, from starting the action again.
    if (fireButton->isTouched && !fireHeld) {
        fireHeld = true;
        if (gameLayer) gameLayer->onButtonFireTouched();
    }
    if (jumpButton->isTouched && !jumpHeld) {
        jumpHeld = true;
        if (gameLayer) gameLayer->onButtonJumpTouched();
    }
    if (pauseButton->isTouched) openPausePopup();
}

void HUDNode::onTouchesMoved(const std::vector<qe::Touch*>&, qe::Event*) {
    // The buttons are cleared first, so a direction button still under a
    // finger is reported again as pressed after every move.
    untouchAll();
    handleTouches();
}

void HUDNode::onTouchesEnded(const std::vector<qe::Touch*>& touches, qe::Event*) {
    for (qe::Touch* touch : touches) {
        auto it = activeTouches.find(touch->getId());
        // The end of a touch that was not recorded is ignored, as there is no reference to
        // release.
        if (it == activeTouches.end()) continue;
        it->second->release();
        activeTouches.erase(it);
    }
    // Saved before untouchAll() wipes them, for the comparison at the end of this method.
    const bool wasLeft = leftButton->isTouched;
    const bool wasRight = rightButton->isTouched;
    untouchAll();
    handleTouches();
    if (!gameLayer) return;
    // handleTouches() compared with the cleared states and so could report presses only; this
    // second comparison finds the releases. When the one finger on left is lifted, wasLeft is
    // true, handleTouches() sees no change from false to false, and here onButtonLeftEvent(false)
    // is called. If another finger still holds left, both values are true and no release is sent.
    reportDirections(wasLeft, wasRight);
    reportJumpRelease();
}

bool HUDNode::openPausePopup() {
    // Once the hero is dying the game-over pop-up takes over; a pause panel
    // would sit beneath it and outlive the revive.
    if (pauseOpen || (gameLayer && gameLayer->isDying())) return false;
    PauseNode* popup = PauseNode::create();
    if (!popup) return false;
    // Set once the pop-up exists, so a failed creation does not block the next attempt.
    pauseOpen = true;
    SoundManager::getInstance()->playSound(kPauseSound);
    const qe::Size win = qe::Director::getInstance()->getWinSize();
    popup->setPosition(win.width * 0.5f, win.height * 0.5f + px(kPausePopUpRisePx));
    // Leaving the scene reopens the way for the next pause, whichever way the pop-up was closed.
    // The callback uses the HUD itself, which as the parent is there while the pop-up is its
    // child.
    popup->setOnExitCallback([this] { pauseOpen = false; });
    addChild(popup, kPausePopUpZ);
    return true;
}

// --- Per frame and position --------------------------------------------------------

void HUDNode::update(float) { timeLabel->setString(clockText(timeLeft)); }

// The opposite of the layer's offset: with the layer scrolled to (-300, 0) the HUD stands at (300,
// 0) inside it, and the two cancel out on the screen.
void HUDNode::subjectNotifyUpdate(const qe::Node*, const qe::Vec2& position) { setPosition(-position.x, -position.y); }

// --- Boost indicators ------------------------------------------------------------

void HUDNode::showEnabledBoostShield() {
    // The stored durations are divided by 1000 to give the indicators seconds. Casting before the
    // division keeps fractions, so 2500 becomes 2.5 and not 2. The three methods below work the
    // same way.
    shieldIndicator->show(static_cast<float>(UserData::getInstance()->playerShieldForCurrentLevel()) / kMillisPerSecond);
}

void HUDNode::showEnabledBoostManget() {
    magnetIndicator->show(static_cast<float>(UserData::getInstance()->playerMagnetForCurrentLevel()) / kMillisPerSecond);
}

void HUDNode::showEnabledBoostMoveSpeed() {
    speedIndicator->show(static_cast<float>(UserData::getInstance()->playerMoveSpeedForCurrentLevel()) / kMillisPerSecond);
}

void HUDNode::showEnabledBoostJumpHigh() {
    jumpIndicator->show(static_cast<float>(UserData::getInstance()->playerJumpHighForCurrentLevel()) / kMillisPerSecond);
}

// --- Inspection ------------------------------------------------------------------

TouchSprite* HUDNode::getButton(Button button) const {
    // Gives null for BUTTON_COUNT and other values out of range, and also while the list has not
    // been filled, which happens near the end of initWithLayer().
    return button >= 0 && button < BUTTON_COUNT && buttons.size() == BUTTON_COUNT ? buttons[static_cast<size_t>(button)]
                                                                                 : nullptr;
}

BoostItemUINode* HUDNode::getIndicator(int kind) const {
    switch (kind) {
    case BoostItemUINode::SHIELD: return shieldIndicator;
    case BoostItemUINode::MAGNET: return magnetIndicator;
    case BoostItemUINode::SPEED: return speedIndicator;
    case BoostItemUINode::JUMP: return jumpIndicator;
    // A kind without an indicator gives null, so callers with an unchecked number have to test the
    // result.
    default: return nullptr;
    }
}
