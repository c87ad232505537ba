#pragma once
// One tile-set of a map: an atlas image cut into tiles, or a collection of
// separate tile images. Global tile ids firstGid.. belong to it.

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/tmx/TMXTypes.h"

#include <cstdint>
#include <map>
#include <string>

namespace qe {

struct TMXTileImage {
    std::string source;  // as written in the file (the game uses it as a sprite-frame name)
    std::string path;    // resolved against the folder of the file that named it
    Size size;           // pixels; zero when the file does not say
};

class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo() = default;

    // True for ids of this tile-set: the atlas range, or a tile with its own image.
    // Inline: layers ask it for every cell they build.
    bool containsGID(uint32_t gid) const {
        if (gid < firstGid || gid == 0) return false;
        const uint32_t local = gid - firstGid;
        // Collection ids may have gaps (tiles removed in the editor).
        if (isImageCollection()) return tileImages.count(static_cast<int>(local)) > 0;
        return tileCount <= 0 || local < uint32_t(tileCount);
    }
    // A tile-set without an atlas image; its tiles are in tileImages.
    bool isImageCollection() const { return imageSource.empty(); }
    // Tiles per atlas row: the file's "columns", else computed from the image.
    int getColumns() const;
    // Where the tile of `gid` lies in the atlas: image pixels, origin at the
    // image's top-left, y down. For a collection tile: its whole image.
    // `gid` must belong to this tile-set (see containsGID).
    Rect getRectForGID(uint32_t gid) const;

    std::string name;
    uint32_t firstGid = 0;
    Size tileSize;  // pixels
    int spacing = 0;
    int margin = 0;
    Vec2 tileOffset;  // pixels, y down
    int tileCount = 0;  // 0 when neither the file nor the image size tells
    int columns = 0;    // as written; see getColumns()
    std::string imageSource;  // atlas image as written; "" for a collection
    std::string imagePath;    // atlas image resolved against the file's folder
    Size imageSize;           // pixels
    std::map<int, TMXTileImage> tileImages;  // local tile id -> its own image
    ValueMap properties;
    std::string sourceFile;  // resolved path of the external .tsx; "" when embedded
    // The <tileset> element's attributes; for an external tile-set those of
    // the .tsx file plus "firstgid" and "source" from the map.
    TMXAttributes attributes;
};

} // namespace qe
