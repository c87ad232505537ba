/*
 * Asks about one product in a modal pop-up and passes the answer to the callback its opener has
 * set. show() builds the pop-up, sizes the board around the text and the buy button, and adds it
 * to the running scene; the opener sets onBuy and onCancel on the pointer it gets back. Both
 * buttons go through answer(), which accepts one answer.
 */
#include "desktop/TestPurchasePopUp.h"

#include "engine/2d/Director.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/PopUpPanel.h"
#include "toolkit/UiMetrics.h"

namespace {
const char* const kBuyFrame = "images/btn/btn_ok.png";
const char* const kCancelFrame = "images/btn/btn_cancel.png";
constexpr float kButtonLiftPx = 25.f;
constexpr float kCancelInsetPx = 15.f;
} // namespace

TestPurchasePopUp* TestPurchasePopUp::show(const std::string& productId) {
    auto* popup = new TestPurchasePopUp();
    popup = qe::createWith(popup, popup->initWithProduct(productId));
    if (!popup) return nullptr;
    return popup->addToRunningScene() ? popup : nullptr;
}

bool TestPurchasePopUp::initWithProduct(const std::string& productId) {
    if (!ModalPopUp::init()) return false;
    setName(kName);
    _board = PopUpPanel::createBoard();
    _label = PopUpPanel::createLabel(std::string(kQuestion) + "\n" + productId);
    _buyButton = MenuItemSpriteFrame::create(kBuyFrame, [this](qe::Ref* sender) { onBtnBuyTouched(sender); });
    _cancelButton = MenuItemSpriteFrame::create(kCancelFrame, [this](qe::Ref* sender) { onBtnCancelTouched(sender); });
    if (!_board || !_label || !_buyButton || !_cancelButton) return false;
    qe::Menu* menu = qe::Menu::create(_buyButton, _cancelButton, nullptr);
    menu->setPosition(0.f, 0.f);
    _container->addChild(_board);
    _container->addChild(_label);
    _container->addChild(menu);

    // A long product id would push the board past the window's edges.
    constexpr float kWindowShare = 0.8f;
    const float room = qe::Director::getInstance()->getWinSize().width * kWindowShare;
    const float wide = PopUpPanel::sizeAround(_label).width;
    // The factor multiplies the scale the label already has. In a window 480 wide the room is 384,
    // so a text that needs 480 shrinks to 0.8 of its scale.
    if (wide > room) _label->setScale(_label->getScale() * room / wide);
    // The board holds the text and, below it, the buy button.
    const float buttonRoom = _buyButton->getBoundingBox().size.height + UiMetrics::px(kButtonLiftPx);
    // Measured again, because the label may just have been scaled down.
    qe::Size panel = PopUpPanel::sizeAround(_label);
    panel.height += buttonRoom;
    setPanelSize(panel);
    _board->setContentSize(panel);
    _board->setPosition(panel.width * 0.5f, panel.height * 0.5f);
    const qe::Rect board = _board->getBoundingBox();
    // Centres the text in the part above the button: on a board from 0 to 200 with 60 kept for the
    // button, it sits at 130, midway between 60 and 200.
    _label->setPosition(board.getMidX(), (board.getMaxY() + board.getMinY() + buttonRoom) * 0.5f);
    _buyButton->setPosition(board.getMidX(), board.getMinY() + _buyButton->getBoundingBox().size.height * 0.5f +
                                                 UiMetrics::px(kButtonLiftPx));
    _cancelButton->setPosition(board.getMaxX() - UiMetrics::px(kCancelInsetPx),
                               board.getMaxY() - UiMetrics::px(kCancelInsetPx));
    return true;
}

void TestPurchasePopUp::onBtnBuyTouched(qe::Ref* sender) { answer(sender, onBuy); }

void TestPurchasePopUp::onBtnCancelTouched(qe::Ref* sender) { answer(sender, onCancel); }

void TestPurchasePopUp::answer(qe::Ref* sender, const std::function<void()>& callback) {
    if (_answered) return;
    // Set before the callback, so that a second touch, or a callback that leads back here, is
    // ignored.
    _answered = true;
    // The pop-up is still open while the callback runs; without a callback it just closes.
    if (callback) callback();
    closePopUp(sender);
}
