#pragma once
// A falling item (made from a placed item by the weight boost): a
// GameObject drawn by its own sprite. It falls under gravity, slides down
// slopes, is held by walls and floors, hides behind shown masks and dies
// when it leaves the level at the bottom or on the left. The hero takes it
// by touching it; a taken treasure launches its coins when it is removed.

#include "actors/GameObject.h"
#include "engine/2d/Sprite.h"

#include <vector>

namespace qe {
class Component;
}

class TiledLayer;
class TreasureCoinSprite;

class MovingItemSprite : public GameObject, public qe::Sprite {
public:
    // Points per frame, not scaled by the content scale factor.
    static constexpr float SLIDE_ACCEL = 1.f;
    static constexpr float MAX_SLIDE_SPEED = 3.f;
    static constexpr float MAX_WALL_CORRECTION = 4.f;

    // Lengths in points. Null for an unknown type or a missing frame; the
    // box takes the sprite's size whatever `w` and `h` say.
    static MovingItemSprite* create(const int& type, const float& x, const float& y, const float& w, const float& h,
                                    const float& insetLeft, const float& insetRight, const float& insetTop,
                                    const float& insetBottom, const qe::Vec2& velocity, const qe::Size& tileSize,
                                    const int& mapRows, const int& mapCols);
    static MovingItemSprite* create(const int& type, const float& x, const float& y, const qe::Vec2& velocity,
                                    const qe::Size& tileSize, const int& mapRows, const int& mapCols);
    static MovingItemSprite* create(const int& type, const float& x, const float& y, const qe::Size& tileSize,
                                    const int& mapRows, const int& mapCols);
    ~MovingItemSprite() override;

    // One level step with the level's gravity; nothing once dead.
    void update(float dt, TiledLayer* groundLayer, std::vector<TiledLayer*> maskLayers, const qe::Vec2& gravity);
    using qe::Sprite::update;
    // Walls (held at most MAX_WALL_CORRECTION per step, speed kept), slopes,
    // floors and ceilings; notes the slopes touched for the next step's slide.
    void resolveTileCollisions(bool unused, TiledLayer* layer);
    // Hidden exactly while a mask over the item is shown.
    void resolveMaskTileCollisions(TiledLayer* mask);

    // Sprite at the centre of the box.
    void syncPosition() override;
    void setPosition(const qe::Vec2& position) override;
    void setPosition(float x, float y);
    void updateComponents(const float& dt) override;
    // A moving item has no position observers.
    void notifyObserver(PositionObserver* observer) const override;
    // Components run only inside the level step.
    bool addComponent(qe::Component* component) override;

    // A coin spins.
    void onEnter() override;
    // An eaten treasure launches its coins.
    void onExit() override;

    bool slideRight = false;  // a slope falling to the right was touched in the last pass
    bool slideLeft = false;   // a slope rising to the right was touched in the last pass
    bool eaten = false;       // taken by the hero (set with dead)
    int itemType = 0;         // ItemType
    std::vector<TreasureCoinSprite*> treasureCoins;  // children of the game layer

protected:
    MovingItemSprite(int type, float x, float y, float w, float h, float insetLeft, float insetRight, float insetTop,
                     float insetBottom, const qe::Vec2& velocity, const qe::Size& tileSize, int rows, int cols);
    [[nodiscard]] bool initItem();
    void applySlide();
    void landOrHitCeiling(const Collision& floor);
};
