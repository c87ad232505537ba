/*
 * Shows one message on a board with a close button, on top of the shared modal behaviour. show
 * builds the parts with an empty label, fills in the text, which sizes the panel and places
 * everything in it, and only then adds the pop-up to the scene. The close button leads back
 * through onBtnCloseTouched to the shared closing.
 */
#include "toolkit/NotificationPopup.h"

#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/PopUpPanel.h"
#include "toolkit/UiMetrics.h"

namespace {
const char* const kCloseButtonFrame = "images/btn/btn_cancel.png";
constexpr float kLabelRaisePx = 5.f;
constexpr float kCloseInsetRightPx = 20.f;
constexpr float kCloseInsetTopPx = 15.f;
} // namespace

NotificationPopup* NotificationPopup::show(const std::string& text, const std::string& title) {
    auto* popup = new NotificationPopup();
    popup = qe::createWith(popup, popup->init());
    if (!popup) return nullptr;
    popup->initLabelWithText(text);
    // Must follow the text: the title is used only if the label is still empty at this point.
    popup->initLabelWithTitle(title);
    return popup->addToRunningScene() ? popup : nullptr;
}

bool NotificationPopup::init() {
    if (!ModalPopUp::init()) return false;
    _board = PopUpPanel::createBoard();
    _label = PopUpPanel::createLabel("");
    // The call is virtual, so a subclass can change what closing does by overriding
    // onBtnCloseTouched.
    _closeButton = MenuItemSpriteFrame::create(kCloseButtonFrame, [this](qe::Ref* sender) { onBtnCloseTouched(sender); });
    if (!_board || !_label || !_closeButton) return false;
    _closeButton->setBackItem(true);
    _container->addChild(_board);
    _container->addChild(_label);
    _menu = qe::Menu::create(_closeButton, nullptr);
    // At the origin the menu shares the container's coordinates, so the button can be placed
    // straight from the board's box.
    _menu->setPosition(0.f, 0.f);
    _container->addChild(_menu);
    return true;
}

void NotificationPopup::initLabelWithText(const std::string& text) {
    _label->setString(text);
    // Sizes the board first; the label and button positions below are taken from the box it
    // returns.
    const qe::Rect board = fitBoardAround(_board, _label);
    _label->setPosition(board.getMidX(), board.getMidY() + UiMetrics::px(kLabelRaisePx));
    _closeButton->setPosition(board.getMaxX() - UiMetrics::px(kCloseInsetRightPx),
                              board.getMaxY() - UiMetrics::px(kCloseInsetTopPx));
}

void NotificationPopup::initLabelWithTitle(const std::string& title) {
    if (_label->getString().empty() && !title.empty()) initLabelWithText(title);
}

void NotificationPopup::onBtnCloseTouched(qe::Ref* sender) { closePopUp(sender); }
