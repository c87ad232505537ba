/*
 * Builds and shows the pop-up that asks for a rating. show creates it, which runs init and layOut,
 * and adds it to the running scene; onEnter then sends the pause event. Either button closes the
 * pop-up, logs the choice and informs the rating helper, but only "later" sends the resume event.
 */
#include "platform/RateAppPopUp.h"

#include "app/GameConstants.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Scale9Sprite.h"
#include "level/PauseStatusEvent.h"
#include "platform/GameEventLogs.h"
#include "platform/Native.h"
#include "platform/RateHelper.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/PopUpPanel.h"
#include "toolkit/UiMetrics.h"

namespace {
const char* const kTitleFrame = "images/rate/rate_title.png";
const char* const kStarTextFrame = "images/rate/rate_star_text.png";
const char* const kRateFrame = "images/btn/btn_ok.png";
const char* const kLaterFrame = "images/rate/btn/btn_later.png";
constexpr float kTitleBelowTopPx = 7.f;
constexpr float kStarTextRisePx = 10.f;
constexpr float kButtonOffsetXPx = 100.f;
constexpr float kButtonDropPx = 1.f;

float px(float pixels) { return UiMetrics::px(pixels); }
} // namespace

RateAppPopUp* RateAppPopUp::create() {
    auto* popup = new RateAppPopUp();
    return qe::createWith(popup, popup->init());
}

RateAppPopUp* RateAppPopUp::show() {
    qe::Director* director = qe::Director::getInstance();
    qe::Scene* scene = director->getRunningScene();
    // Checked before create, so no pop-up is built when there is no scene to hold it.
    if (!scene) return nullptr;
    RateAppPopUp* popup = create();
    if (!popup) return nullptr;
    const qe::Size win = director->getWinSize();
    popup->setPosition(win.width * 0.5f, win.height * 0.5f);
    scene->addChild(popup, kShowZOrder);
    GameEventLogs::getInstance()->openRateApp();
    return popup;
}

bool RateAppPopUp::init() {
    if (!ModalPopUp::init()) return false;
    setName(NODE_RATE_APP);
    board = PopUpPanel::createBoard();
    title = qe::Sprite::createWithSpriteFrameName(kTitleFrame);
    starText = qe::Sprite::createWithSpriteFrameName(kStarTextFrame);
    rateButton = MenuItemSpriteFrame::create(kRateFrame, [this](qe::Ref* sender) { onBtnRateTouched(sender); });
    laterButton = MenuItemSpriteFrame::create(kLaterFrame, [this](qe::Ref* sender) { onBtnLaterTouched(sender); });
    // All pieces are checked before the first one is used; one missing picture makes the whole
    // creation fail.
    if (!board || !title || !starText || !rateButton || !laterButton) return false;
    laterButton->setBackItem(true);
    menu = qe::Menu::create(rateButton, laterButton, nullptr);
    menu->setPosition(0.f, 0.f);
    for (qe::Node* child : std::initializer_list<qe::Node*>{board, title, starText, menu}) _container->addChild(child);
    // Placing needs every piece to exist, as each position is worked out from the sizes of the
    // pictures.
    layOut();
    return true;
}

void RateAppPopUp::layOut() {
    const qe::Size panel(px(kBoardWidthPx), px(kBoardHeightPx));
    setPanelSize(panel);
    board->setContentSize(panel);
    board->setPosition(panel.width * 0.5f, panel.height * 0.5f);

    // Read after the board has its size and place, since everything below is measured from this
    // box.
    const qe::Rect box = board->getBoundingBox();
    const float titleHeight = title->getBoundingBox().size.height;
    // The title's upper edge sits 7 px under the board's: a title 60 px high is centred 7 + 30 =
    // 37 px below the top.
    title->setPosition(box.getMidX(), box.getMaxY() - px(kTitleBelowTopPx) - titleHeight * 0.5f);
    const float starHeight = starText->getBoundingBox().size.height;
    // The star text reaches 10 px up into the title's box: at 40 px high its centre is 20 - 10 =
    // 10 px below the title's lower edge.
    starText->setPosition(box.getMidX(),
                          title->getBoundingBox().getMinY() - starHeight * 0.5f + px(kStarTextRisePx));
    // The buttons hang from the board's lower edge.
    const float buttonY = box.getMinY() - rateButton->getBoundingBox().size.height * 0.5f - px(kButtonDropPx);
    // "Rate" stands right of the middle and "later" left, 200 px between their centres.
    rateButton->setPosition(box.getMidX() + px(kButtonOffsetXPx), buttonY);
    laterButton->setPosition(box.getMidX() - px(kButtonOffsetXPx), buttonY);
}

void RateAppPopUp::onEnter() {
    // Sent before the base class opens the pop-up, so what listens for it is told to pause first.
    dispatchPauseStatus(getEventDispatcher(), true);
    ModalPopUp::onEnter();
}

// No resume: the pop-up opens only over a finished level.
void RateAppPopUp::onBtnRateTouched(qe::Ref* sender) {
    closePopUp(sender);
    GameEventLogs::getInstance()->rateAppPopUpGotoRateApp();
    // The helper is told before the rating request goes out, so it is already waiting when the
    // player leaves the game.
    RateHelper::getInstance()->startRateOnProcess();
    Native::rateApp();
}

void RateAppPopUp::onBtnLaterTouched(qe::Ref* sender) {
    closePopUp(sender);
    GameEventLogs::getInstance()->rateAppPopUpUserDecideLater();
    RateHelper::getInstance()->onLater();
    // The dispatcher is fetched from this pop-up after closePopUp, so closing must not destroy the
    // object at once.
    dispatchPauseStatus(getEventDispatcher(), false);
}
