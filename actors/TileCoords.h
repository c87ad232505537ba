#pragma once
// Level points to map cells and back, for a map of `rows` rows of tiles of
// `tile` size: columns from the left, rows from the top, points from the
// map's bottom-left with y up. Shared by every actor that looks at tiles.

#include "engine/math/Size.h"

#include <algorithm>
#include <cmath>

namespace tilecoords {

inline int colForX(float x, const qe::Size& tile) { return int(std::floor(x / tile.width)); }
// A y exactly on a tile's top edge belongs to the tile below.
inline int rowForY(float y, const qe::Size& tile, int rows) { return int(float(rows) - std::ceil(y / tile.height)); }
inline int xForCol(int col, const qe::Size& tile) { return int(float(col) * tile.width); }
// Never negative.
inline int yForRow(int row, const qe::Size& tile, int rows) {
    return int(std::max(0.f, tile.height * float(rows - 1 - row)));
}
inline bool validCoord(int col, int row, int rows, int cols) {
    return col >= 0 && row >= 0 && col < cols && row < rows;
}

} // namespace tilecoords
