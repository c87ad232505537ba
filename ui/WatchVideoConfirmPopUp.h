#pragma once
// Asks whether to watch a rewarded video for a number of gems. The caller
// sets what yes does; either answer closes the question. Opening it sends
// the pause event; closing sends no resume, so a pause panel beneath (or
// whatever else paused the level) keeps the level paused.

#include "toolkit/ModalPopUp.h"

#include <functional>

namespace qe {
class Label;
class Menu;
class Scale9Sprite;
class Sprite;
} // namespace qe
class MenuItemSpriteFrame;

class WatchVideoConfirmPopUp : public ModalPopUp {
public:
    static constexpr int kShowZOrder = 99999;
    static constexpr const char* kMessage = "Watch a short video \nto earn free gems!";

    // Named "WatchVideoConfirmPopUp". Null when a picture or font is missing.
    static WatchVideoConfirmPopUp* create(int gems);
    // Created, centred on the window and added to the running scene; null
    // when no scene runs or creation fails.
    static WatchVideoConfirmPopUp* show(int gems);

    // Pauses what runs beneath (pause event true) and opens.
    void onEnter() override;

    // Runs confirmCallback (if set) and closes.
    void onBtnYesTouched(qe::Ref* sender);
    void onBtnNoTouched(qe::Ref* sender);

    // Sends "EVENT_CUSTOM_GAME_PAUSE_STATUS" with {"paused": paused}.
    void dispatchPauseEvent(const bool& paused);

    std::function<void()> confirmCallback;

    int getGems() const { return gems; }
    qe::Label* getAmountLabel() const { return amountLabel; }
    qe::Label* getMessageLabel() const { return messageLabel; }
    MenuItemSpriteFrame* getYesButton() const { return yesButton; }
    MenuItemSpriteFrame* getNoButton() const { return noButton; }

protected:
    WatchVideoConfirmPopUp() = default;
    [[nodiscard]] bool initWithGems(int amount);
    void layOut();

    qe::Scale9Sprite* board = nullptr;
    qe::Sprite* gemIcon = nullptr;
    qe::Label* amountLabel = nullptr;
    qe::Label* messageLabel = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* yesButton = nullptr;
    MenuItemSpriteFrame* noButton = nullptr;
    int gems = 0;
};
