/*
 * Builds the save question on top of ModalPopUp and routes both buttons through one answer path.
 * show creates the pop-up, initWithCallbacks stores the callbacks and fills the container, and
 * layOut places the parts from the fitted board. A touch then reaches answer with the callback
 * that belongs to the button.
 */
#include "toolkit/ConfirmClosePopUp.h"

#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "toolkit/MenuHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/PopUpPanel.h"
#include "toolkit/SoundManager.h"
#include "toolkit/UiMetrics.h"

namespace {
const char* const kSaveFrame = "images/control/btn_save.png";
const char* const kDontSaveFrame = "images/control/btn_dontsave.png";
const char* const kButtonSound = "sound_btnDown.mp3";
constexpr float kLabelRaisePx = 15.f;
constexpr float kButtonGapFromMidPx = 50.f;
constexpr float kButtonLiftPx = 25.f;
} // namespace

ConfirmClosePopUp* ConfirmClosePopUp::show(const Callback& onSave, const Callback& onDontSave) {
    auto* popup = new ConfirmClosePopUp();
    popup = qe::createWith(popup, popup->initWithCallbacks(onSave, onDontSave));
    if (!popup) return nullptr;
    return popup->addToRunningScene() ? popup : nullptr;
}

bool ConfirmClosePopUp::initWithCallbacks(const Callback& onSave, const Callback& onDontSave) {
    if (!ModalPopUp::init()) return false;
    _onSave = onSave;
    _onDontSave = onDontSave;
    _board = PopUpPanel::createBoard();
    _label = PopUpPanel::createLabel(kQuestion);
    _saveButton = MenuItemSpriteFrame::create(kSaveFrame, [this](qe::Ref* sender) { onBtnSaveTouched(sender); });
    _dontSaveButton =
        MenuItemSpriteFrame::create(kDontSaveFrame, [this](qe::Ref* sender) { onBtnDontSaveTouched(sender); });
    // Checked before anything is added, since the code below uses all four without further tests.
    if (!_board || !_label || !_saveButton || !_dontSaveButton) return false;
    _container->addChild(_board);
    _container->addChild(_label);
    _menu = qe::Menu::create(_dontSaveButton, _saveButton, nullptr);
    // With the menu at the container's origin, layOut can give the buttons positions taken from
    // the board rectangle without converting them.
    _menu->setPosition(0.f, 0.f);
    _container->addChild(_menu);
    layOut();
    return true;
}

void ConfirmClosePopUp::layOut() {
    // The board is fitted first because the label and both buttons are placed from the rectangle
    // returned here.
    const qe::Rect board = fitBoardAround(_board, _label);
    const float labelHeight = _label->getBoundingBox().size.height;
    _label->setPosition(board.getMidX(), board.getMidY() + labelHeight * 0.5f + UiMetrics::px(kLabelRaisePx));
    const qe::Size dontSave = _dontSaveButton->getBoundingBox().size;
    const float buttonY = board.getMinY() + dontSave.height * 0.5f + UiMetrics::px(kButtonLiftPx);
    // Half the button's own width plus the gap keeps the inner edges of centre-anchored buttons
    // equally far from the board's middle, even when their widths differ. Both share buttonY,
    // which comes from this button's height.
    _dontSaveButton->setPosition(board.getMidX() - dontSave.width * 0.5f - UiMetrics::px(kButtonGapFromMidPx), buttonY);
    const float saveWidth = _saveButton->getBoundingBox().size.width;
    _saveButton->setPosition(board.getMidX() + saveWidth * 0.5f + UiMetrics::px(kButtonGapFromMidPx), buttonY);
}

void ConfirmClosePopUp::onBtnSaveTouched(qe::Ref* sender) { answer(sender, _onSave); }

void ConfirmClosePopUp::onBtnDontSaveTouched(qe::Ref* sender) { answer(sender, _onDontSave); }

void ConfirmClosePopUp::answer(qe::Ref* sender, const Callback& callback) {
    // The menu is switched off first so that a second touch cannot answer again. The callback runs
    // before closePopUp because it is a member of this pop-up.
    MenuHelper::setMenuEnabledForRef(sender, false);
    SoundManager::getInstance()->playSound(kButtonSound);
    if (callback) callback();
    closePopUp(sender);
}
