#pragma once
// The description of a tile map read from a TMX document: what a map node
// is built from. Reading is all or nothing: a document the reader refuses
// (malformed XML, bad or wrongly sized layer data, infinite maps, zstd data,
// a missing external tile-set) gives null, with the file and the reason
// reported through logDebug.
//
// Builders may edit the description before building (clear cells, drop
// layers from getLayers()); it is not read again.

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/tmx/TMXLayerInfo.h"
#include "engine/tmx/TMXObjectGroup.h"
#include "engine/tmx/TMXTilesetInfo.h"
#include "engine/tmx/TMXTypes.h"

#include <cstdint>
#include <string>

namespace qe {

class SAXDelegator;

class TMXMapInfo : public Ref {
public:
    // Reads the document through FileUtils (so masked files arrive unmasked);
    // external tile-sets and images are taken relative to its folder.
    // Autoreleased; null when refused.
    static TMXMapInfo* create(const std::string& tmxFile);
    // The same from the bytes of that file, already read (and unmasked) by
    // the caller, so that a file parsed by more than one reader is read once;
    // `alongside` (not owned; may be null) reads the same parse, so the
    // document is parsed once too.
    static TMXMapInfo* createWithData(const char* xml, size_t length, const std::string& tmxFile,
                                      SAXDelegator* alongside = nullptr);
    // The same from a document in memory; `resourcePath` is the folder
    // relative sources are taken from ("" or ending with '/').
    static TMXMapInfo* createWithXML(const std::string& xml, const std::string& resourcePath);

    const std::string& getTMXFileName() const { return _fileName; }
    const std::string& getResourcePath() const { return _resourcePath; }

    TMXOrientation getOrientation() const { return _orientation; }
    Size getMapSize() const { return Size(float(_width), float(_height)); }  // tiles
    Size getTileSize() const { return Size(float(_tileWidth), float(_tileHeight)); }  // pixels
    TMXStaggerAxis getStaggerAxis() const { return _staggerAxis; }
    TMXStaggerIndex getStaggerIndex() const { return _staggerIndex; }
    int getHexSideLength() const { return _hexSideLength; }  // pixels

    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    // In file order; global ids rise with the order.
    Vector<TMXTilesetInfo*>& getTilesets() { return _tilesets; }
    const Vector<TMXTilesetInfo*>& getTilesets() const { return _tilesets; }
    // Tile layers in file order (layers inside groups are listed flat).
    Vector<TMXLayerInfo*>& getLayers() { return _layers; }
    const Vector<TMXLayerInfo*>& getLayers() const { return _layers; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    // Properties of single tiles, keyed by global id; each value is a ValueMap.
    ValueMapIntKey& getTileProperties() { return _tileProperties; }
    const ValueMapIntKey& getTileProperties() const { return _tileProperties; }
    // The <map> element's attributes as written.
    const TMXAttributes& getAttributes() const { return _attributes; }

    // First of that name, or null.
    TMXLayerInfo* getLayer(const std::string& name) const;
    TMXTilesetInfo* getTileset(const std::string& name) const;
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    // The tile-set a global id belongs to (the last one whose range holds it), or null.
    TMXTilesetInfo* getTilesetForGID(uint32_t gid) const;
    // The atlas tile-set a layer is drawn from: the last atlas tile-set that
    // holds any of the layer's ids. Null for an empty layer or one whose ids
    // are all outside atlas tile-sets.
    TMXTilesetInfo* getTilesetForLayer(const TMXLayerInfo* layer) const;

    // Object coordinates in the file run y down from the map's top edge; the
    // game runs y up from the bottom. Map height = rows × tile height (pixels).
    float getMapHeightInPixels() const { return float(_height) * float(_tileHeight); }
    // (x, y) in file pixels -> (x, map height - y), still pixels.
    Vec2 toMapCoordinates(const Vec2& filePixels) const {
        return Vec2(filePixels.x, getMapHeightInPixels() - filePixels.y);
    }

private:
    friend class TMXReader;
    TMXMapInfo() = default;
    [[nodiscard]] static TMXMapInfo* read(const char* xml, size_t length, const std::string& fileName,
                            const std::string& resourcePath, SAXDelegator* alongside = nullptr);

    std::string _fileName;
    std::string _resourcePath;
    TMXOrientation _orientation = TMXOrientation::Orthogonal;
    int _width = 0;
    int _height = 0;
    int _tileWidth = 0;
    int _tileHeight = 0;
    TMXStaggerAxis _staggerAxis = TMXStaggerAxis::Y;
    TMXStaggerIndex _staggerIndex = TMXStaggerIndex::Odd;
    int _hexSideLength = 0;
    ValueMap _properties;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMapIntKey _tileProperties;
    TMXAttributes _attributes;
};

} // namespace qe
