#pragma once
// A collectable placed in the item layer: a box (the sprite's) drawn by its
// own sprite and linked to its tile (the tile's removal removes it). The
// magnet boost pulls it to the hero; the weight boost turns it into a
// falling item. A treasure carries the coins it releases when it goes.
//
// Until the item kinds land, `create` builds nothing and the pulls do nothing.

#include "actors/StaticObject.h"
#include "engine/2d/Sprite.h"

#include <vector>

class Player;
class TreasureCoinSprite;

class StaticItemSprite : public StaticObject, public qe::Sprite {
public:
    // Null for an unknown type or a missing frame. `centre` in level points.
    static StaticItemSprite* create(const int& type, const int& column, const int& row, const qe::Vec2& centre);
    ~StaticItemSprite() override;

    void onEnterGameViewArea() override;
    void onExitGameViewArea() override;

    // Starts flying to the hero, who eats the item on arrival.
    virtual void moveToPlayerByMagnet(Player* hero);
    void scheduleMoveToPlayer(float dt);
    // Replaces the item by a falling one in the game layer.
    virtual void changeToMovingItemSprite();

    int column = 0;
    int row = 0;
    int itemType = 0;  // ItemType
    Player* magnetTarget = nullptr;
    std::vector<TreasureCoinSprite*> treasureCoins;

protected:
    StaticItemSprite() = default;
};
