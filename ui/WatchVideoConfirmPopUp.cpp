/*
 * Builds a modal question offering gems for a video and reports the answer through a callback.
 * show() needs a running scene and goes through create(), which hands over to initWithGems(); that
 * makes the parts, puts them in the shared _container and finishes with layOut(). A caller sets
 * confirmCallback on the returned pop-up before yes is tapped. Both answers end in closePopUp(),
 * and only yes runs the callback first.
 */
#include "ui/WatchVideoConfirmPopUp.h"

#include "app/GameConstants.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Value.h"
#include "engine/event/EventDispatcher.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "level/GameLayer.h"
#include "level/PauseStatusEvent.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/PopUpPanel.h"
#include "toolkit/UiMetrics.h"
#include "ui/NumberLabel.h"

#include <cstdio>

namespace {
const char* const kGemFrame = "images/select_world/effect/daily_bonus_effect_2.png";
const char* const kAmountFont = "images/font_number_4.fnt";
const char* const kAmountPage = "images/font_number_4.png";
const char* const kMessageFont = "images/font_words.fnt";
const char* const kMessagePage = "images/font_words.png";
const char* const kYesFrame = "images/btn/btn_free.png";
const char* const kNoFrame = "images/btn/btn_cancel.png";
// Sizes and gaps ending in Px go through px() before use in layOut(); the scales are plain factors
// applied directly to the nodes.
constexpr float kBoardWidthPx = 470.f, kBoardHeightPx = 285.f;
constexpr float kGemScale = 0.6f;
constexpr float kAmountScale = 1.5f;
constexpr float kMessageScale = 1.4f;
constexpr float kGemBelowTopPx = 15.f;
constexpr float kAmountGapPx = 3.f;
constexpr float kAmountDropPx = 3.f;
constexpr float kMessageBelowAmountPx = 35.f;
constexpr float kYesAboveBottomPx = 10.f;
constexpr float kNoInsetPx = 15.f;

float px(float pixels) { return UiMetrics::px(pixels); }
} // namespace

WatchVideoConfirmPopUp* WatchVideoConfirmPopUp::create(int amount) {
    auto* popup = new WatchVideoConfirmPopUp();
    return qe::createWith(popup, popup->initWithGems(amount));
}

WatchVideoConfirmPopUp* WatchVideoConfirmPopUp::show(int amount) {
    qe::Director* director = qe::Director::getInstance();
    qe::Scene* scene = director->getRunningScene();
    // Checked before create(), so no pop-up is built that would have no parent.
    if (!scene) return nullptr;
    WatchVideoConfirmPopUp* popup = create(amount);
    if (!popup) return nullptr;
    const qe::Size win = director->getWinSize();
    popup->setPosition(win.width * 0.5f, win.height * 0.5f);
    scene->addChild(popup, kShowZOrder);
    return popup;
}

bool WatchVideoConfirmPopUp::initWithGems(int amount) {
    if (!ModalPopUp::init()) return false;
    setName(NODE_WATCH_VIDEO_CONFIRM);
    gems = amount;
    // 32 bytes hold any 32-bit int: plus sign, up to 11 characters and the terminator make 13. An
    // amount of 20 gives "+20".
    char text[32];
    std::snprintf(text, sizeof text, "+%d", amount);
    board = PopUpPanel::createBoard();
    gemIcon = qe::Sprite::createWithSpriteFrameName(kGemFrame);
    amountLabel = NumberLabel::create(kAmountFont, kAmountPage, text, qe::TextHAlignment::LEFT);
    messageLabel = NumberLabel::create(kMessageFont, kMessagePage, kMessage, qe::TextHAlignment::CENTER);
    yesButton = MenuItemSpriteFrame::create(kYesFrame, [this](qe::Ref* sender) { onBtnYesTouched(sender); });
    noButton = MenuItemSpriteFrame::create(kNoFrame, [this](qe::Ref* sender) { onBtnNoTouched(sender); });
    // One check covers all six parts before any is dereferenced. It must also precede
    // Menu::create, whose argument list ends at the first null, so a missing yes button would cut
    // the list short.
    if (!board || !gemIcon || !amountLabel || !messageLabel || !yesButton || !noButton) return false;
    noButton->setBackItem(true);
    gemIcon->setScale(kGemScale);
    amountLabel->setScale(kAmountScale);
    // Anchored at the left middle, so layOut() sets the left edge and longer amounts grow to the
    // right, away from the gem.
    amountLabel->setAnchorPoint(qe::Vec2(0.f, 0.5f));
    messageLabel->setScale(kMessageScale);
    messageLabel->setAlignment(qe::TextHAlignment::CENTER, qe::TextVAlignment::CENTER);
    messageLabel->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    menu = qe::Menu::create(yesButton, noButton, nullptr);
    // With the menu at the origin, button positions use the same coordinates as the board beside
    // it.
    menu->setPosition(0.f, 0.f);
    for (qe::Node* child : std::initializer_list<qe::Node*>{board, gemIcon, amountLabel, messageLabel, menu})
        _container->addChild(child);
    // Runs last because the bounding boxes it measures depend on the scales and anchors set above.
    layOut();
    return true;
}

// Works as a chain: the board sizes the panel, the gem hangs from the board's top, the amount
// follows the gem and the message follows the amount. Moving a step ahead of the one it measures
// would use stale positions.
void WatchVideoConfirmPopUp::layOut() {
    board->setContentSize(qe::Size(px(kBoardWidthPx), px(kBoardHeightPx)));
    const qe::Size panel = board->getContentSize();
    setPanelSize(panel);
    board->setPosition(panel.width * 0.5f, panel.height * 0.5f);

    const qe::Rect box = board->getBoundingBox();
    const qe::Size icon = gemIcon->getBoundingBox().size;
    // Its right edge on the centre line, the amount to its right.
    gemIcon->setPosition(box.getMidX() - icon.width * 0.5f, box.getMaxY() - icon.height * 0.5f - px(kGemBelowTopPx));
    // Read again after the move, since the earlier box was good only for its size.
    const qe::Rect iconBox = gemIcon->getBoundingBox();
    amountLabel->setPosition(iconBox.getMaxX() + px(kAmountGapPx), iconBox.getMidY() - px(kAmountDropPx));
    // Leaves the gap between the amount's bottom and the message's top. With a bottom at 200, a
    // message 40 high and a gap of 35, the centre lands at 200 - 20 - 35 = 145.
    messageLabel->setPosition(box.getMidX(), amountLabel->getBoundingBox().getMinY() -
                                                 messageLabel->getBoundingBox().size.height * 0.5f -
                                                 px(kMessageBelowAmountPx));
    yesButton->setPosition(box.getMidX(), box.getMinY() + px(kYesAboveBottomPx));
    noButton->setPosition(box.getMaxX() - px(kNoInsetPx), box.getMaxY() - px(kNoInsetPx));
}

void WatchVideoConfirmPopUp::onEnter() {
    ModalPopUp::onEnter();
    dispatchPauseEvent(true);
}

void WatchVideoConfirmPopUp::onBtnYesTouched(qe::Ref* sender) {
    // Disabled before the callback so a second tap cannot run it twice. The callback then runs
    // before closing starts.
    MenuHelper::setMenuEnabledForRef(sender, false);
    if (confirmCallback) confirmCallback();
    closePopUp(sender);
}

void WatchVideoConfirmPopUp::onBtnNoTouched(qe::Ref* sender) { closePopUp(sender); }

void WatchVideoConfirmPopUp::dispatchPauseEvent(const bool& paused) {
    dispatchPauseStatus(getEventDispatcher(), paused);
}
