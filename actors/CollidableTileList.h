#pragma once
// The collidable tiles under an actor's collision box, rebuilt every step in
// reading order: three parallel lists of box, collision flags and tile id.
// Cleared between steps, not freed.

#include "actors/StaticObject.h"

#include <cstdint>
#include <vector>

class CollidableTileList {
public:
    virtual ~CollidableTileList();

    void clear();
    size_t size() const { return tiles.size(); }

    std::vector<StaticObject> tiles;
    std::vector<uint16_t> flags;
    std::vector<int> gids;
};
