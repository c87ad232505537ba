/*
 * Runs the screen where the level's control buttons are rearranged. init builds the band, menu,
 * status-row picture, button sprites and panel, then fills the sprites from the stored layout.
 * From there the sprites hold the working arrangement: touches move them, the panel is shown on
 * the selected one, and saveSetting passes them to a new ControlButtonLayout for UserData.
 * givenPositions runs beside buttons, index for index, so that a resize can start again from the
 * place asked for. The changed flag decides whether leaving closes at once or asks first.
 */
#include "ui/LayoutSettingLayer.h"

#include "data/ControlButtonLayout.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "platform/Native.h"
#include "toolkit/ConfirmClosePopUp.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UiMetrics.h"
#include "ui/NumberLabel.h"
#include "ui/OpacityAndScaleSettingSlideNode.h"
#include "ui/StatusRow.h"

namespace {
const char* const kExitFrame = "images/control/btn_exit.png";
const char* const kResetFrame = "images/control/btn_reset.png";
// The index ties things together: these pictures, the slots in initButtonControls and the arrays
// of ControlButtonLayout share one order, so a reorder here alone would give a button another
// one's settings.
const char* const kButtonFrames[ControlButtonLayout::kButtonCount] = {
    "images/btn/btn_move_left.png", "images/btn/btn_move_right.png", "images/btn/btn_jump.png",
    "images/btn/btn_throw_active.png"};
const char* const kBannerKey = "LayoutSettingLayer::checkBannerShow";

// The status-row picture: the HUD's pictures with sample counts.
const char* const kPauseFrame = "images/btn/btn_pause.png";
// initStatusRowPicture takes a picture from here for each index of row.indicators, so this list
// must be at least as long as that one.
const char* const kRingFrames[] = {"images/boosts/shield_progress.png", "images/boosts/magnet_progress.png",
                                   "images/boosts/speed_progress.png", "images/boosts/jump_progress.png"};
const char* const kHeartFrame = "images/top_ui_icon_heart.png";
const char* const kCoinPanelFrame = "images/top_ui_coin_bg.png";
const char* const kCoinFrame = "images/top_ui_icon_coin.png";
const char* const kBulletFrame = "images/top_ui_icon_bullet.png";
const char* const kCountFont = "images/font_number_1.fnt";
const char* const kCountFontPage = "images/font_number_1.png";
const char* const kClockFont = "images/font_number_11.fnt";
const char* const kClockFontPage = "images/font_number_11.png";
const char* const kSampleLives = "x3";
const char* const kSampleCoins = "30/30";
const char* const kSampleBullets = "x3";
const char* const kSampleTime = "01:30";

// Picture pixels.
constexpr float kBandShare = 1.f / 3.f;
constexpr float kExitFromLeftPx = 10.f;
constexpr float kButtonGapPx = 10.f;
constexpr float kPanelCapXPx = 37.f, kPanelCapYPx = 13.f, kPanelCapWidthPx = 39.f, kPanelCapHeightPx = 16.f;
constexpr float kLifeLabelGapPx = 2.f;
constexpr float kBulletLabelGapPx = 1.f;
constexpr float kCountLabelDropPx = 17.f;

float px(float pixels) { return UiMetrics::px(pixels); }
} // namespace

LayoutSettingLayer* LayoutSettingLayer::create() {
    auto* layer = new LayoutSettingLayer();
    return qe::createWith(layer, layer->init());
}

// Keeps the labels as qe::Label beside the row's nodes, because placeStatusRowPicture fits and
// places them itself. The pointers own nothing: the nodes are children of the layer.
struct LayoutSettingLayer::StatusPicture {
    StatusRow::Nodes row;
    qe::Label* coins = nullptr;
    qe::Label* lives = nullptr;
    qe::Label* bullets = nullptr;
};

bool LayoutSettingLayer::init() {
    if (!Layer::init()) return false;
    background = qe::LayerColor::create(qe::Color4B(0, 0, 0, 255));
    topBand = qe::LayerColor::create(qe::Color4B(128, 128, 128, kBandOpacity));
    if (!background || !topBand) return false;
    // First of two calls while building: exitButton and resetButton are still null, so it sizes
    // the band and the movable area and stops there. initTopUI calls it again once the buttons
    // exist.
    placeBand();
    addChild(background);
    addChild(topBand);
    initTopUI();
    initButtonControls();
    // The builders return nothing and report failure through these members: a null menu also
    // stands for a failed status-row picture, and a short buttons list for a missing button
    // picture. The layout step below uses slideNode without a check, so the test has to come
    // first.
    if (!menu || !exitButton || !resetButton || !slideNode || buttons.size() != ControlButtonLayout::kButtonCount)
        return false;
    layoutButtonControlWithSavedSetting(UserData::getInstance()->getControlButtonLayout());
    registeEventTouch();
    for (qe::Sprite* button : buttons) addChild(button);
    addChild(slideNode);
    slideNode->setArea(movableArea);
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    checkBannerShow(0.f);
    schedule([this](float delta) { checkBannerShow(delta); }, kBannerCheckSeconds, kBannerKey);
    qe::Director::onResized(this, [this] { layOutForWindow(); });
    return true;
}

void LayoutSettingLayer::placeBand() {
    qe::Director* director = qe::Director::getInstance();
    const qe::Size win = director->getWinSize();
    const qe::Rect safe = director->getSafeAreaRect();
    const float bandHeight = safe.size.height * kBandShare;
    setContentSize(win);
    background->setContentSize(win);
    topBand->setContentSize(qe::Size(win.width, bandHeight));
    topBand->setPosition(0.f, safe.size.height - bandHeight);
    movableArea = qe::Rect(safe.origin, qe::Size(safe.size.width, win.height - bandHeight));
    if (!exitButton || !resetButton) return;
    const qe::Rect band = topBand->getBoundingBox();
    const qe::Size exit = exitButton->getBoundingBox().size;
    // Positions are centres, hence the half sizes: with a margin of 10 and a picture 60 wide, the
    // exit button's centre is at x 40. The reset button starts from the exit button's new right
    // edge, so exit has to be placed first.
    exitButton->setPosition(px(kExitFromLeftPx) + exit.width * 0.5f, band.getMinY() + exit.height * 0.5f);
    resetButton->setPosition(exitButton->getBoundingBox().getMaxX() + resetButton->getBoundingBox().size.width * 0.5f +
                                 px(kButtonGapPx),
                             exitButton->getPositionY());
}

void LayoutSettingLayer::layOutForWindow() {
    // Goes first because it renews the content size and movableArea, which the status row, the
    // clamp and the panel below depend on.
    placeBand();
    placeStatusRowPicture();
    // Clamps the given place, not the current one, so a smaller window loses nothing: a button 100
    // wide given x 900 stands at 750 in an area ending at 800, and at 900 again once the area
    // reaches 950.
    for (size_t i = 0; i < buttons.size() && i < givenPositions.size(); ++i)
        buttons[i]->setPosition(covertInsideSafeArea(givenPositions[i], buttons[i]));
    slideNode->setArea(movableArea);
    if (slideNode->isVisible()) slideNode->updateLayout();
}

void LayoutSettingLayer::initTopUI() {
    exitButton = MenuItemSpriteFrame::create(kExitFrame, [this](qe::Ref* sender) { onBtnExitTouched(sender); });
    resetButton = MenuItemSpriteFrame::create(kResetFrame, [this](qe::Ref* sender) { onBtnResetTouched(sender); });
    if (!exitButton || !resetButton) return;
    exitButton->setBackItem(true);
    placeBand();
    menu = qe::Menu::create(exitButton, resetButton, nullptr);
    menu->setPosition(0.f, 0.f);
    addChild(menu);
    if (!initStatusRowPicture()) menu = nullptr;
}

// Creates the nodes first and adds them after the null checks, so a missing picture or font
// returns false with nothing added to the layer and statusPicture still empty.
bool LayoutSettingLayer::initStatusRowPicture() {
    StatusRow::Nodes row;
    auto sprite = [](const char* frame) { return qe::Sprite::createWithSpriteFrameName(frame); };
    qe::Sprite* heart = sprite(kHeartFrame);
    qe::Sprite* panel = qe::Scale9Sprite::createWithSpriteFrameName(
        kCoinPanelFrame, qe::Rect(px(kPanelCapXPx), px(kPanelCapYPx), px(kPanelCapWidthPx), px(kPanelCapHeightPx)));
    qe::Sprite* coin = sprite(kCoinFrame);
    qe::Sprite* bullet = sprite(kBulletFrame);
    qe::Sprite* pause = sprite(kPauseFrame);
    for (size_t i = 0; i < row.indicators.size(); ++i) row.indicators[i] = sprite(kRingFrames[i]);
    qe::Label* lives = NumberLabel::create(kCountFont, kCountFontPage, kSampleLives, qe::TextHAlignment::LEFT);
    qe::Label* coins = NumberLabel::create(kCountFont, kCountFontPage, kSampleCoins, qe::TextHAlignment::RIGHT);
    qe::Label* bullets = NumberLabel::create(kCountFont, kCountFontPage, kSampleBullets, qe::TextHAlignment::RIGHT);
    qe::Label* time = NumberLabel::create(kClockFont, kClockFontPage, kSampleTime, qe::TextHAlignment::CENTER);
    if (!heart || !panel || !coin || !bullet || !pause || !lives || !coins || !bullets || !time) return false;
    for (qe::Node* ring : row.indicators)
        if (!ring) return false;
    for (qe::Node* node : {static_cast<qe::Node*>(heart), static_cast<qe::Node*>(panel), static_cast<qe::Node*>(coin),
                           static_cast<qe::Node*>(bullet), static_cast<qe::Node*>(pause)})
        addChild(node);
    for (qe::Node* ring : row.indicators) addChild(ring);
    for (qe::Label* label : {lives, coins, bullets, time}) addChild(label);

    row.pause = pause;
    row.coinPanel = panel;
    row.coinIcon = coin;
    row.bulletIcon = bullet;
    row.heartIcon = heart;
    row.timeLabel = time;
    row.bulletLabel = bullets;
    row.lifeLabel = lives;
    statusPicture = std::make_shared<StatusPicture>(StatusPicture{row, coins, lives, bullets});
    placeStatusRowPicture();
    return true;
}

// place and fitCoinLabel take turns until the latter returns false. The lives and bullets labels
// come last because they hang on icon boxes that place may still move.
void LayoutSettingLayer::placeStatusRowPicture() {
    if (!statusPicture) return;
    const StatusPicture& p = *statusPicture;
    // As the HUD does: the panel widens for the count, and the row follows it.
    do StatusRow::place(p.row, getContentSize());
    while (StatusRow::fitCoinLabel(p.coins, p.row.coinIcon, p.row.coinPanel));
    const qe::Rect heartBox = p.row.heartIcon->getBoundingBox();
    p.lives->setPosition(heartBox.getMaxX() + px(kLifeLabelGapPx), heartBox.getMidY() - px(kCountLabelDropPx));
    const qe::Rect bulletBox = p.row.bulletIcon->getBoundingBox();
    p.bullets->setPosition(bulletBox.getMaxX() + px(kBulletLabelGapPx), bulletBox.getMidY() - px(kCountLabelDropPx));
}

void LayoutSettingLayer::initButtonControls() {
    qe::Sprite** slots[ControlButtonLayout::kButtonCount] = {&leftButton, &rightButton, &jumpButton, &fireButton};
    buttons.clear();
    for (int i = 0; i < ControlButtonLayout::kButtonCount; ++i) {
        *slots[i] = qe::Sprite::createWithSpriteFrameName(kButtonFrames[i]);
        if (!*slots[i]) return;
        buttons.push_back(*slots[i]);
    }
    slideNode = OpacityAndScaleSettingSlideNode::create();
}

// Serves both the stored layout at opening and the default one on reset. The scale is set before
// the position because the clamp measures the scaled box. givenPositions keeps the layout's own
// value, while the sprite gets the clamped one.
void LayoutSettingLayer::layoutButtonControlWithSavedSetting(ControlButtonLayout* layout) {
    if (!layout) layout = UserData::getInstance()->getControlButtonLayout();
    if (!layout) return;
    givenPositions.assign(buttons.size(), qe::Vec2::ZERO);
    for (size_t i = 0; i < buttons.size(); ++i) {
        qe::Sprite* button = buttons[i];
        button->setScale(layout->scales[i]);
        button->setOpacity(static_cast<uint8_t>(layout->opacities[i]));
        // Stored in absolute points: one saved on a larger window comes back into reach.
        givenPositions[i] = layout->positions[i];
        button->setPosition(covertInsideSafeArea(layout->positions[i], button));
        button->setColor(qe::Color3B::GRAY);
    }
    slideNode->setVisible(false);
}

void LayoutSettingLayer::registeEventTouch() {
    auto* listener = qe::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](qe::Touch* t, qe::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](qe::Touch* t, qe::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](qe::Touch* t, qe::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](qe::Touch* t, qe::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // The keys, too, reach nothing under the editor.
    qe::MenuFocus::addScope(this);
}

// With neither a node nor a held button there is no box to measure, and the position comes back
// unchanged.
qe::Vec2 LayoutSettingLayer::covertInsideSafeArea(const qe::Vec2& position, qe::Node* node) {
    if (!node) node = holder;
    if (!node) return position;
    const float bandBottom = topBand->getPositionY();
    // movableArea takes its height from the window, so its top can lie above the band's lower
    // edge; the height is cut here. With a window 640 high and a safe area of 600 from y 20, the
    // band's edge is at 400, movableArea spans 20 to 460 and the allowed part 20 to 400.
    const qe::Rect allowed(movableArea.getMinX(), movableArea.getMinY(), movableArea.size.width,
                           bandBottom - movableArea.getMinY());
    return ControlButtonLayout::keepBoxInside(position, node->getBoundingBox().size, allowed);
}

// --- Dragging -------------------------------------------------------------------------

bool LayoutSettingLayer::onTouchBegan(qe::Touch* touch, qe::Event*) {
    // Claimed whatever it lands on: the title or the pause pop-up underneath
    // must never hear a finger meant for the editor.
    if (holder) return true;
    const qe::Vec2 at = convertToNodeSpace(touch->getLocation());
    for (qe::Sprite* button : buttons) {
        if (!button->getBoundingBox().containsPoint(at)) continue;
        holder = button;
        holderTouchId = touch->getId();
        // holder is cleared when a finger lifts, so the previous selection is asked of the panel
        // and greyed before the panel moves on. Taking the same button again skips this.
        if (qe::Node* edited = slideNode->getButton(); edited && edited != holder) edited->setColor(qe::Color3B::GRAY);
        slideNode->showWithButton(holder);
        break;
    }
    return true;
}

void LayoutSettingLayer::onTouchMoved(qe::Touch* touch, qe::Event*) { moveHolderWithTouch(touch); }

void LayoutSettingLayer::onTouchEnded(qe::Touch* touch, qe::Event*) {
    if (!touch || touch->getId() != holderTouchId) return;
    // The finger's last step counts too, and moveHolderWithTouch needs holder and holderTouchId
    // still set, so the release comes after it.
    moveHolderWithTouch(touch);
    holder = nullptr;
    holderTouchId = -1;
}

void LayoutSettingLayer::onTouchCancelled(qe::Touch* touch, qe::Event*) {
    if (!touch || touch->getId() != holderTouchId) return;
    holder = nullptr;
    holderTouchId = -1;
}

void LayoutSettingLayer::moveHolderWithTouch(qe::Touch* touch) {
    if (!touch || !holder || touch->getId() != holderTouchId) return;
    // The step is added to the clamped position, so overshoot is not remembered: against a limit
    // of 750, a finger going 30 too far leaves the button at 750, and 30 back brings it to 720 at
    // once.
    const qe::Vec2 target = covertInsideSafeArea(holder->getPosition() + touch->getDelta(), nullptr);
    const qe::Vec2 oldPosition = holder->getPosition();
    const float oldScale = holder->getScale();
    const uint8_t oldOpacity = holder->getOpacity();
    holder->setPosition(target);
    for (size_t i = 0; i < buttons.size() && i < givenPositions.size(); ++i)
        if (buttons[i] == holder) givenPositions[i] = target;
    slideNode->updateLayout();
    // A step that the clamp cancels out is no change by itself. The flag is not lowered here, so
    // dragging a button back to its start still counts as a change.
    if (!changed)
        changed = holder->getPosition() != oldPosition || holder->getScale() != oldScale ||
                  holder->getOpacity() != oldOpacity;
}

// --- Buttons ------------------------------------------------------------------------------

void LayoutSettingLayer::onBtnExitTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    if (!changed) {
        close();
        return;
    }
    // The question may outlive a frame of the editor's parent: it keeps the editor alive.
    qe::RefPtr<LayoutSettingLayer> self(this);
    ConfirmClosePopUp::show(
        [self] {
            self->saveSetting();
            self->close();
        },
        [self] { self->close(); });
}

void LayoutSettingLayer::onBtnResetTouched(qe::Ref*) {
    SoundManager::getInstance()->playSound(kButtonSound);
    ControlButtonLayout* layout = ControlButtonLayout::create();
    layout->initDefault();
    // Takes the same path as the stored layout, so the default positions are clamped to this
    // window as well. The flag below is set without comparing arrangements.
    layoutButtonControlWithSavedSetting(layout);
    changed = true;
}

void LayoutSettingLayer::saveSetting() {
    // Starts from a fresh layout instead of editing the stored one, and hands over the sprites,
    // not givenPositions.
    ControlButtonLayout* layout = ControlButtonLayout::create();
    // A button that is missing keeps its default place.
    for (size_t i = 0; i < buttons.size(); ++i) (void)layout->saveSettingForButton(buttons[i], static_cast<int>(i));
    UserData::getInstance()->setControlButtonLayout(layout);
}

void LayoutSettingLayer::checkBannerShow(float) {
    Native::ApplovinAds* ads = Native::ApplovinAds::getInstance();
    if (ads->isBannerVisible()) ads->setBannerVisible(false);
}

// The parent may hold the last reference, so nothing may use the editor after this unless it holds
// its own, as the pop-up's actions do.
void LayoutSettingLayer::close() { removeFromParentAndCleanup(true); }
