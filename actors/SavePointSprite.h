#pragma once
// A check point: the first time the hero touches it, it becomes his revive
// point and snapshots the level state.

#include "engine/2d/Sprite.h"

class Player;

class SavePointSprite : public qe::Sprite {
public:
    // Centred on the marker cell at `position`. Null when
    // "images/enemies/save_1.png" is missing.
    static SavePointSprite* create(Player* hero, const qe::Vec2& position);
    ~SavePointSprite() override;

    void update(float dt) override;

    bool reached = false;
    Player* hero = nullptr;  // not owned
    qe::Rect triggerBox;

protected:
    SavePointSprite() = default;
    [[nodiscard]] bool initAt(Player* hero, const qe::Vec2& position);
};
