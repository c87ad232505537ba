#pragma once
// The goal: when the hero touches it the level is completed. Its waving
// flag is a separate sprite the game layer places next to it.

#include "engine/2d/Sprite.h"

class GameLayer;
class Player;

class EndPointSprite : public qe::Sprite {
public:
    // Bottom-left at `position`. Null when "images/enemies/flag.png" is missing.
    static EndPointSprite* create(Player* hero, GameLayer* layer, const qe::Vec2& position);
    ~EndPointSprite() override;

    // The waving flag at the goal's anchor and position (not a child), or null.
    qe::Sprite* createFlagSprite();
    void update(float dt) override;

    Player* hero = nullptr;          // not owned
    GameLayer* gameLayer = nullptr;  // not owned
    qe::Rect goalBox;

protected:
    EndPointSprite() = default;
    [[nodiscard]] bool initAt(Player* hero, GameLayer* layer, const qe::Vec2& position);
};
