#pragma once
// The layer that hosts one level. So far it builds the level's map from the
// level state's world and stage; the hero, the actors, the HUD and the
// fixed-step level loop join it with the level-in-play work.

#include "engine/2d/Scene.h"

class TiledMap;

class GameLayer : public qe::Layer {
public:
    static GameLayer* create();
    bool init() override;

    // The level's map, or null when its file could not be read.
    TiledMap* getTiledMap() const { return _map; }

protected:
    GameLayer() = default;

private:
    TiledMap* _map = nullptr;  // a child
};
