/*
 * Loads the hundred level files of a folder on the first request, keeps each one's raw text beside
 * its parsed map, and answers cell lookups from that map. A missing map or layer reads as id 0 or
 * as no cells, so callers need no check before a lookup.
 */
#include "tests/levels/LevelSources.h"

#include "engine/base/AutoreleasePool.h"

#include <fstream>
#include <iterator>
#include <map>

namespace levels {

int LevelSource::at(const char* layer, int x, int y) const {
    const qe::TMXLayerInfo* l = map ? map->getLayer(layer) : nullptr;
    return l ? int(l->getGIDAt(x, y)) : 0;
}

std::vector<LevelSource::Cell> LevelSource::cells(const char* layer) const {
    std::vector<Cell> out;
    const qe::TMXLayerInfo* l = map ? map->getLayer(layer) : nullptr;
    if (!l) return out;
    for (int y = 0; y < l->height; ++y)
        for (int x = 0; x < l->width; ++x)
            if (l->getGIDAt(x, y) != 0) out.push_back({x, y, int(l->getGIDAt(x, y))});
    return out;
}

const std::vector<LevelSource>& levelSources(const std::string& folder) {
    static std::map<std::string, std::vector<LevelSource>> cache;
    auto it = cache.find(folder);
    if (it != cache.end()) return it->second;
    std::vector<LevelSource>& all = cache[folder];
    for (int n = 1; n <= kLevelCount; ++n) {
        LevelSource s;
        s.number = n;
        s.path = folder + "/level" + std::to_string(n) + ".tmx";
        std::ifstream f(s.path, std::ios::binary);
        s.xml.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        // A missing file still gets an entry, with empty xml and a null map, so level n stays at
        // index n - 1.
        if (!s.xml.empty()) {
            s.map = qe::TMXMapInfo::createWithXML(s.xml, folder + "/");
        }
        all.push_back(std::move(s));
    }
    // Only the cache's references remain, so the maps go with it at exit.
    qe::AutoreleasePool::getInstance()->clear();
    return all;
}

} // namespace levels
