/*
 * Builds map descriptions from a file, from bytes already loaded or from a string, and answers
 * lookups by name and by global id. The three create functions end in read, which lets a TMXReader
 * fill a new map and hands it out only if the whole document was accepted. Lookups scan the map's
 * lists and return pointers to objects the map still owns.
 */
#include "engine/tmx/TMXMapInfo.h"

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXReader.h"

namespace qe {

namespace {

template <typename T>
T* findByName(const Vector<T*>& items, const std::string& name) {
    for (T* item : items) {
        if (item->name == name) return item;
    }
    return nullptr;
}

} // namespace

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    Data data = FileUtils::getInstance()->getDataFromFile(tmxFile);
    if (data.isNull()) {
        logDebug("TMX %s: cannot read the file", tmxFile.c_str());
        return nullptr;
    }
    return createWithData(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), tmxFile);
}

TMXMapInfo* TMXMapInfo::createWithData(const char* xml, size_t length, const std::string& tmxFile,
                                       SAXDelegator* alongside) {
    // The slash stays on, so sources can be appended directly: "levels/a.tmx" gives "levels/", a
    // bare file name gives "".
    size_t slash = tmxFile.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : tmxFile.substr(0, slash + 1);
    return read(xml, length, tmxFile, folder, alongside);
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& xml, const std::string& resourcePath) {
    return read(xml.data(), xml.size(), "(in memory)", resourcePath);
}

TMXMapInfo* TMXMapInfo::read(const char* xml, size_t length, const std::string& fileName,
                             const std::string& resourcePath, SAXDelegator* alongside) {
    auto* map = new TMXMapInfo();
    map->_fileName = fileName;
    map->_resourcePath = resourcePath;
    TMXReader reader(*map, resourcePath);
    if (!reader.read(xml, length, alongside)) {
        logDebug("TMX %s: %s", fileName.c_str(), reader.getError().c_str());
        // Gives up the reference from new, and the half-filled map with it.
        map->release();
        return nullptr;
    }
    map->autorelease();
    return map;
}

TMXLayerInfo* TMXMapInfo::getLayer(const std::string& name) const { return findByName(_layers, name); }

TMXTilesetInfo* TMXMapInfo::getTileset(const std::string& name) const { return findByName(_tilesets, name); }

TMXObjectGroup* TMXMapInfo::getObjectGroup(const std::string& name) const { return findByName(_objectGroups, name); }

// Goes from the last tile-set back, so a later one wins where ranges overlap.
TMXTilesetInfo* TMXMapInfo::getTilesetForGID(uint32_t gid) const {
    for (auto it = _tilesets.data().rbegin(); it != _tilesets.data().rend(); ++it) {
        if ((*it)->containsGID(gid)) return *it;
    }
    return nullptr;
}

TMXTilesetInfo* TMXMapInfo::getTilesetForLayer(const TMXLayerInfo* layer) const {
    if (!layer) return nullptr;
    // The order of tile-sets decides, not that of cells: with atlases for ids 1-100 and 101-200, a
    // layer holding 5 and 120 gets the second. The worst case scans the whole layer once per atlas
    // tile-set.
    for (auto it = _tilesets.data().rbegin(); it != _tilesets.data().rend(); ++it) {
        TMXTilesetInfo* tileset = *it;
        if (tileset->isImageCollection()) continue;
        // Most cells are empty: they are passed over without a call.
        for (uint32_t gid : layer->tiles) {
            if (gid != 0 && tileset->containsGID(gid)) return tileset;
        }
    }
    return nullptr;
}

} // namespace qe
