/*
 * Builds the full-screen test card and turns the way it ends into the ad callbacks. show() creates
 * a card and puts it on the running scene; for a rewarded video the card then ticks once a second,
 * lowering _secondsLeft, which both the countdown text and the reward check read. The close button
 * and leaving the stage both lead to reportClosed(), where _closed lets only the first of them
 * through.
 */
#include "desktop/TestAdCard.h"

#include "desktop/DesktopServices.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "platform/NativeCallbacks.h"
#include "toolkit/ModalPopUp.h"
#include "toolkit/MenuItemSpriteFrame.h"
#include "toolkit/PopUpPanel.h"
#include "toolkit/UiMetrics.h"

namespace {
const char* const kCloseFrame = "images/btn/btn_cancel.png";
const char* const kTickKey = "TestAdCard::tick";
// One above the pop-ups' own order, so that the card also covers a pop-up open on the same scene.
constexpr int kZOrder = ModalPopUp::kZOrder + 1;
constexpr float kMarkScale = 2.f;
constexpr float kCloseInsetPx = 40.f;
constexpr float kLineGapPx = 70.f;
} // namespace

TestAdCard* TestAdCard::show(Kind kind, const std::string& adUnitId) {
    qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    auto* card = new TestAdCard();
    card = qe::createWith(card, card->initWithKind(kind, adUnitId));
    if (!card) return nullptr;
    scene->addChild(card, kZOrder);
    return card;
}

bool TestAdCard::initWithKind(Kind kind, const std::string& adUnitId) {
    if (!Node::init()) return false;
    setName(kName);
    _kind = kind;
    _adUnitId = adUnitId;
    // An interstitial starts at 0: no tick is scheduled for it below, and isRewardEarned() is true
    // from the start, so the kind has to be checked before that answer means anything.
    _secondsLeft = kind == Kind::REWARDED_VIDEO ? kRewardSeconds : 0;
    const qe::Size win = qe::Director::getInstance()->getWinSize();
    setContentSize(win);

    qe::LayerColor* backdrop = qe::LayerColor::create(qe::Color4B(20, 24, 40, 255), win.width, win.height);
    qe::Label* mark = PopUpPanel::createLabel(kMark);
    qe::Label* kindLabel = PopUpPanel::createLabel(kind == Kind::REWARDED_VIDEO ? "Rewarded video" : "Interstitial");
    _countdown = PopUpPanel::createLabel(countdownText());
    _closeButton = MenuItemSpriteFrame::create(kCloseFrame, [this](qe::Ref* sender) { onBtnCloseTouched(sender); });
    if (!backdrop || !mark || !kindLabel || !_countdown || !_closeButton) return false;
    addChild(backdrop);
    const float gap = UiMetrics::px(kLineGapPx);
    mark->setScale(kMarkScale);
    mark->setPosition(win.width * 0.5f, win.height * 0.5f + gap);
    kindLabel->setPosition(win.width * 0.5f, win.height * 0.5f);
    _countdown->setPosition(win.width * 0.5f, win.height * 0.5f - gap);
    for (qe::Node* label : {static_cast<qe::Node*>(mark), static_cast<qe::Node*>(kindLabel),
                            static_cast<qe::Node*>(_countdown)})
        addChild(label);
    const float inset = UiMetrics::px(kCloseInsetPx);
    _closeButton->setPosition(win.width - inset, win.height - inset);
    qe::Menu* menu = qe::Menu::create(_closeButton, nullptr);
    menu->setPosition(0.f, 0.f);
    addChild(menu);
    ModalPopUp::swallowTouches(this);
    if (_secondsLeft > 0) schedule([this](float) { tick(); }, 1.f, kTickKey);
    return true;
}

void TestAdCard::tick() {
    if (_secondsLeft > 0) --_secondsLeft;
    // The tick that reaches 0 is the last: from 5, the fifth one stops the schedule and still
    // refreshes the text, which then says the reward is earned.
    if (_secondsLeft == 0) unschedule(kTickKey);
    _countdown->setString(countdownText());
}

std::string TestAdCard::countdownText() const {
    if (_kind == Kind::INTERSTITIAL) return "Close it whenever you like";
    if (_secondsLeft > 0) return "Reward in " + std::to_string(_secondsLeft) + " s";
    return "Reward earned: close the ad";
}

void TestAdCard::onBtnCloseTouched(qe::Ref*) {
    if (_closed) return;
    // Reporting comes before the removal, which takes the card off the stage and may free it;
    // onExit() then calls reportClosed() again and finds _closed set.
    reportClosed();
    removeFromParent();
}

void TestAdCard::onExit() {
    reportClosed();
    Node::onExit();
}

void TestAdCard::reportClosed() {
    if (_closed) return;
    // Set before the callbacks run, so that one which removes the card cannot make it report
    // twice.
    _closed = true;
    if (_kind == Kind::INTERSTITIAL) {
        Native::Callbacks::onInterstitialDismissed();
    } else {
        if (isRewardEarned())
            Native::Callbacks::onRewardedVideoCompleted(_adUnitId, desktop::DesktopServices::kRewardLabel,
                                                        desktop::DesktopServices::kRewardAmount);
        Native::Callbacks::onRewardedVideoClosed();
    }
}
