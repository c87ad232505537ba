#pragma once
// The scene of one level: its only child is the game layer.

#include "engine/2d/Scene.h"

class GameScene : public qe::Scene {
public:
    static GameScene* create();
    [[nodiscard]] bool init() override;

protected:
    GameScene() = default;
};
