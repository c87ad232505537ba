#pragma once
// One tile layer of a map: its cells' global ids (flip bits taken off) and
// the flip bits of every cell, row-major from the top row as in the file.

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/tmx/TMXTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qe {

class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo() = default;

    Size getLayerSize() const { return Size(float(width), float(height)); }
    // Cell (x, y): column x, row y counted from the top.
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    size_t indexOf(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
    // 0 outside the layer.
    uint32_t getGIDAt(int x, int y) const { return contains(x, y) ? tiles[indexOf(x, y)] : 0; }
    uint32_t getFlagsAt(int x, int y) const { return contains(x, y) ? flags[indexOf(x, y)] : 0; }
    // Ignored outside the layer.
    void setGIDAt(int x, int y, uint32_t gid, uint32_t cellFlags = 0) {
        if (!contains(x, y)) return;
        tiles[indexOf(x, y)] = gid;
        flags[indexOf(x, y)] = cellFlags;
    }

    std::string name;
    int width = 0;   // tiles
    int height = 0;  // tiles
    bool visible = true;
    float opacity = 1.f;  // 0..1
    Vec2 offset;          // pixels, y down as in the file
    ValueMap properties;
    // width × height entries each. A layer node may move them out; the
    // description is then no longer usable for cell queries.
    std::vector<uint32_t> tiles;
    std::vector<uint32_t> flags;  // TMXTileFlag bits of each cell
    TMXAttributes attributes;
};

} // namespace qe
