#pragma once
// A level's tile map. On top of the engine map it reads the images of the
// image-collection tile-sets and the object groups itself, takes the actor
// and decoration markers (and the springs of the ground) out of what is
// drawn into one list for the game layer, keeps the item layer detached,
// finds the mask layers, and builds every layer as a TiledLayer.

#include "engine/base/Data.h"
#include "engine/base/Value.h"
#include "engine/tmx/TMXTiledMap.h"
#include "map/MyObjectGroupParser.h"
#include "map/MyTileSetInfoParser.h"
#include "map/OtherPropInfo.h"

#include <string>
#include <vector>

class MyTiledMapObject;
class TiledLayer;

class TiledMap : public qe::TMXTiledMap {
public:
    // Autoreleased; null when the engine cannot read or parse the file.
    static TiledMap* create(const std::string& tmxFile);
    // "tmx/level%d.tmx" of stage 1..20 of world 1..5: levels are numbered 1 to 100.
    static std::string fileNameForStage(int world, int stage);
    ~TiledMap() override;

    [[nodiscard]] bool initWithTMXFile(const std::string& tmxFile) override;

    // --- Layers ------------------------------------------------------------------
    // The first TiledLayer child of that name, or null (the detached item layer is no child).
    TiledLayer* getLayer(const std::string& layerName) const;
    // Null when the level has none.
    TiledLayer* getGroundLayer() const { return _groundLayer; }
    TiledLayer* getItemsLayer() const { return _itemsLayer; }
    // In the order found: "mask1", "mask2", ... up to the first gap, then "mask", "masks".
    const std::vector<TiledLayer*>& getMaskLayers() const { return _maskLayers; }
    // Visible layers counted while building.
    int getLayerCount() const { return _layerCount; }

    // --- Markers and objects -------------------------------------------------------
    // Actor, spring and decoration markers, layer by layer, column-major within a layer.
    const std::vector<OtherPropInfo>& getProps() const { return _props; }
    // (0, 0) when the level has no start marker.
    const qe::Vec2& getPlayerStart() const { return _playerStart; }
    // Appends the objects of the named group in file order; nothing for an unknown name.
    void getObjectGroup(const std::string& groupName, std::vector<MyTiledMapObject*>& out) const;
    using qe::TMXTiledMap::getObjectGroup;
    const TiledObjectGroups& getTiledObjectGroups() const { return _objectGroups; }
    const TileSetImages& getTileSetImages() const { return _tileSetImages; }

    // --- Geometry ------------------------------------------------------------------
    const std::string& getFileName() const { return _tmxFile; }
    int getRows() const { return _rows; }
    int getCols() const { return _cols; }
    // Points.
    float getTileWidth() const { return _tileWidth; }
    float getTileHeight() const { return _tileHeight; }
    float getMapWidth() const { return _mapWidth; }
    float getMapHeight() const { return _mapHeight; }
    // The cell under a position (points, y up) as (column, row from the top);
    // a y exactly on a cell boundary belongs to the cell below it.
    qe::Vec2 coordForPosition(const qe::Vec2& position) const;

protected:
    TiledMap() = default;
    void buildWithMapInfo(qe::TMXMapInfo* mapInfo) override;
    qe::TMXLayer* parseLayer(qe::TMXLayerInfo* layerInfo, qe::TMXMapInfo* mapInfo) override;

private:
    void findTileSetPictures(qe::TMXMapInfo* mapInfo) const;
    void takeMarkers(qe::TMXMapInfo* mapInfo);
    void takeLayerMarkers(qe::TMXLayerInfo* layer, const qe::TMXMapInfo* mapInfo, int kind);
    std::string imageOf(const std::string& tileSetName, int gid) const;
    qe::Vec2 cellCorner(int col, int row, int rows, const qe::Size& tileSizeInPixels) const;
    void takeSprings();
    void detachItemsLayer();
    void findMaskLayers();

    int _rows = 0;
    int _cols = 0;
    float _tileWidth = 0.f;
    float _tileHeight = 0.f;
    float _mapWidth = 0.f;
    float _mapHeight = 0.f;
    qe::Vec2 _playerStart;
    TiledLayer* _groundLayer = nullptr;     // a child
    TiledLayer* _itemsLayer = nullptr;      // retained while detached
    std::vector<TiledLayer*> _maskLayers;   // children
    TileSetImages _tileSetImages;
    TiledObjectGroups _objectGroups;
    std::vector<OtherPropInfo> _props;
};
