#pragma once
// The committed level sources read once through the engine's TMX reader,
// with the few views of them the checks share.

#include "engine/base/Ref.h"
#include "engine/tmx/TMXMapInfo.h"

#include <string>
#include <vector>

namespace levels {

constexpr int kLevelCount = 100;
constexpr int kStages = 20;

struct LevelSource {
    int number = 0;
    std::string path;
    std::string xml;
    qe::RefPtr<qe::TMXMapInfo> map;  // null when the reader refused the file

    int world() const { return (number - 1) / kStages + 1; }
    int stage() const { return (number - 1) % kStages + 1; }
    int cols() const { return int(map->getMapSize().width); }
    int rows() const { return int(map->getMapSize().height); }
    // Id at column x, row y (from the top) of a layer; 0 when the layer is missing.
    int at(const char* layer, int x, int y) const;
    // Every non-zero cell of a layer as (x, y, id).
    struct Cell {
        int x, y, id;
    };
    std::vector<Cell> cells(const char* layer) const;
};

// All levels of `folder` (level1.tmx .. level100.tmx), read once per process.
const std::vector<LevelSource>& levelSources(const std::string& folder);

} // namespace levels
