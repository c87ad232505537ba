#pragma once
// One of the coins a treasure carries. Hidden and idle until launched; then
// it pops up, homes in on the hero and adds one coin to the level when it
// touches him. A coin already shown when the level is won counts at once.
// Each coin counts at most once.

#include "engine/2d/Sprite.h"

#include <vector>

namespace qe {
class Component;
class EventCustom;
} // namespace qe

class Player;

class TreasureCoinSprite : public qe::Sprite {
public:
    static constexpr int COINS_PER_TREASURE = 15;
    static constexpr double RELEASE_INTERVAL = 0.1;  // seconds between two coins of a treasure
    static constexpr float LAUNCH_SCALE = 0.6f;
    static constexpr float POP_SCALE_SECONDS = 0.4f;
    static constexpr float POP_RISE_SECONDS = 0.5f;
    static constexpr float POP_RISE = 75.f;        // design points
    static constexpr float HOMING_ACCELERATION = 0.5f;
    static constexpr float ARRIVAL_DISTANCE = 5.f;  // design points
    static constexpr float SPIN_FRAME_SECONDS = 0.2f;

    // Launches every coin of `coins` from `from`, the last one first, each
    // RELEASE_INTERVAL after the previous; empties the list.
    static void releaseCoins(std::vector<TreasureCoinSprite*>& coins, const qe::Vec2& from);

    // Null when the coin frame is missing. `hero` may be null (the coin then never homes).
    static TreasureCoinSprite* create(Player* hero);
    ~TreasureCoinSprite() override;

    // Waits `delay` seconds, pops up, then homes in on the hero.
    void moveToPlayer(float delay);
    void applyCompToMoveToPlayer();
    // While homing: the pull, then the touch test.
    void update(float dt) override;
    // Counts the coin (once) and takes it away.
    void finishedMove();
    // The level-completed event counts a shown coin at once.
    void onEventCustomFired(qe::EventCustom* event);
    // The per-frame update is this class's own: components run inside it.
    bool addComponent(qe::Component* component) override;

    bool collected = false;
    bool moving = false;
    Player* hero = nullptr;  // not owned

protected:
    TreasureCoinSprite() = default;
    [[nodiscard]] bool initCoin(Player* hero);
};
