/*
 * Draws a grid of tile ids as textured quads and lets single cells be swapped for sprites. Ids and
 * flip bits per cell are the source; the quads are a cache in layer space, built at the first draw
 * and then patched cell by cell, so moving the layer does not rebuild them. Each frame, draw()
 * picks the cells near the screen, transforms their corners and sends them in one call. A cell
 * shows either its quad or its sprite, so changes to a cell must keep the ids, the quad slot and
 * the two sprite maps in step.
 */
#include "engine/tmx/TMXLayer.h"

#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/tmx/TMXLayerInfo.h"
#include "engine/tmx/TMXMapInfo.h"
#include "engine/tmx/TMXTilesetInfo.h"
#include "engine/tmx/TMXTypes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qe {

namespace {

// Marks a cell in _quadOfCell that has no slot in _quads.
constexpr int32_t kNoQuad = -1;
// Atlas tiles whose texture coordinates setupTiles keeps while it runs.
constexpr int kMaxCachedAtlasTiles = 4096;
// A tile flipped across its diagonal is a quarter turn of a mirrored one.
constexpr float kQuarterTurnDegrees = 90.f;

// Pixels divided by this give points. File sizes, atlas rectangles and offsets are in pixels,
// while everything placed in the layer is in points.
float contentScale() { return Director::getInstance()->getContentScaleFactor(); }

bool flippedDiagonally(uint32_t flags) { return (flags & TMXTileFlag::Diagonal) != 0; }

} // namespace

TMXLayer* TMXLayer::create(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    auto* layer = new TMXLayer();
    return createWith(layer, layer->initWithTilesetInfo(tileset, layerInfo, mapInfo));
}

TMXLayer::TMXLayer() = default;

// Gives back the references taken by setRetained() during init.
TMXLayer::~TMXLayer() {
    releaseAndNull(_tileset);
    releaseAndNull(_texture);
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tileset, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!tileset || !layerInfo || !init()) return false;
    setRetained(_tileset, tileset);
    _layerName = layerInfo->name;
    _width = layerInfo->width;
    _height = layerInfo->height;
    _layerSize = Size(float(_width), float(_height));
    // Without a map description the cells take the size of the tile-set's own tiles.
    _mapTileSize = mapInfo ? mapInfo->getTileSize() : tileset->tileSize;
    _properties = layerInfo->properties;
    _tiles = std::move(layerInfo->tiles);
    _flags = std::move(layerInfo->flags);
    // A moved-from vector has an unspecified content, so both are emptied explicitly.
    layerInfo->tiles.clear();
    layerInfo->flags.clear();
    size_t cells = size_t(_width) * size_t(_height);
    // Short or absent data is filled up with empty cells and surplus data is cut off. From here on
    // _tiles, _flags and _quadOfCell have the same length, so an index from cellIndex() fits all
    // three.
    _tiles.resize(cells, 0);
    _flags.resize(cells, 0);
    _quadOfCell.assign(cells, kNoQuad);

    if (!tileset->imagePath.empty()) {
        setRetained(_texture, TextureCache::getInstance()->addImage(tileset->imagePath));
        if (!_texture) logDebug("TMX layer %s: cannot load tile-set image %s", _layerName.c_str(), tileset->imagePath.c_str());
    }

    float scale = contentScale();
    Size cell = getTileSizeInPoints();
    setContentSize(Size(cell.width * float(_width), cell.height * float(_height)));
    // The file's offsets run y down.
    setPosition(Vec2(layerInfo->offset.x / scale, -layerInfo->offset.y / scale));
    // Clamped first so that the rounded value fits a byte: 0.5 gives 127.5 and is stored as 128.
    setOpacity(static_cast<uint8_t>(std::lround(std::clamp(layerInfo->opacity, 0.f, 1.f) * 255.f)));
    setVisible(layerInfo->visible);

    // How far a tile can reach out of its cell, in pixels, turned into whole cells for
    // visibleCells(). Tiles of 64x96 on a 32x32 grid without offset overhang by 64, which is 2
    // cells, so the margin becomes 3. One margin serves both axes, hence the larger overhang over
    // the smaller cell side.
    float overhang = std::max(tileset->tileSize.width - _mapTileSize.width, tileset->tileSize.height - _mapTileSize.height);
    overhang = std::max(0.f, overhang) + std::fabs(tileset->tileOffset.x) + std::fabs(tileset->tileOffset.y);
    // At least 1, so the division below never meets a zero tile size.
    float smallest = std::max(1.f, std::min(_mapTileSize.width, _mapTileSize.height));
    _cullMarginCells = 1 + int(std::ceil(overhang / smallest));
    return true;
}

Size TMXLayer::getTileSizeInPoints() const {
    float scale = contentScale();
    return Size(_mapTileSize.width / scale, _mapTileSize.height / scale);
}

Value TMXLayer::getProperty(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? Value::Null : it->second;
}

// --- Cells -------------------------------------------------------------------

bool TMXLayer::isValidCoord(const Vec2& c) const {
    // The upper bounds are exclusive, and a NaN coordinate fails the comparisons and counts as
    // outside.
    return c.x >= 0.f && c.y >= 0.f && c.x < float(_width) && c.y < float(_height);
}

bool TMXLayer::cellOf(const Vec2& c, size_t& index) const {
    if (!isValidCoord(c)) return false;
    // Fractions are cut off: in a layer 10 wide, (2.7, 1.2) is column 2, row 1, index 12.
    index = cellIndex(int(c.x), int(c.y));
    return true;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, uint32_t* flags) const {
    size_t cell = 0;
    if (!cellOf(tileCoordinate, cell)) {
        // Cleared here too, so the caller never reads a stale value.
        if (flags) *flags = 0;
        return 0;
    }
    if (flags) *flags = _flags[cell];
    return _tiles[cell];
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate, uint32_t flags) {
    size_t cell = 0;
    if (!cellOf(tileCoordinate, cell)) return;
    auto sprite = _tileSprites.find(cell);
    if (sprite != _tileSprites.end()) {
        if (gid == 0) {
            // removeChild() clears the cell and erases this map entry, so the iterator must not be
            // used afterwards.
            removeChild(sprite->second, true);
            return;
        }
        _tiles[cell] = gid;
        _flags[cell] = flags;
        showTileOnSprite(sprite->second, cell);
        return;
    }
    // The id is stored even when the tile-set lacks it; the cell then reports that id but gets no
    // quad.
    _tiles[cell] = gid;
    _flags[cell] = flags;
    refreshCellQuad(cell);
}

Vec2 TMXLayer::getPositionAt(const Vec2& c) const {
    // Rows count down while y goes up: in a layer 10 high with 16-point cells, (3, 0) lies at (48,
    // 144). The coordinate is not checked against the layer's bounds.
    return cornerOf(std::floor(c.x), std::floor(c.y), getTileSizeInPoints());
}

Rect TMXLayer::getTileRectForGID(uint32_t gid) const {
    if (!_tileset || !_tileset->containsGID(gid)) return Rect::ZERO;
    return _tileset->getRectForGID(gid);
}

Rect TMXLayer::getTileRectInPointsForGID(uint32_t gid) const {
    Rect r = getTileRectForGID(gid);
    float s = contentScale();
    return Rect(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}

// --- Cached quads ------------------------------------------------------------

// The drawn cells counted, then built into an array of exactly that size;
// each atlas tile's texture coordinates are worked out once, not per cell.
void TMXLayer::setupTiles() {
    _quads.clear();
    _freeQuads.clear();
    // Set before the early return, so a layer with nothing to draw is not scanned again every
    // frame.
    _quadsBuilt = true;
    const size_t cells = _tiles.size();
    const uint32_t* tiles = _tiles.data();
    // A cell with a tile sprite shows it instead; there are none in a new layer.
    const bool sprites = !_tileSprites.empty();
    auto hasSprite = [this](size_t cell) { return _tileSprites.count(cell) != 0; };
    // Stays 0 without a texture, which ends the build before anything below reads the texture or
    // the tile-set.
    size_t drawn = 0;
    if (_texture && sprites) {
        for (size_t cell = 0; cell < cells; ++cell) drawn += drawable(tiles[cell]) && !hasSprite(cell) ? 1 : 0;
    } else if (_texture) {
        for (size_t cell = 0; cell < cells; ++cell) drawn += drawable(tiles[cell]) ? 1 : 0;
    }
    std::fill(_quadOfCell.begin(), _quadOfCell.end(), kNoQuad);
    if (drawn == 0) return;
    _quads.resize(drawn);
    // Ids past the cache (a tile-set without a tile count, or a huge one) are worked out each time.
    const size_t cached = size_t(std::clamp(_tileset->tileCount, 0, kMaxCachedAtlasTiles));
    std::vector<AtlasTile> atlasTiles(cached);
    std::vector<bool> known(cached, false);
    const float scale = contentScale();
    int32_t slot = 0;
    // Stops once the last counted cell is placed, so the empty tail of a layer is not walked
    // twice.
    for (size_t cell = 0; cell < cells && size_t(slot) < drawn; ++cell) {
        if (!drawable(tiles[cell]) || (sprites && hasSprite(cell))) continue;
        // Position of the tile within its set: with a first id of 101, id 105 is entry 4.
        const size_t local = tiles[cell] - _tileset->firstGid;
        CellQuad& quad = _quads[size_t(slot)];
        if (local < cached) {
            if (!known[local]) {
                atlasTiles[local] = atlasTileFor(tiles[cell]);
                known[local] = true;
            }
            placeQuad(cell, atlasTiles[local], scale, quad);
        } else {
            placeQuad(cell, atlasTileFor(tiles[cell]), scale, quad);
        }
        _quadOfCell[cell] = slot++;
    }
}

// Needs a texture and a drawable id. A 32x32 tile at (64, 32) in a 256x128 image gets l 0.25, r
// 0.375, t 0.25 and b 0.5.
TMXLayer::AtlasTile TMXLayer::atlasTileFor(uint32_t gid) const {
    Rect atlas = _tileset->getRectForGID(gid);
    float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
    return AtlasTile{atlas.size.width, atlas.size.height, atlas.getMinX() / tw, atlas.getMaxX() / tw,
                     atlas.getMinY() / th, atlas.getMaxY() / th};
}

void TMXLayer::placeQuad(size_t cell, const AtlasTile& tile, float scale, CellQuad& q) const {
    uint32_t flags = _flags[cell];
    // A diagonal flip lays the tile's width along y.
    float w = (flippedDiagonally(flags) ? tile.height : tile.width) / scale;
    float h = (flippedDiagonally(flags) ? tile.width : tile.height) / scale;
    const Vec2 p = cornerOf(float(cell % size_t(_width)), float(cell / size_t(_width)),
                            Size(_mapTileSize.width / scale, _mapTileSize.height / scale));
    q.x0 = p.x + _tileset->tileOffset.x / scale;
    // Subtracted because the tile-set's offset runs y down, while the layer's y runs up.
    q.y0 = p.y - _tileset->tileOffset.y / scale;
    q.x1 = q.x0 + w;
    q.y1 = q.y0 + h;

    // Atlas coordinates run y down, so the smaller one, t, belongs to the upper corners even
    // though y1 is the larger y.
    q.tl = {tile.l, tile.t};
    q.tr = {tile.r, tile.t};
    q.bl = {tile.l, tile.b};
    q.br = {tile.r, tile.b};
    // The diagonal flip (a transpose) comes first, then the mirrors.
    if (flippedDiagonally(flags)) std::swap(q.tr, q.bl);
    if (flags & TMXTileFlag::Horizontal) {
        std::swap(q.tl, q.tr);
        std::swap(q.bl, q.br);
    }
    if (flags & TMXTileFlag::Vertical) {
        std::swap(q.tl, q.bl);
        std::swap(q.tr, q.br);
    }
}

void TMXLayer::refreshCellQuad(size_t cell) {
    // Before the first build there is nothing to patch; setupTiles() will read the changed cell
    // itself.
    if (!_quadsBuilt) return;
    if (!_texture || !drawable(_tiles[cell])) {
        dropCellQuad(cell);
        return;
    }
    int32_t slot = _quadOfCell[cell];
    if (slot == kNoQuad) {
        // Reused slots leave _quads out of cell order. That does not alter the drawing order,
        // because draw() walks the cells and not the slots.
        if (!_freeQuads.empty()) {
            slot = _freeQuads.back();
            _freeQuads.pop_back();
        } else {
            slot = int32_t(_quads.size());
            _quads.emplace_back();
        }
        _quadOfCell[cell] = slot;
    }
    placeQuad(cell, atlasTileFor(_tiles[cell]), contentScale(), _quads[size_t(slot)]);
}

void TMXLayer::dropCellQuad(size_t cell) {
    int32_t slot = _quadOfCell[cell];
    if (slot == kNoQuad) return;
    _quadOfCell[cell] = kNoQuad;
    // The quad itself stays in _quads, unreferenced, until refreshCellQuad() takes the slot again;
    // removing it would shift the slots of other cells.
    _freeQuads.push_back(slot);
}

// --- Tile sprites --------------------------------------------------------------

void TMXLayer::showTileOnSprite(Sprite* sprite, size_t cell) const {
    uint32_t gid = _tiles[cell], flags = _flags[cell];
    Rect rect = getTileRectInPointsForGID(gid);
    if (_texture) {
        sprite->setTexture(_texture);
        sprite->setTextureRect(rect, false, rect.size);
    } else {
        // Without a texture the sprite still gets the tile's size.
        sprite->setContentSize(rect.size);
    }
    float scale = contentScale();
    Vec2 corner = getPositionAt(Vec2(float(cell % size_t(_width)), float(cell / size_t(_width)))) +
                  Vec2(_tileset->tileOffset.x / scale, -_tileset->tileOffset.y / scale);
    // setTileGID() calls this again on a sprite already in use, so the turn and flips of its
    // former tile have to be undone first.
    sprite->setRotation(0.f);
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    if (!flippedDiagonally(flags)) {
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(corner);
        sprite->setFlippedX((flags & TMXTileFlag::Horizontal) != 0);
        sprite->setFlippedY((flags & TMXTileFlag::Vertical) != 0);
        return;
    }
    // Transpose, then the mirrors, as quarter turns of the (mirrored) picture.
    bool h = (flags & TMXTileFlag::Horizontal) != 0, v = (flags & TMXTileFlag::Vertical) != 0;
    sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The middle of the box after its sides are exchanged: a 16x32-point tile is centred at (16,
    // 8) from the corner. Turning about the middle keeps the picture inside that box.
    sprite->setPosition(corner + Vec2(rect.size.height * 0.5f, rect.size.width * 0.5f));
    // With x right and y down from the tile's middle, the transpose takes (x, y) to (y, x). The
    // horizontal mirror then gives (-y, x), a plain quarter turn, and the vertical one gives (y,
    // -x), the opposite turn. With both or neither the result is still a mirror image, so one flip
    // is needed besides the turn.
    if (h && v) {
        sprite->setFlippedX(true);
        sprite->setRotation(kQuarterTurnDegrees);
    } else if (h) {
        sprite->setRotation(kQuarterTurnDegrees);
    } else if (v) {
        sprite->setRotation(-kQuarterTurnDegrees);
    } else {
        sprite->setFlippedY(true);
        sprite->setRotation(kQuarterTurnDegrees);
    }
}

Sprite* TMXLayer::getTileSpriteAt(const Vec2& tileCoordinate) const {
    size_t cell = 0;
    if (!cellOf(tileCoordinate, cell)) return nullptr;
    auto it = _tileSprites.find(cell);
    return it == _tileSprites.end() ? nullptr : it->second;
}

Sprite* TMXLayer::getTileAt(const Vec2& tileCoordinate) {
    size_t cell = 0;
    if (!cellOf(tileCoordinate, cell)) return nullptr;
    auto it = _tileSprites.find(cell);
    if (it != _tileSprites.end()) return it->second;
    uint32_t gid = _tiles[cell];
    // Checked before a sprite is made, so a null answer leaves the cell and its quad as they were.
    if (gid == 0 || !_tileset->containsGID(gid) || _tileset->isImageCollection()) return nullptr;
    Sprite* sprite = Sprite::create();
    if (!sprite) return nullptr;
    showTileOnSprite(sprite, cell);
    sprite->setOpacity(getOpacity());
    // From now on the sprite shows the tile; keeping the quad would draw it twice.
    dropCellQuad(cell);
    _tileSprites[cell] = sprite;
    _cellOfTileSprite[sprite] = cell;
    // The cell index is also the z-order, so tile sprites stack row by row from the top, like the
    // quads.
    addChild(sprite, int(cell), int(cell));
    return sprite;
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) {
    size_t cell = 0;
    if (!cellOf(tileCoordinate, cell)) return;
    auto it = _tileSprites.find(cell);
    if (it != _tileSprites.end()) {
        // The override below empties the cell, so nothing is left to do here.
        removeChild(it->second, true);
        return;
    }
    _tiles[cell] = 0;
    _flags[cell] = 0;
    dropCellQuad(cell);
}

void TMXLayer::removeChild(Node* child, bool cleanup) {
    // Anything that is not a child of this layer is left alone, before the maps are touched.
    if (!child || child->getParent() != this) return;
    auto it = _cellOfTileSprite.find(child);
    // Batch sprites are not in this map and are simply removed. For a tile sprite no quad needs
    // dropping, since getTileAt() already did that.
    if (it != _cellOfTileSprite.end()) {
        size_t cell = it->second;
        _cellOfTileSprite.erase(it);
        _tileSprites.erase(cell);
        _tiles[cell] = 0;
        _flags[cell] = 0;
    }
    // Last, once both maps have let go of the pointer, since removal may destroy the child.
    Node::removeChild(child, cleanup);
}

void TMXLayer::removeAllChildrenWithCleanup(bool cleanup) {
    // Empties the cells that sprites stood for; cells drawn as quads keep their tiles.
    for (const auto& entry : _tileSprites) {
        _tiles[entry.first] = 0;
        _flags[entry.first] = 0;
    }
    _tileSprites.clear();
    _cellOfTileSprite.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

int TMXLayer::addBatchSprite(Sprite* sprite) {
    if (!sprite) return INVALID_TAG;
    assert((!sprite->getTexture() || sprite->getTexture() == _texture) && "a batch sprite uses the layer's texture");
    // In a 10x10 layer the cells take tags 0 to 99, so the first batch sprite gets 100 and the
    // next 101. The count never goes down, so a removed sprite's tag is not handed out again.
    int tag = int(_tiles.size()) + _batchSpriteCount++;
    addChild(sprite, tag, tag);
    return tag;
}

// --- Drawing -------------------------------------------------------------------

bool TMXLayer::visibleCells(const AffineTransform& t, int& col0, int& col1, int& row0, int& row1) const {
    // A zero determinant means the layer is squashed to a line or point and the transform has no
    // inverse.
    if (t.a * t.d - t.b * t.c == 0.f || _width == 0 || _height == 0) return false;
    Director* director = Director::getInstance();
    Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
    // The screen is brought into layer space, so the cells can be picked by plain division even
    // when the layer is scaled or turned.
    Rect local = t.inverse().apply(screen);
    Size cell = getTileSizeInPoints();
    if (cell.width <= 0.f || cell.height <= 0.f) return false;
    // Columns run with x; rows run down from the top edge.
    float top = float(_height) * cell.height;
    col0 = std::max(0, int(std::floor(local.getMinX() / cell.width)) - _cullMarginCells);
    col1 = std::min(_width - 1, int(std::floor(local.getMaxX() / cell.width)) + _cullMarginCells);
    // The upper screen edge gives the first row. With 10 rows of 32 points, top is 320; a view
    // from y 100 to 320 covers rows 0 to 6, and a margin of 1 makes that 0 to 7.
    row0 = std::max(0, int(std::floor((top - local.getMaxY()) / cell.height)) - _cullMarginCells);
    row1 = std::min(_height - 1, int(std::floor((top - local.getMinY()) / cell.height)) + _cullMarginCells);
    return col0 <= col1 && row0 <= row1;
}

void TMXLayer::draw(Renderer* renderer, const AffineTransform& t) {
    if (!_texture || _displayedOpacity == 0) return;
    if (!_quadsBuilt) setupTiles();
    int col0 = 0, col1 = 0, row0 = 0, row1 = 0;
    if (!visibleCells(t, col0, col1, row0, row1)) return;
    Color4B color(_displayedColor, _displayedOpacity);
    _frameQuads.clear();
    for (int row = row0; row <= row1; ++row) {
        // The slots of one row lie side by side, so the columns index straight from its first
        // cell.
        const int32_t* slots = &_quadOfCell[cellIndex(0, row)];
        for (int col = col0; col <= col1; ++col) {
            if (slots[col] == kNoQuad) continue;
            const CellQuad& q = _quads[size_t(slots[col])];
            V2F_C4B_T2F_Quad out;
            // All four corners are transformed separately, because a turned or skewed box is no
            // longer axis-aligned.
            out.bl = {t.apply(Vec2(q.x0, q.y0)), color, q.bl};
            out.br = {t.apply(Vec2(q.x1, q.y0)), color, q.br};
            out.tl = {t.apply(Vec2(q.x0, q.y1)), color, q.tl};
            out.tr = {t.apply(Vec2(q.x1, q.y1)), color, q.tr};
            _frameQuads.push_back(out);
        }
    }
    if (!_frameQuads.empty()) renderer->addQuads(_texture, _frameQuads.data(), _frameQuads.size());
}

} // namespace qe
