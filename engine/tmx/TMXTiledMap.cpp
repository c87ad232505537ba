/*
 * Turns a parsed map description into a node tree: the init functions parse, copy the map-wide
 * facts, then add one child node for each visible layer that yields one. A layer that cannot be
 * built travels through the hooks as null instead of an error, so it does not stop the rest of the
 * map. The lookups at the end search the finished children and the copied facts and never go back
 * to the description.
 */
#include "engine/tmx/TMXTiledMap.h"

#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXLayerInfo.h"
#include "engine/tmx/TMXMapInfo.h"
#include "engine/tmx/TMXObjectGroup.h"
#include "engine/tmx/TMXTilesetInfo.h"

#include <algorithm>

namespace qe {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new TMXTiledMap();
    return createWith(map, map->initWithTMXFile(tmxFile));
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourcePath) {
    auto* map = new TMXTiledMap();
    return createWith(map, map->initWithXML(xml, resourcePath));
}

TMXTiledMap::TMXTiledMap() = default;
TMXTiledMap::~TMXTiledMap() = default;

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!init()) return false;
    // Kept before parsing; a map built from a string leaves this name empty.
    _tmxFile = tmxFile;
    // addLayerChild only grows the size, so it has to start from zero.
    setContentSize(Size::ZERO);
    TMXMapInfo* info = TMXMapInfo::create(tmxFile);
    if (!info) return false;
    buildWithMapInfo(info);
    return true;
}

bool TMXTiledMap::initWithXML(const std::string& xml, const std::string& resourcePath) {
    if (!init()) return false;
    setContentSize(Size::ZERO);
    TMXMapInfo* info = TMXMapInfo::createWithXML(xml, resourcePath);
    if (!info) return false;
    buildWithMapInfo(info);
    return true;
}

void TMXTiledMap::copyMapFacts(const TMXMapInfo* info) {
    _mapSize = info->getMapSize();
    _tileSize = info->getTileSize();
    _orientation = info->getOrientation();
    _properties = info->getProperties();
    _tileProperties = info->getTileProperties();
}

void TMXTiledMap::buildWithMapInfo(TMXMapInfo* info) {
    copyMapFacts(info);
    buildObjectGroups(info);
    int index = 0;
    // parseLayer may edit the list's entries but not the list itself.
    Vector<TMXLayerInfo*> layers = info->getLayers();
    for (TMXLayerInfo* layerInfo : layers) {
        // A hidden layer takes no index while a refused one does: with A visible, B hidden, C
        // refused and D visible, A gets 0, D gets 2 and the count ends at 3.
        if (!layerInfo->visible) continue;
        addLayerChild(parseLayer(layerInfo, info), index);
        ++index;
    }
    _layerCount = index;
}

void TMXTiledMap::buildObjectGroups(TMXMapInfo* info) { _objectGroups = info->getObjectGroups(); }

TMXLayer* TMXTiledMap::parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* info) {
    TMXTilesetInfo* tileset = tilesetForLayer(layerInfo, info);
    // Null is not a failure here: addLayerChild ignores it.
    if (!tileset) return nullptr;
    TMXLayer* layer = TMXLayer::create(tileset, layerInfo, info);
    if (layer) layer->setupTiles();
    return layer;
}

TMXTilesetInfo* TMXTiledMap::tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* info) {
    return info->getTilesetForLayer(layerInfo);
}

void TMXTiledMap::addLayerChild(TMXLayer* layer, int index) {
    if (!layer) return;
    addChild(layer, index, index);
    const Size& own = getContentSize();
    const Size& size = layer->getContentSize();
    // Takes the larger value on each axis: 320x200 joined by a 256x240 layer becomes 320x240.
    setContentSize(Size(std::max(own.width, size.width), std::max(own.height, size.height)));
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (Node* child : getChildren()) {
        // Children of other node types can sit among the layers; the cast filters them out.
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == layerName) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    for (TMXObjectGroup* group : _objectGroups) {
        if (group->name == groupName) return group;
    }
    return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? Value::Null : it->second;
}

Value TMXTiledMap::getPropertiesForGID(uint32_t gid) const {
    // The id is looked up as given, so one still carrying flip bits misses its tile's entry.
    auto it = _tileProperties.find(int(gid));
    return it == _tileProperties.end() ? Value::Null : it->second;
}

} // namespace qe
