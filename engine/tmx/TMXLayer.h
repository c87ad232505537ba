#pragma once
// One tile layer of a map drawn from one atlas tile-set: the cells' global
// ids, tile sprites made on demand for single cells, and the whole layer
// drawn as one batch of quads on the tile-set's texture.
//
// Cells are addressed (column, row) with rows counted from the top, as in
// the file; positions are in points with y up and the layer's bottom-left
// corner at (0, 0). A cell's tile is drawn with its bottom-left corner on
// the cell's and the tile-set's tile offset added. Non-orthogonal maps are
// placed as if they were orthogonal.
//
// Children of the layer are its tile sprites (tag = cell index, row-major
// from the top row) and free batch sprites (tags above every cell index).
// Both use the layer's texture, so they join the batch the layer's cells
// form as long as nothing of another texture is drawn between them.

#include "engine/2d/Node.h"
#include "engine/base/Value.h"
#include "engine/math/Size.h"
#include "engine/renderer/Renderer.h"
#include "engine/tmx/TMXTilesetInfo.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qe {

class Sprite;
class Texture2D;
class TMXLayerInfo;
class TMXMapInfo;

class TMXLayer : public Node {
public:
    // Autoreleased; null without a tile-set or layer description. The layer
    // takes the description's cell arrays (the description can no longer
    // answer cell queries). An atlas image that cannot be loaded leaves the
    // layer without texture: its cells still answer, nothing is drawn
    // (reported through logDebug).
    static TMXLayer* create(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    ~TMXLayer() override;
    [[nodiscard]] virtual bool initWithTilesetInfo(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // Builds the cached quads of every cell now rather than before the first draw.
    void setupTiles();

    // --- Description ---------------------------------------------------------
    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& name) { _layerName = name; }
    // In tiles.
    const Size& getLayerSize() const { return _layerSize; }
    // The map's tile size in texture pixels; one cell is this / content scale points.
    const Size& getMapTileSize() const { return _mapTileSize; }
    // One cell in points.
    Size getTileSizeInPoints() const;
    TMXTilesetInfo* getTileSet() const { return _tileset; }
    // Null when the atlas image could not be loaded.
    Texture2D* getTexture() const { return _texture; }
    ValueMap& getProperties() { return _properties; }
    // Value::Null when absent.
    Value getProperty(const std::string& name) const;

    // --- Cells -----------------------------------------------------------------
    bool isValidCoord(const Vec2& tileCoordinate) const;
    // The cell's global id (flip bits removed, written to `flags` if given); 0 outside the layer.
    virtual uint32_t getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags = nullptr) const;
    // Every cell's global id, row-major from the top row.
    const std::vector<uint32_t>& getTileGIDs() const { return _tiles; }
    // Changes a cell (ignored outside the layer). A cell with a tile sprite
    // keeps the sprite and shows the new tile on it; id 0 removes the sprite.
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate, uint32_t flags = 0);
    // The bottom-left corner of the cell, points, y up.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;
    // Where the tile of `gid` lies in the tile-set's atlas, y down from the
    // image's top-left: texture pixels, and the same in points.
    Rect getTileRectForGID(uint32_t gid) const;
    Rect getTileRectInPointsForGID(uint32_t gid) const;

    // --- Tile sprites ----------------------------------------------------------
    // The cell's tile as a sprite child, made on first request and kept; it
    // is drawn instead of the cell's quad. Anchored at its bottom-left corner
    // on the cell (a tile flipped across its diagonal: anchored at its middle
    // on the cell's middle). Null for an empty cell, one outside the layer or
    // an id that is not in the layer's tile-set.
    Sprite* getTileAt(const Vec2& tileCoordinate);
    // The tile sprite already made for the cell, or null; never makes one.
    Sprite* getTileSpriteAt(const Vec2& tileCoordinate) const;
    // Empties the cell; through removeChild when it has a tile sprite.
    void removeTileAt(const Vec2& tileCoordinate);
    // Removing a tile sprite empties its cell.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // --- Free sprites in the batch --------------------------------------------
    // Adds a sprite drawn with the layer's texture as a child above every
    // cell; its tag (returned) is above every cell index.
    int addBatchSprite(Sprite* sprite);

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    TMXLayer();

    // One cell's tile in layer space: an axis-aligned box and its corners'
    // texture coordinates (after the cell's flips).
    struct CellQuad {
        float x0, y0, x1, y1;
        Tex2F bl, br, tl, tr;
    };

    size_t cellIndex(int col, int row) const { return size_t(row) * size_t(_width) + size_t(col); }
    // A cell's bottom-left corner in points (y up), cells of `cellPoints` each.
    Vec2 cornerOf(float col, float row, const Size& cellPoints) const {
        return Vec2(col * cellPoints.width, (float(_height) - row - 1.f) * cellPoints.height);
    }
    bool cellOf(const Vec2& tileCoordinate, size_t& index) const;
    // Inline: asked for every cell when the quads are built.
    bool drawable(uint32_t gid) const {
        return gid != 0 && _tileset && !_tileset->isImageCollection() && _tileset->containsGID(gid);
    }
    // What one tile of the atlas puts into every quad that shows it.
    struct AtlasTile {
        float width, height;  // atlas pixels
        float l, r, t, b;     // texture coordinates of its edges
    };
    AtlasTile atlasTileFor(uint32_t gid) const;
    // The cell's quad showing `tile`; `scale` is the content scale factor.
    void placeQuad(size_t cell, const AtlasTile& tile, float scale, CellQuad& quad) const;
    void refreshCellQuad(size_t cell);
    void dropCellQuad(size_t cell);
    void showTileOnSprite(Sprite* sprite, size_t cell) const;
    // Cell ranges that can show inside the visible area; false when none can.
    bool visibleCells(const AffineTransform& transform, int& col0, int& col1, int& row0, int& row1) const;

    std::string _layerName;
    Size _layerSize;
    int _width = 0;
    int _height = 0;
    Size _mapTileSize;
    TMXTilesetInfo* _tileset = nullptr;  // retained
    Texture2D* _texture = nullptr;       // retained
    ValueMap _properties;
    std::vector<uint32_t> _tiles;  // global ids, row-major from the top row
    std::vector<uint32_t> _flags;  // TMXTileFlag bits per cell

    bool _quadsBuilt = false;
    std::vector<CellQuad> _quads;
    std::vector<int32_t> _quadOfCell;  // -1: nothing drawn for the cell
    std::vector<int32_t> _freeQuads;
    std::vector<V2F_C4B_T2F_Quad> _frameQuads;  // scratch of draw(), kept for its capacity
    // Cells drawn beyond their own box (oversized tiles, tile offsets), for culling.
    int _cullMarginCells = 1;

    std::unordered_map<size_t, Sprite*> _tileSprites;  // cell -> child (owned as a child)
    std::unordered_map<const Node*, size_t> _cellOfTileSprite;  // the reverse, whatever the child's tag
    int _batchSpriteCount = 0;
};

} // namespace qe
