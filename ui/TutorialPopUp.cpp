/*
 * Builds a window-sized modal pop-up with the help picture for the current stage and a close
 * button at its corner. The stage number is looked up in a small table first, and a stage without
 * an entry yields null before any pop-up is made. Neither create() nor show() adds the result to a
 * scene; findInRunningScene can find it only after the caller has done so.
 */
#include "ui/TutorialPopUp.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Menu.h"
#include "level/LevelData.h"
#include "toolkit/MenuItemSpriteFrame.h"

namespace {
const char* const kCloseFrame = "images/btn/btn_cancel.png";

struct StagePicture {
    int stage;
    const char* frame;
};
// Stages are matched by number, so the order of entries does not matter as long as no number
// repeats; the first match wins.
constexpr StagePicture kPictures[] = {
    {1, "images/tutorial/tutorial_twojump.png"},
    {4, "images/tutorial/tutorial_hidden.png"},
};
} // namespace

std::string TutorialPopUp::pictureForStage(int stage) {
    for (const StagePicture& p : kPictures)
        if (p.stage == stage) return p.frame;
    return {};
}

TutorialPopUp* TutorialPopUp::create() {
    const std::string frame = pictureForStage(LevelData::getInstance()->stage);
    if (frame.empty()) return nullptr;
    auto* popup = new TutorialPopUp();
    return qe::createWith(popup, popup->initWithPicture(frame));
}

TutorialPopUp* TutorialPopUp::show() { return create(); }

// Looks at the scene's direct children only, so a pop-up nested deeper is not found.
TutorialPopUp* TutorialPopUp::findInRunningScene() {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (qe::Node* child : scene->getChildren())
        if (auto* popUp = dynamic_cast<TutorialPopUp*>(child)) return popUp;
    return nullptr;
}

bool TutorialPopUp::initWithPicture(const std::string& frame) {
    if (!ModalPopUp::init()) return false;
    picture = qe::Sprite::createWithSpriteFrameName(frame);
    closeButton = MenuItemSpriteFrame::create(kCloseFrame, [this](qe::Ref* sender) { onBtnCloseTouched(sender); });
    // Both parts are checked before either is used, and a failure here becomes the init result
    // that create() hands on.
    if (!picture || !closeButton) return false;
    closeButton->setBackItem(true);

    const qe::Size win = qe::Director::getInstance()->getWinSize();
    // Sized and centred like the window, so the pop-up's origin is the
    // screen's wherever the caller leaves it.
    setPanelSize(win);
    setPosition(win.width * 0.5f, win.height * 0.5f);

    picture->setPosition(win.width * 0.5f, win.height * 0.5f);
    // The box is read after the picture has its position, so its upper right corner, where the
    // button is centred, is already in container coordinates.
    const qe::Rect box = picture->getBoundingBox();
    closeButton->setPosition(box.getMaxX(), box.getMaxY());
    menu = qe::Menu::create(closeButton, nullptr);
    menu->setPosition(0.f, 0.f);
    _container->addChild(picture);
    _container->addChild(menu);
    return true;
}

void TutorialPopUp::onBtnCloseTouched(qe::Ref* sender) { closePopUp(sender); }
