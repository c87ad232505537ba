#pragma once
// The in-level overlay: the status row (lives, projectiles, coins of the
// level's total, remaining time, four boost indicators, pause) and the four
// control buttons (left, right, throw, jump). It turns multi-touch batches
// into the game layer's button calls, opens the pause pop-up, follows the
// level state's count events and applies the saved control layout. It is a
// child of the scrolling game layer and cancels the scrolling by observing
// the layer's position, so its coordinates are the screen's.

#include "actors/BoostIndicators.h"
#include "engine/2d/Node.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "level/Observer.h"

#include <map>
#include <vector>

namespace qe {
class EventCustom;
class Label;
class Sprite;
class Touch;
} // namespace qe

class BoostItemUINode;
class GameLayer;
class TouchSprite;

class HUDNode : public qe::Node, public BaseParrentObserver<qe::Node, qe::Vec2>, public BoostIndicators {
public:
    // Button order of getButtons().
    enum Button { BUTTON_PAUSE = 0, BUTTON_LEFT, BUTTON_RIGHT, BUTTON_FIRE, BUTTON_JUMP, BUTTON_COUNT };
    static constexpr int kPulseActionTag = 123;
    static constexpr const char* kPauseSound = "sound_btnDown.mp3";

    // Builds the HUD for `layer` (which may be null: touches then only
    // change the button pictures). Null when a picture or font is missing.
    static HUDNode* create(GameLayer* layer);
    ~HUDNode() override;

    // --- Building and layout ----------------------------------------------------
    void initLevelData();
    void updateLayout();
    // Widens the coin panel for the widest count the level can show.
    void layoutLabelCoin();
    // Left, right, jump and throw from the saved control layout, each
    // pulled back inside the visible area when it was saved outside it.
    void updateControlLayoutWithSavedSetting();
    void registerEvents();
    // The coin and projectile counts of the level state, for when they were
    // restored without a count event (a continue from a check point).
    void showLevelCounts();

    // --- Events and touches -------------------------------------------------------
    void onEventCustomFired(qe::EventCustom* event);
    void onTouchesBegan(const std::vector<qe::Touch*>& touches, qe::Event* event);
    void onTouchesMoved(const std::vector<qe::Touch*>& touches, qe::Event* event);
    void onTouchesEnded(const std::vector<qe::Touch*>& touches, qe::Event* event);
    void handleTouches();

    // Called by the game layer once per step: the clock text of timeLeft.
    void update(float dt) override;
    // The game layer moved: stay fixed on the screen.
    void subjectNotifyUpdate(const qe::Node* subject, const qe::Vec2& position) override;

    // --- Boost indicators (called by the hero) -------------------------------------
    void showEnabledBoostShield() override;
    void showEnabledBoostManget() override;
    void showEnabledBoostMoveSpeed() override;
    void showEnabledBoostJumpHigh() override;

    // --- Inspection -----------------------------------------------------------------
    // Pause, left, right, fire, jump.
    const std::vector<TouchSprite*>& getButtons() const { return buttons; }
    TouchSprite* getButton(Button button) const;
    qe::Label* getLifeLabel() const { return lifeLabel; }
    qe::Label* getCoinLabel() const { return coinLabel; }
    qe::Label* getTimeLabel() const { return timeLabel; }
    qe::Label* getBulletLabel() const { return bulletLabel; }
    qe::Sprite* getCoinPanel() const { return coinPanel; }
    qe::Sprite* getCoinIcon() const { return coinIcon; }
    qe::Sprite* getHeartIcon() const { return heartIcon; }
    qe::Sprite* getBulletIcon() const { return bulletIcon; }
    BoostItemUINode* getIndicator(int kind) const;
    int getTotalCoins() const { return totalCoins; }
    size_t getActiveTouchCount() const { return activeTouches.size(); }

    bool jumpHeld = false;
    bool fireHeld = false;
    bool pauseOpen = false;  // the pause pop-up is shown
    float timeLeft = 0.f;    // seconds; counted down by the game layer

protected:
    HUDNode() = default;
    [[nodiscard]] bool initWithLayer(GameLayer* layer);
    bool createElements();
    void addElements();
    void placeStatusRow();
    // Opens the pause pop-up; false when it is open already, the hero is
    // dying or it cannot be made.
    bool openPausePopup();
    void pulse(qe::Node* icon);
    void showCoins(int coins);
    void showBullets(int bullets);
    // Calls the direction buttons whose touched state differs from the given ones.
    void reportDirections(bool wasLeft, bool wasRight);
    void reportJumpRelease();
    void untouchAll();
    static int valueOf(qe::EventCustom* event, bool& found);

    int totalCoins = 0;
    qe::Sprite* heartIcon = nullptr;
    qe::Sprite* coinPanel = nullptr;  // nine-slice
    qe::Sprite* coinIcon = nullptr;
    qe::Sprite* bulletIcon = nullptr;
    TouchSprite* pauseButton = nullptr;
    TouchSprite* leftButton = nullptr;
    TouchSprite* rightButton = nullptr;
    TouchSprite* fireButton = nullptr;
    TouchSprite* jumpButton = nullptr;
    qe::Label* lifeLabel = nullptr;
    qe::Label* coinLabel = nullptr;
    qe::Label* timeLabel = nullptr;
    qe::Label* bulletLabel = nullptr;
    qe::EventListenerTouchAllAtOnce* touchListener = nullptr;
    BoostItemUINode* shieldIndicator = nullptr;
    BoostItemUINode* magnetIndicator = nullptr;
    BoostItemUINode* speedIndicator = nullptr;
    BoostItemUINode* jumpIndicator = nullptr;
    GameLayer* gameLayer = nullptr;  // not owned
    std::vector<TouchSprite*> buttons;
    std::map<int, qe::Touch*> activeTouches;  // not retained: a touch lives from its begin to its end batch
};
