#include "map/TiledMap.h"

#include "app/StageNumbers.h"

#include "engine/2d/Director.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/ContentErrors.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXLayerInfo.h"
#include "engine/tmx/TMXMapInfo.h"
#include "map/MyTiledMapObject.h"
#include "map/Tile.h"
#include "map/TiledLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

const char* const kLevelFileFormat = "tmx/level%d.tmx";
// The resources' folder of the levels, which their tile-set pictures are relative to.
const char* const kLevelFolder = "tmx/";
const char* const kDecorationLayer = "decoration";
const char* const kEnemiesLayer = "enemies";
const char* const kGroundLayer = "ground";
const char* const kItemsLayer = "items";
const char* const kSpikesTileSet = "spikes";
const char* const kNumberedMaskFormat = "mask%d";
const char* const kFinalMaskNames[] = {"mask", "masks"};

float contentScale() { return qe::Director::getInstance()->getContentScaleFactor(); }

std::string formatted(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof(text), format, number);
    return text;
}

// The integer "firstgid" of a tile-set's entry; 0 when absent or not an integer.
int firstGidOf(const qe::ValueMap& entry) {
    auto it = entry.find("firstgid");
    return it != entry.end() && it->second.getType() == qe::Value::Type::INTEGER ? it->second.asInt() : 0;
}

bool isSpike(int gid) { return gid >= TileId::FIRST_SPIKE && gid <= TileId::LAST_SPIKE; }

} // namespace

TiledMap* TiledMap::create(const std::string& tmxFile) {
    auto* map = new TiledMap();
    return qe::createWith(map, map->initWithTMXFile(tmxFile));
}

std::string TiledMap::fileNameForStage(int world, int stage) {
    return formatted(kLevelFileFormat, StageNumbers::levelFor(world, stage));
}

TiledMap::~TiledMap() {
    if (_itemsLayer) _itemsLayer->release();
}

bool TiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    _tmxFile = tmxFile;
    setContentSize(qe::Size::ZERO);
    qe::LogCapture why;
    // Read (and unmasked) once; every parser gets the same bytes.
    qe::Data bytes = qe::FileUtils::getInstance()->getDataFromFile(tmxFile);
    // One parse feeds the engine's reader and the game's two parsers.
    MyTileSetInfoParser tileSets;
    MyObjectGroupParser objects(_objectGroups);
    qe::SAXFanOut gameParsers(&tileSets, &objects);
    qe::RefPtr<qe::TMXMapInfo> info;
    if (bytes.isNull())
        qe::logDebug("TMX %s: cannot read the file", tmxFile.c_str());
    else
        info = qe::TMXMapInfo::createWithData(reinterpret_cast<const char*>(bytes.getBytes()), bytes.getSize(), tmxFile,
                                              &gameParsers);
    if (!info) {
        _objectGroups.clear();
        qe::reportContentError(qe::ContentKind::TILE_MAP, tmxFile, why.first());
        return false;
    }
    _tileSetImages = tileSets.getTileSetImages();
    findTileSetPictures(info.get());
    takeMarkers(info.get());
    buildWithMapInfo(info.get());
    _groundLayer = getLayer(kGroundLayer);
    takeSprings();
    detachItemsLayer();
    if (qe::Node* enemies = getLayer(kEnemiesLayer)) removeChild(enemies, true);
    findMaskLayers();
    return true;
}

// A level saved outside the resources (a designer's copy) names its atlas
// relative to itself; when the picture is not there, the resources' one of
// the same name serves. One found in neither place is told as a fault of the
// level: drawn without it, the level would have no visible ground.
void TiledMap::findTileSetPictures(qe::TMXMapInfo* info) const {
    qe::FileUtils* files = qe::FileUtils::getInstance();
    for (qe::TMXTilesetInfo* tileset : info->getTilesets()) {
        if (tileset->imagePath.empty() || !files->fullPathForFilename(tileset->imagePath).empty()) continue;
        const std::string inResources =
            std::filesystem::path(kLevelFolder + tileset->imageSource).lexically_normal().generic_string();
        const bool inside = inResources.rfind(kLevelFolder, 0) == 0;
        if (inside && inResources != tileset->imagePath && !files->fullPathForFilename(inResources).empty()) {
            tileset->imagePath = inResources;
            continue;
        }
        qe::reportContentError(qe::ContentKind::TILE_MAP, _tmxFile,
                               "the picture " + tileset->imageSource + " of tile-set \"" + tileset->name +
                                   "\" is neither at " + tileset->imagePath +
                                   (inside ? " nor in the resources at " + inResources : std::string()));
        // Told once, here: the layers then do not ask for it again.
        tileset->imagePath.clear();
    }
}

// --- Markers -----------------------------------------------------------------------

void TiledMap::takeMarkers(qe::TMXMapInfo* info) {
    qe::Vector<qe::TMXLayerInfo*>& layers = info->getLayers();
    for (auto it = layers.begin(); it != layers.end();) {
        qe::TMXLayerInfo* layer = *it;
        if (layer->name == kDecorationLayer) {
            takeLayerMarkers(layer, info, OtherPropInfo::KIND_DECORATION);
        } else if (layer->name == kEnemiesLayer) {
            takeLayerMarkers(layer, info, OtherPropInfo::KIND_ACTOR);
            // Actor markers are never drawn.
            it = layers.erase(it);
            continue;
        }
        ++it;
    }
}

// Our engine keeps every layer's cells in file order (also on hexagonal
// maps), so a column's data index is the column itself.
void TiledMap::takeLayerMarkers(qe::TMXLayerInfo* layer, const qe::TMXMapInfo* info, int kind) {
    qe::Size tile = info->getTileSize();
    bool decoration = kind == OtherPropInfo::KIND_DECORATION;
    for (int col = 0; col < layer->width; ++col) {
        for (int row = 0; row < layer->height; ++row) {
            int gid = int(layer->getGIDAt(col, row));
            if (gid == TileId::EMPTY) continue;
            qe::Vec2 corner = cellCorner(col, row, layer->height, tile);
            if (gid == TileId::PLAYER_START) {
                _playerStart = corner;
                continue;
            }
            OtherPropInfo marker(kind, gid, corner, imageOf(layer->name, gid));
            marker.isSpike = isSpike(gid);
            if (!decoration && marker.isSpike && _tileSetImages.count(kSpikesTileSet)) {
                std::string spike = imageOf(kSpikesTileSet, gid);
                if (!spike.empty()) marker.image = spike;
            }
            if (decoration && !marker.image.empty()) layer->setGIDAt(col, row, 0);
            _props.push_back(std::move(marker));
        }
    }
}

std::string TiledMap::imageOf(const std::string& tileSetName, int gid) const {
    auto entry = _tileSetImages.find(tileSetName);
    if (entry == _tileSetImages.end()) return std::string();
    auto image = entry->second.find(std::to_string(gid - firstGidOf(entry->second)));
    if (image == entry->second.end() || image->second.getType() != qe::Value::Type::STRING) return std::string();
    return image->second.asString();
}

qe::Vec2 TiledMap::cellCorner(int col, int row, int rows, const qe::Size& tile) const {
    float scale = contentScale();
    return qe::Vec2(tile.width * float(col) / scale, tile.height * float(rows - row - 1) / scale);
}

// --- Building ----------------------------------------------------------------------

void TiledMap::buildWithMapInfo(qe::TMXMapInfo* info) {
    TMXTiledMap::buildWithMapInfo(info);
    float scale = contentScale();
    _tileWidth = _tileSize.width / scale;
    _tileHeight = _tileWidth;  // tiles are square in every level
    _rows = int(_mapSize.height);
    _cols = int(_mapSize.width);
    _mapWidth = _tileWidth * float(_cols);
    _mapHeight = _tileWidth * float(_rows);
}

qe::TMXLayer* TiledMap::parseLayer(qe::TMXLayerInfo* layerInfo, qe::TMXMapInfo* info) {
    qe::TMXTilesetInfo* tileset = tilesetForLayer(layerInfo, info);
    if (!tileset) return nullptr;
    TiledLayer* layer = TiledLayer::create(tileset, layerInfo, info);
    if (layer) layer->setupTiles();
    return layer;
}

TiledLayer* TiledMap::getLayer(const std::string& layerName) const {
    for (qe::Node* child : getChildren()) {
        auto* layer = dynamic_cast<TiledLayer*>(child);
        if (layer && layer->getLayerName() == layerName) return layer;
    }
    return nullptr;
}

// A spring stands in the ground layer as a tile; it becomes an actor.
void TiledMap::takeSprings() {
    if (!_groundLayer) return;
    // Most levels have none: one look over the cells instead of a query per cell.
    const std::vector<uint32_t>& gids = _groundLayer->getTileGIDs();
    if (std::find(gids.begin(), gids.end(), uint32_t(TileId::SPRING)) == gids.end()) return;
    const qe::Size& size = _groundLayer->getLayerSize();
    for (int col = 0; col < int(size.width); ++col) {
        for (int row = 0; row < int(size.height); ++row) {
            qe::Vec2 coord{float(col), float(row)};
            if (_groundLayer->getTileGIDAt(coord) != uint32_t(TileId::SPRING)) continue;
            _props.emplace_back(OtherPropInfo::KIND_ACTOR, TileId::SPRING, cellCorner(col, row, int(size.height), _tileSize),
                                std::string());
            _groundLayer->removeTileAt(coord);
        }
    }
}

// The game layer turns the item tiles into item sprites; the layer itself is not drawn.
void TiledMap::detachItemsLayer() {
    _itemsLayer = getLayer(kItemsLayer);
    if (!_itemsLayer) return;
    _itemsLayer->retain();
    removeChild(_itemsLayer, false);
}

void TiledMap::findMaskLayers() {
    for (int number = 1;; ++number) {
        TiledLayer* mask = getLayer(formatted(kNumberedMaskFormat, number));
        if (!mask) break;
        _maskLayers.push_back(mask);
    }
    for (const char* name : kFinalMaskNames) {
        if (TiledLayer* mask = getLayer(name)) _maskLayers.push_back(mask);
    }
    for (TiledLayer* mask : _maskLayers) {
        mask->setMask(true);
        mask->setCascadeOpacityEnabled(true);
    }
}

void TiledMap::getObjectGroup(const std::string& groupName, std::vector<MyTiledMapObject*>& out) const {
    auto group = _objectGroups.find(groupName);
    if (group == _objectGroups.end()) return;
    out.insert(out.end(), group->second.begin(), group->second.end());
}

qe::Vec2 TiledMap::coordForPosition(const qe::Vec2& position) const {
    return qe::Vec2(std::floor(position.x / _tileWidth), float(_rows) - std::ceil(position.y / _tileHeight));
}
