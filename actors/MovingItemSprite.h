#pragma once
// An item that moves (dropped from a block or by the weight boost): a
// GameObject drawn by its own sprite.
//
// What the hero and the game layer use of it is declared here; its fall
// and slide arrive with the items themselves. Until then `update` does
// nothing.

#include "actors/GameObject.h"
#include "engine/2d/Sprite.h"

#include <vector>

class TiledLayer;

class MovingItemSprite : public GameObject, public qe::Sprite {
public:
    ~MovingItemSprite() override;

    void update(float dt, TiledLayer* groundLayer, std::vector<TiledLayer*> maskLayers, const qe::Vec2& gravity);
    using qe::Sprite::update;
    void syncPosition() override;
    // A moving item has no position observers.
    void notifyObserver(PositionObserver* observer) const override;

    bool eaten = false;  // taken by the hero (set with dead)
    int itemType = 0;    // ItemType

protected:
    MovingItemSprite(int type, float x, float y, float w, float h, const qe::Size& tileSize, int rows, int cols);
};
