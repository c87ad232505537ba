#pragma once
// A marker tile taken from the map's "enemies" or "decoration" layer (or a
// spring from "ground"), handed to the game layer to build its actor or
// scenery picture from.

#include "engine/math/Vec2.h"

#include <string>
#include <utility>

struct OtherPropInfo {
    // Markers of the decoration layer are of this kind; all others are 0.
    static constexpr int KIND_DECORATION = 1;
    static constexpr int KIND_ACTOR = 0;

    OtherPropInfo(int propKind, int gid, const qe::Vec2& cellCorner, std::string imageSource)
        : tileId(gid), kind(propKind), position(cellCorner), image(std::move(imageSource)) {}

    bool isSpike = false;  // set by the loader for ids 146 to 150
    int tileId = 0;        // global tile id
    int kind = KIND_ACTOR;
    qe::Vec2 position;  // the cell's bottom-left corner, points, y up
    std::string image;  // the tile's image source (a sprite-frame name), or ""
};
