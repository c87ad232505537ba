#pragma once
// The question asked when the player leaves with unsaved settings: save
// and exit, or exit without saving. Either button plays the button sound,
// runs its callback (if any) and closes the question.

#include "toolkit/ModalPopUp.h"

#include <functional>
#include <string>

namespace qe {
class Label;
class Menu;
class Scale9Sprite;
} // namespace qe
class MenuItemSpriteFrame;

class ConfirmClosePopUp : public ModalPopUp {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kQuestion = "Settings not saved yet. Save and exit?";

    // Shows the question on the running scene; null when no scene runs.
    // Either callback may be empty.
    static ConfirmClosePopUp* show(const Callback& onSave, const Callback& onDontSave);

    virtual void onBtnSaveTouched(qe::Ref* sender);
    virtual void onBtnDontSaveTouched(qe::Ref* sender);

    qe::Label* getLabel() const { return _label; }
    qe::Scale9Sprite* getBoard() const { return _board; }
    MenuItemSpriteFrame* getSaveButton() const { return _saveButton; }
    MenuItemSpriteFrame* getDontSaveButton() const { return _dontSaveButton; }

protected:
    ConfirmClosePopUp() = default;
    [[nodiscard]] bool initWithCallbacks(const Callback& onSave, const Callback& onDontSave);
    void layOut();
    void answer(qe::Ref* sender, const Callback& callback);

private:
    qe::Scale9Sprite* _board = nullptr;             // in the container
    qe::Label* _label = nullptr;                    // in the container
    qe::Menu* _menu = nullptr;                      // in the container
    MenuItemSpriteFrame* _saveButton = nullptr;      // in the menu
    MenuItemSpriteFrame* _dontSaveButton = nullptr;  // in the menu
    Callback _onSave;
    Callback _onDontSave;
};
