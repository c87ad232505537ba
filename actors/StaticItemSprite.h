#pragma once
// A collectable placed in the item layer: a box (the sprite's) drawn by its
// own sprite and linked to its tile (the tile's removal removes it). The
// magnet boost pulls it to the hero; the weight boost turns it into a
// falling item. A treasure carries the coins it releases when it leaves
// the scene.

#include "actors/StaticObject.h"
#include "engine/2d/Sprite.h"

#include <vector>

namespace qe {
class Action;
class Component;
} // namespace qe

class Player;
class TreasureCoinSprite;

class StaticItemSprite : public StaticObject, public qe::Sprite {
public:
    // Seconds between the magnet's arrival and the item leaving its parent.
    static constexpr float MAGNET_REMOVE_DELAY = 0.1f;
    // The magnet delivers when the item is this close to the hero sprite (points, not scaled).
    static constexpr float MAGNET_ARRIVAL_DISTANCE = 1.f;
    static constexpr float MAGNET_ACCELERATION = 0.1f;
    static constexpr float COIN_SPIN_FRAME_SECONDS = 0.1f;

    // The sprite frame of an item kind; null for a kind without a picture.
    static const char* frameForType(int type);
    // The coin's endless spin (frames coin_1 to coin_6); null without frames.
    static qe::Action* createCoinSpin(float frameSeconds);

    // Null for an unknown type or a missing frame. `centre` in level points.
    static StaticItemSprite* create(const int& type, const int& column, const int& row, const qe::Vec2& centre);
    ~StaticItemSprite() override;

    // Shown in view, hidden out of it, unless a mask governs the item (alwaysActive).
    void onEnterGameViewArea() override;
    void onExitGameViewArea() override;

    // A coin starts spinning.
    void onEnter() override;
    // A treasure launches its coins towards the hero.
    void onExit() override;
    // Components run only while the magnet restarts the per-frame update.
    bool addComponent(qe::Component* component) override;

    // Starts flying to the hero, who eats the item on arrival.
    virtual void moveToPlayerByMagnet(Player* hero);
    // Per-frame arrival check of the magnet pull.
    void scheduleMoveToPlayer(float dt);
    // Replaces the item by a falling one in the game layer (only removes it elsewhere).
    virtual void changeToMovingItemSprite();

    int column = 0;
    int row = 0;
    int itemType = 0;  // ItemType
    Player* magnetTarget = nullptr;
    // Filled by the game layer; the coins are its children.
    std::vector<TreasureCoinSprite*> treasureCoins;

protected:
    StaticItemSprite() = default;
    [[nodiscard]] bool initItem(int type, int column, int row, const qe::Vec2& centre);
};
