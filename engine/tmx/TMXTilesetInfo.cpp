/*
 * Locates a tile inside its tile-set's image, working out the column count when the file gives
 * none.
 */
#include "engine/tmx/TMXTilesetInfo.h"

#include <algorithm>

namespace qe {

int TMXTilesetInfo::getColumns() const {
    if (columns > 0) return columns;
    if (tileSize.width <= 0 || imageSize.width <= 0 || spacing < 0) return 0;
    // The last tile has no spacing after it, hence the added one: width 256, margin 2, spacing 2
    // and tile 32 give 254 / 34, so 7.
    return std::max(0, int((imageSize.width - 2 * margin + spacing) / (tileSize.width + spacing)));
}

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    const uint32_t local = gid - firstGid;
    if (isImageCollection()) {
        auto it = tileImages.find(static_cast<int>(local));
        return it == tileImages.end() ? Rect() : Rect(Vec2::ZERO, it->second.size);
    }
    // At least 1, so the modulo and division below cannot divide by zero.
    const uint32_t perRow = uint32_t(std::max(1, getColumns()));
    const float x = float(margin) + (tileSize.width + float(spacing)) * float(local % perRow);
    const float y = float(margin) + (tileSize.height + float(spacing)) * float(local / perRow);
    return Rect(x, y, tileSize.width, tileSize.height);
}

} // namespace qe
