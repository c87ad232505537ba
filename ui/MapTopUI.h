#pragma once
// The bar along the top of the world map: the gem count with a button to buy
// more, the free gift that can be collected every 12 hours with its
// countdown, and buttons for the upgrade shop, a rewarded video for gems,
// rating, other games and the maker's social page. It credits the gems of a
// rewarded video watched from the map.

#include "engine/2d/Node.h"

namespace qe {
class EventCustom;
class Label;
class LayerColor;
class Menu;
class Scale9Sprite;
class Scene;
class Sprite;
} // namespace qe
class MenuItemSpriteFrame;
class UserDiamondLabel;

class MapTopUI : public qe::Node {
public:
    static constexpr int kShowZOrder = 99999;
    static constexpr unsigned kGiftGems = 50;
    static constexpr unsigned kVideoGems = 100;
    static constexpr float kGiftTimerSeconds = 1.f;
    static constexpr int kFreeWobbleTag = 231;
    static constexpr const char* kButtonSound = "sound_btnDown.mp3";
    static constexpr const char* kWatchFinishEvent = "ADS_EVENT_CUSTOM_WATCH_FINISH_STATE";
    static constexpr const char* kWaitMessage = "Please wait till next reward!";
    static constexpr const char* kOfflineMessage = "Please check your Internet Connection!";

    // Named "SelectWorldAndStageTopUI". Null when a picture or font is missing.
    static MapTopUI* create();
    // Creates the bar and adds it along the top of the scene (the running
    // scene when null); nothing when there is neither.
    static void show(qe::Scene* scene);
    // Centred along the top of the safe area.
    void placeOnWindow();
    // A resized window: the bar spans the new width (shrunk when narrower than its row) and is placed again.
    void layOutForWindow();

    void onBtnAddDiamondTouched(qe::Ref* sender);
    void onBtnCollectTouched(qe::Ref* sender);
    void onBtnShopTouched(qe::Ref* sender);
    void onBtnWatchVideoTouched(qe::Ref* sender);
    void onBtnRateTouched(qe::Ref* sender);
    void onBtnMoreGameTouched(qe::Ref* sender);
    void onBtnFacebookPageTouched(qe::Ref* sender);

    // Shows the gift ready or counting down, from the stored gift moment;
    // a countdown starts the one-second timer.
    void checkGiftDuration();
    // Each second while counting down.
    void scheduleTimer(float delta);
    // The "free" caption wobbles while a rewarded video is ready.
    void checkFreeTextAction();
    // A rewarded video watched to its end pays kVideoGems.
    void onEventCustomFired(qe::EventCustom* event);

    // The watch-video button follows the ad service's readiness.
    void update(float delta) override;

    bool isGiftReady() const { return giftReady; }
    qe::Menu* getMenu() const { return menu; }
    qe::Label* getGiftTimerLabel() const { return giftTimerLabel; }
    qe::Label* getGiftAmountLabel() const { return giftAmountLabel; }
    qe::Sprite* getCollectCaption() const { return collectCaption; }
    qe::Sprite* getFreeCaption() const { return freeCaption; }
    UserDiamondLabel* getGemLabel() const { return gemLabel; }
    MenuItemSpriteFrame* getAddGemsButton() const { return addGemsButton; }
    MenuItemSpriteFrame* getGiftButton() const { return giftButton; }
    MenuItemSpriteFrame* getShopButton() const { return shopButton; }
    MenuItemSpriteFrame* getWatchVideoButton() const { return watchVideoButton; }
    MenuItemSpriteFrame* getRateButton() const { return rateButton; }
    MenuItemSpriteFrame* getMoreGamesButton() const { return moreGamesButton; }
    MenuItemSpriteFrame* getPageButton() const { return pageButton; }

protected:
    MapTopUI() = default;
    [[nodiscard]] bool init() override;
    bool createElements();
    void layOut();
    void fitGemLabel();
    void fitToWidth();
    // Swallows the touches that begin on the bar, so the map does not scroll under it.
    void swallowTouchesOnBar();
    // Ready: the button enabled, the caption and "x50" shown. Counting down:
    // the button disabled and the time left shown instead.
    void showGift(bool ready);
    // The time left until the gift moment, in whole seconds (0 once it has come).
    int secondsUntilGift();

    qe::LayerColor* barShade = nullptr;
    qe::Scale9Sprite* gemPanel = nullptr;
    qe::Sprite* gemIcon = nullptr;
    qe::Sprite* collectCaption = nullptr;
    qe::Sprite* collectGlow = nullptr;
    qe::Sprite* shopCaption = nullptr;
    qe::Sprite* freeCaption = nullptr;
    qe::Sprite* rateCaption = nullptr;
    qe::Sprite* moreGamesCaption = nullptr;
    qe::Sprite* pageCaption = nullptr;
    qe::Label* giftTimerLabel = nullptr;
    UserDiamondLabel* gemLabel = nullptr;
    qe::Label* giftAmountLabel = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* addGemsButton = nullptr;
    MenuItemSpriteFrame* giftButton = nullptr;
    MenuItemSpriteFrame* shopButton = nullptr;
    MenuItemSpriteFrame* watchVideoButton = nullptr;
    MenuItemSpriteFrame* rateButton = nullptr;
    MenuItemSpriteFrame* moreGamesButton = nullptr;
    MenuItemSpriteFrame* pageButton = nullptr;
    bool giftReady = false;
};
