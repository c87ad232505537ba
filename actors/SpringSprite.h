#pragma once
// A spring of the level: catches the falling hero on its top, compresses
// under him for eight steps and then releases him into a spring launch.
// The top of its bounding box follows the compression.

#include "engine/2d/Sprite.h"

class Player;

class SpringSprite : public qe::Sprite {
public:
    static constexpr int RELEASE_COUNT = 8;  // steps of compression before the launch

    // Centred on the marker cell at `position` (its bottom-left), sunk by one
    // point. Null when "images/enemies/spring_3.png" is missing.
    static SpringSprite* create(const qe::Vec2& position);
    ~SpringSprite() override;

    // Called every step by the game layer: catches the hero falling onto it.
    void update(float dt, Player* hero);
    using qe::Sprite::update;
    // One step of compression, called by the hero standing on it.
    void stepFrame();
    // The engine's box, its top lowered to the compression of frameIndex.
    qe::Rect getBoundingBox() const override;
    float getTop() const { return getBoundingBox().getMaxY(); }

    bool released = false;
    int count = 0;       // steps since the hero landed
    int frameIndex = 0;  // 0 to 3

protected:
    SpringSprite() = default;
    [[nodiscard]] bool initAt(const qe::Vec2& position);
};
