#pragma once
// Asks the player to rate the game: "rate" opens the store's rating page
// (the rating helper then waits for the player to come back), "later"
// closes and resumes the level. Opening it pauses what runs beneath.

#include "toolkit/ModalPopUp.h"

namespace qe {
class Menu;
class Scale9Sprite;
class Sprite;
} // namespace qe
class MenuItemSpriteFrame;

class RateAppPopUp : public ModalPopUp {
public:
    static constexpr int kShowZOrder = 99999;
    static constexpr float kBoardWidthPx = 485.f, kBoardHeightPx = 285.f;

    // Named "RateAppPopUp"; null when a picture is missing.
    static RateAppPopUp* create();
    // Created, centred on the window and added to the running scene (the
    // opening is logged); null when no scene runs or creation fails.
    static RateAppPopUp* show();

    // Sends the pause event, then opens.
    void onEnter() override;

    void onBtnRateTouched(qe::Ref* sender);
    void onBtnLaterTouched(qe::Ref* sender);

    qe::Scale9Sprite* getBoard() const { return board; }
    qe::Sprite* getTitle() const { return title; }
    qe::Sprite* getStarText() const { return starText; }
    MenuItemSpriteFrame* getRateButton() const { return rateButton; }
    MenuItemSpriteFrame* getLaterButton() const { return laterButton; }

protected:
    RateAppPopUp() = default;
    [[nodiscard]] bool init() override;
    void layOut();

    qe::Scale9Sprite* board = nullptr;
    qe::Sprite* title = nullptr;
    qe::Sprite* starText = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* rateButton = nullptr;
    MenuItemSpriteFrame* laterButton = nullptr;
};
