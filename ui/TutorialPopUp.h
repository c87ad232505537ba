#pragma once
// The help picture a tutorial sign opens: the stage's picture over the whole
// screen with a close button. Only stages 1 and 4 of each world have one.
// The caller adds it, pauses the level and resumes it from the pop-up's
// on-exit callback.

#include "toolkit/ModalPopUp.h"

#include <string>

namespace qe {
class Menu;
class Sprite;
} // namespace qe
class MenuItemSpriteFrame;

class TutorialPopUp : public ModalPopUp {
public:
    // The picture of a stage number within its world; empty when it has none.
    static std::string pictureForStage(int stage);

    // For the current stage of LevelData; null when the stage has no picture
    // or a picture is missing. Covers the screen from the scene's origin.
    static TutorialPopUp* create();
    // The same as create(): the caller adds it.
    static TutorialPopUp* show();
    // The picture a sign has added to the running scene; null when none is there.
    static TutorialPopUp* findInRunningScene();

    // Closes; the removal fires the on-exit callback.
    void onBtnCloseTouched(qe::Ref* sender);

    qe::Sprite* getPicture() const { return picture; }
    MenuItemSpriteFrame* getCloseButton() const { return closeButton; }

protected:
    TutorialPopUp() = default;
    [[nodiscard]] bool initWithPicture(const std::string& frame);

    qe::Sprite* picture = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* closeButton = nullptr;
};
