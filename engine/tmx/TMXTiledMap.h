#pragma once
// A tile map as a node: one TMXLayer child per visible tile layer, built
// from a TMXMapInfo, plus the map's object groups and properties.
//
// Building goes through virtual hooks so a game's map class can parse the
// description its own way and build its own layer class:
//   initWithTMXFile / initWithXML  parse, then buildWithMapInfo
//   buildWithMapInfo               copies the map's facts, buildObjectGroups,
//                                  then parseLayer for each visible layer
//   parseLayer                     tilesetForLayer, then TMXLayer::create
// Layers are added with local z-order and tag equal to their running index
// among the visible layers (layers parseLayer refused count too); the map's
// content size grows to hold every layer.

#include "engine/2d/Node.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/math/Size.h"
#include "engine/tmx/TMXTypes.h"

#include <cstdint>
#include <string>

namespace qe {

class TMXLayer;
class TMXLayerInfo;
class TMXMapInfo;
class TMXObjectGroup;
class TMXTilesetInfo;

class TMXTiledMap : public Node {
public:
    // Autoreleased; null when the file cannot be read or parsed (the reason
    // goes to logDebug).
    static TMXTiledMap* create(const std::string& tmxFile);
    // From a document in memory; `resourcePath` is where relative sources live.
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourcePath);
    ~TMXTiledMap() override;

    [[nodiscard]] virtual bool initWithTMXFile(const std::string& tmxFile);
    [[nodiscard]] virtual bool initWithXML(const std::string& xml, const std::string& resourcePath);

    // --- What was built ------------------------------------------------------
    // The first layer child of that name, or null.
    TMXLayer* getLayer(const std::string& layerName) const;
    // Visible layers counted while building (see above).
    int getLayerNum() const { return _layerCount; }
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }

    // --- The map's facts --------------------------------------------------------
    const std::string& getTMXFileName() const { return _tmxFile; }
    // In tiles.
    const Size& getMapSize() const { return _mapSize; }
    // In texture pixels.
    const Size& getTileSize() const { return _tileSize; }
    TMXOrientation getMapOrientation() const { return _orientation; }
    ValueMap& getProperties() { return _properties; }
    // Value::Null when absent.
    Value getProperty(const std::string& name) const;
    // The properties of a tile (a ValueMap), Value::Null when it has none.
    Value getPropertiesForGID(uint32_t gid) const;

protected:
    TMXTiledMap();

    // Called once by the init functions with the parsed description, which
    // it may still edit. Overrides call the base (or do all of its work).
    virtual void buildWithMapInfo(TMXMapInfo* mapInfo);
    // Keeps the description's object groups; called by buildWithMapInfo
    // before the layers.
    virtual void buildObjectGroups(TMXMapInfo* mapInfo);
    // The layer node of one visible layer description, or null to skip it.
    [[nodiscard]] virtual TMXLayer* parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    // The atlas tile-set a layer is drawn from; null for a layer of only
    // empty cells or image-collection tiles.
    virtual TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    // Copies size, tile size, orientation, properties and tile properties.
    void copyMapFacts(const TMXMapInfo* mapInfo);
    // Adds a built layer as the running index's child and grows the content size.
    void addLayerChild(TMXLayer* layer, int index);

    std::string _tmxFile;
    Size _mapSize;
    Size _tileSize;
    TMXOrientation _orientation = TMXOrientation::Orthogonal;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
    Vector<TMXObjectGroup*> _objectGroups;
    int _layerCount = 0;
};

} // namespace qe
