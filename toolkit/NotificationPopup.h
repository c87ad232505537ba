#pragma once
// A message box: one text on a board with a close button, until closed.

#include "toolkit/ModalPopUp.h"

#include <string>

namespace qe {
class Label;
class Menu;
class Scale9Sprite;
} // namespace qe
class MenuItemSpriteFrame;

class NotificationPopup : public ModalPopUp {
public:
    // Shows the text on the running scene; null when no scene runs. The
    // title is shown only when the text is empty (some callers put their
    // whole message there).
    static NotificationPopup* show(const std::string& text, const std::string& title);

    // Closes without a sound.
    virtual void onBtnCloseTouched(qe::Ref* sender);

    qe::Label* getLabel() const { return _label; }
    qe::Scale9Sprite* getBoard() const { return _board; }
    MenuItemSpriteFrame* getCloseButton() const { return _closeButton; }

protected:
    NotificationPopup() = default;
    [[nodiscard]] bool init() override;
    // Sets the text and sizes and lays out the panel around it.
    void initLabelWithText(const std::string& text);
    // Stands in for an empty text.
    void initLabelWithTitle(const std::string& title);

private:
    qe::Scale9Sprite* _board = nullptr;          // in the container
    qe::Label* _label = nullptr;                 // in the container
    qe::Menu* _menu = nullptr;                   // in the container
    MenuItemSpriteFrame* _closeButton = nullptr;  // in the menu
};
