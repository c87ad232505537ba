/*
 * Checks a TMX level against the rules of the game's map format and collects the problems in a
 * list instead of stopping at the first. checkLevelFile reads the file, checkLevel parses the
 * text, and a Checker runs over the parsed map: first the map itself, then tile-sets and layers,
 * then single cells and platform routes. The cell and route checks run only if the layers have the
 * expected order and size. The level number comes from the file name, and without one the
 * comparisons that depend on it are skipped. describe turns one problem into a line of text.
 */
#include "tools/levelcheck/LevelCheck.h"

#include "actors/CollisionFlags.h"
#include "app/StageNumbers.h"
#include "engine/base/Log.h"
#include "engine/tmx/TMXMapInfo.h"
#include "map/Tile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace levelcheck {

namespace {

constexpr int kTilePixels = 54;
constexpr int kRows = 18;
constexpr int kAtlasTiles = 160;
constexpr int kAtlasSpacing = 4;
constexpr int kAtlasMargin = 2;
// The order matters: checkLayers compares each name with the layer at the same index.
const char* const kLayers[] = {"decoration", "back", "ground", "items", "enemies"};

// Ground ids that may cover an item even though they are solid: checkItems accepts an item in a
// cell with id 18, for example.
bool breakable(int id) { return id == 10 || (id >= 17 && id <= 20); }
// Asks for all the bits of SOLID, so a tile that has just some of them does not count as solid.
bool solidGround(int id) { return (CollisionFlags::forGID(id) & CollisionFlags::SOLID) == CollisionFlags::SOLID; }

// Ground ids with a role, and the atlas tiles that are only drawn.
bool groundIdAllowed(int id) {
    static const std::set<int> kDrawnOnly = {6, 7, 12, 13, 14, 15, 21, 58, 59};
    return CollisionFlags::forGID(id) != 0 || kDrawnOnly.count(id) || id == TileId::SPRING;
}

// The middle range runs from the goal (121) up to 140 inclusive, which takes in the tutorial point
// (123), hero start (134) and check point (135).
bool markerIdAllowed(int id) {
    return id == TileId::SPRING || (id >= TileId::GOAL && id <= 140) ||
           (id >= TileId::FIRST_SPIKE && id <= TileId::LAST_SPIKE);
}

// The world an atlas source "world%d/tileset.png" names; 0 for anything else.
int worldOfAtlas(const std::string& source) {
    // regex_match needs the whole string to fit, so "world3/tileset.png" gives 3, while
    // "world6/tileset.png" or a path with a folder in front gives 0.
    static const std::regex kAtlas("world([1-5])/tileset\\.png");
    std::smatch m;
    return std::regex_match(source, m, kAtlas) ? std::stoi(m[1].str()) : 0;
}

// Made for one map and one call of run(), which moves the problem list out. It keeps a reference
// to the map, so the map must outlive it.
class Checker {
public:
    Checker(const std::string& file, const qe::TMXMapInfo& map) : _file(file), _map(map) {
        _number = levelNumberOf(file);
    }

    std::vector<Problem> run() {
        checkMap();
        checkTileSets();
        // With layers missing, misplaced or of the wrong size, the later checks would report cells
        // that mean nothing, so only the problems found so far are returned.
        if (!checkLayers()) return std::move(_problems);
        checkGround();
        checkItems();
        checkMarkers();
        checkRoutes();
        return std::move(_problems);
    }

private:
    // An x or y of -1 means no position, and an empty layer name means the whole map; describe
    // leaves those parts out.
    void add(const std::string& layer, int x, int y, const std::string& what) {
        _problems.push_back({_file, layer, x, y, what});
    }
    void add(const std::string& what) { add("", -1, -1, what); }

    int cols() const { return int(_map.getMapSize().width); }
    int rows() const { return int(_map.getMapSize().height); }

    // Returns the first layer of that name, or null if there is none.
    const qe::TMXLayerInfo* layer(const char* name) const {
        for (const qe::TMXLayerInfo* l : _map.getLayers())
            if (l->name == name) return l;
        return nullptr;
    }
    // Gives 0, the same as an empty cell, for a missing layer or a position outside it, so callers
    // need no bounds check.
    int at(const char* name, int x, int y) const {
        const qe::TMXLayerInfo* l = layer(name);
        return l && x >= 0 && y >= 0 && x < l->width && y < l->height ? int(l->getGIDAt(x, y)) : 0;
    }
    // Calls f(x, y, id) for the cells that are not empty, row by row, which also sets the order of
    // the reported problems. A missing layer counts as empty.
    template <typename F>
    void eachCell(const char* name, F f) const {
        const qe::TMXLayerInfo* l = layer(name);
        if (!l) return;
        for (int y = 0; y < l->height; ++y)
            for (int x = 0; x < l->width; ++x)
                if (l->getGIDAt(x, y) != 0) f(x, y, int(l->getGIDAt(x, y)));
    }

    void checkMap() {
        if (_map.getOrientation() != qe::TMXOrientation::Orthogonal) add("the map is not orthogonal");
        if (_map.getTileSize().width != kTilePixels || _map.getTileSize().height != kTilePixels)
            add("tiles are " + std::to_string(int(_map.getTileSize().width)) + " x " +
                std::to_string(int(_map.getTileSize().height)) + " px, not 54 x 54");
        if (rows() != kRows) add("the map has " + std::to_string(rows()) + " rows, not 18");
        const auto& properties = _map.getProperties();
        const auto time = properties.find("level_time");
        // The order of the tests matters: the property must exist before its type is read, and be
        // an integer before asInt() is used.
        if (time == properties.end())
            add("no map property level_time");
        else if (time->second.getType() != qe::Value::Type::INTEGER || time->second.asInt() <= 0)
            add("level_time is not a positive integer (type=\"int\")");
    }

    void checkTileSets() {
        struct Expected {
            const char* name;
            uint32_t firstGid;
            bool atlas;
        };
        // The first ids follow from the sizes before them: the atlas fills 1 to 160, so enemies
        // start at 161. Enemies then have room for 30 ids up to 190, and spikes for 5, from 191 to
        // 195.
        const Expected kSets[] = {{"tileset", 1, true}, {"enemies", 161, false}, {"spikes", 191, false},
                                  {"decoration", 196, false}};
        const auto& sets = _map.getTilesets();
        // The checks below index the sets 0 to 3 directly, so a different count has to end here.
        if (sets.size() != 4) {
            add("there are " + std::to_string(sets.size()) + " tile-sets, not 4 (tileset, enemies, spikes, decoration)");
            return;
        }
        for (size_t i = 0; i < 4; ++i) {
            const qe::TMXTilesetInfo* t = sets.at(i);
            const std::string which = "tile-set " + std::to_string(i + 1) + " (\"" + t->name + "\")";
            if (t->name != kSets[i].name) add(which + " should be named " + kSets[i].name);
            if (t->firstGid != kSets[i].firstGid)
                add(which + " has firstgid " + std::to_string(t->firstGid) + ", not " +
                    std::to_string(kSets[i].firstGid));
            // Equal values mean a mismatch: an atlas that is an image collection, or a collection
            // that is not one.
            if (t->isImageCollection() == kSets[i].atlas)
                add(which + (kSets[i].atlas ? " should be an atlas picture" : " should be an image collection"));
            const bool spaced = qe::hasAttribute(t->attributes, "spacing") || qe::hasAttribute(t->attributes, "margin");
            if (!kSets[i].atlas && spaced) add(which + " is a collection and must have no spacing or margin");
        }
        const qe::TMXTilesetInfo* atlas = sets.at(0);
        _world = worldOfAtlas(atlas->imageSource);
        // Stays 0 when the file name gives no level number, and the comparison of worlds is then
        // skipped.
        const int expectedWorld = _number ? StageNumbers::worldForLevel(_number) : 0;
        if (_world == 0)
            add("the atlas picture is \"" + atlas->imageSource + "\", not world1/tileset.png ... world5/tileset.png");
        else if (expectedWorld && _world != expectedWorld)
            add("the atlas picture is world" + std::to_string(_world) + "'s, the level is in world " +
                std::to_string(expectedWorld));
        // Spacing and margin must have the right values and also be written out as attributes.
        if (atlas->tileCount != kAtlasTiles || atlas->spacing != kAtlasSpacing || atlas->margin != kAtlasMargin ||
            !qe::hasAttribute(atlas->attributes, "spacing") || !qe::hasAttribute(atlas->attributes, "margin"))
            add("the atlas should have 160 tiles, spacing=\"4\" and margin=\"2\" (it has " +
                std::to_string(atlas->tileCount) + ", " + std::to_string(atlas->spacing) + ", " +
                std::to_string(atlas->margin) + ")");
        if (_world == 0) return;
        // For world 2 the prefix is "world2/decoration/". rfind with position 0 matches at the
        // start of the source only, so the prefix further along in a path does not count.
        const std::string prefix = "world" + std::to_string(_world) + "/decoration/";
        for (const auto& [local, image] : sets.at(3)->tileImages)
            if (image.source.rfind(prefix, 0) != 0)
                add("decoration picture " + std::to_string(local) + " is \"" + image.source + "\", not under " + prefix);
    }

    // False when the layers are too far off for the cell checks.
    bool checkLayers() {
        std::vector<std::string> names;
        for (const qe::TMXLayerInfo* l : _map.getLayers()) {
            names.push_back(l->name);
            if (l->width != cols() || l->height != rows())
                add(l->name, -1, -1,
                    "the layer is " + std::to_string(l->width) + " x " + std::to_string(l->height) + ", the map " +
                        std::to_string(cols()) + " x " + std::to_string(rows()));
        }
        bool usable = true;
        // Stops at the first mismatch, since one missing layer shifts those after it and would be
        // reported again for each.
        for (size_t i = 0; i < std::size(kLayers); ++i) {
            if (i >= names.size() || names[i] != kLayers[i]) {
                add(kLayers[i], -1, -1,
                    "missing or out of place: the layers are decoration, back, ground, items, enemies, mask1, mask2, ...");
                usable = false;
                break;
            }
        }
        // The game stops at the first missing number.
        for (size_t i = std::size(kLayers); usable && i < names.size(); ++i) {
            const std::string expected = "mask" + std::to_string(i - std::size(kLayers) + 1);
            if (names[i] != expected) add(names[i], -1, -1, "should be " + expected + " (masks are numbered from 1 without gaps)");
        }
        if (!_map.getObjectGroup("objects")) add("objects", -1, -1, "no object group named objects");
        // The size problem was already reported in the first loop; here it only blocks the cell
        // checks, which compare positions with the size of the map.
        for (const qe::TMXLayerInfo* l : _map.getLayers())
            if (l->width != cols() || l->height != rows()) usable = false;
        return usable;
    }

    // Empty cells never get here, so id 0 needs no exception.
    void checkGround() {
        eachCell("ground", [this](int x, int y, int id) {
            if (!groundIdAllowed(id)) add("ground", x, y, "id " + std::to_string(id) + " has no role in the ground");
        });
    }

    void checkItems() {
        eachCell("items", [this](int x, int y, int id) {
            if (Tile::itemGIDtoItemType(id) == ITEM_NONE) add("items", x, y, "id " + std::to_string(id) + " is no item");
            // One item can give several problems: in the bottom right corner both edge tests
            // apply.
            if (x == cols() - 1) add("items", x, y, "an item in the last column is never scanned");
            if (y == rows() - 1) add("items", x, y, "an item in the bottom row is never scanned");
            const int g = at("ground", x, y);
            // An item may share its cell with no ground, breakable ground or ground that is not
            // fully solid.
            if (g != 0 && !breakable(g) && solidGround(g))
                add("items", x, y, "buried in solid ground (id " + std::to_string(g) + ")");
        });
    }

    // Checks each marker where it stands and counts the special ones on the way; the rules on how
    // many there must be can be judged only after the whole layer is read.
    void checkMarkers() {
        int starts = 0, goals = 0, checkPoints = 0, tutorials = 0;
        int startX = -1, goalX = -1;
        eachCell("enemies", [&](int x, int y, int id) {
            if (!markerIdAllowed(id)) add("enemies", x, y, "id " + std::to_string(id) + " is no marker");
            const int g = at("ground", x, y);
            if (solidGround(g)) add("enemies", x, y, "marker " + std::to_string(id) + " inside solid ground (id " + std::to_string(g) + ")");
            if (id == TileId::PLAYER_START) ++starts, startX = x;
            if (id == TileId::GOAL) ++goals, goalX = x;
            if (id == TileId::CHECK_POINT) ++checkPoints;
            if (id == TileId::TUTORIAL_POINT) {
                ++tutorials;
                const int stage = _number ? StageNumbers::stageForLevel(_number) : 0;
                // A stage of 0 means the file name gave no level number, so nothing is reported.
                if (stage && stage != 1 && stage != 4)
                    add("enemies", x, y, "a tutorial point outside stages 1 and 4 shows nothing");
            }
        });
        if (starts != 1) add("enemies", -1, -1, std::to_string(starts) + " hero starts (134), not exactly one");
        if (goals != 1) add("enemies", -1, -1, std::to_string(goals) + " goals (121), not exactly one");
        // Compared only when there is exactly one of each, as the columns would otherwise be unset
        // or those of the last marker found. A goal in the start's own column is also refused.
        if (starts == 1 && goals == 1 && goalX <= startX) add("enemies", goalX, -1, "the goal is not right of the start");
        if (checkPoints == 0) add("enemies", -1, -1, "no check point (135)");
        if ((_number == 1 || _number == 4) && tutorials == 0) add("enemies", -1, -1, "the stage's lesson has no tutorial point (123)");
    }

    void checkRoutes() {
        const qe::TMXObjectGroup* group = _map.getObjectGroup("objects");
        // checkLayers has already reported the missing group.
        if (!group) return;
        // Route points are in pixels, so the map size is converted too: 18 rows give a height of
        // 972.
        const float w = float(cols() * kTilePixels), h = float(rows() * kTilePixels);
        for (const auto& o : group->objects) {
            if (o.shape != qe::TMXObjectShape::Polyline) continue;
            const std::string which = "platform route " + std::to_string(o.id);
            if (o.points.size() < 2) add("objects", -1, -1, which + " has fewer than two points");
            for (const auto& p : o.points) {
                // Polyline points are relative to their object, so its position is added first. A
                // point exactly on the map's edge is still accepted.
                const float x = o.x + p.x, y = o.y + p.y;
                if (x < 0 || x > w || y < 0 || y > h)
                    add("objects", int(x) / kTilePixels, int(y) / kTilePixels, which + " leaves the map");
            }
        }
    }

    std::string _file;
    const qe::TMXMapInfo& _map;
    int _number = 0;
    int _world = 0;
    std::vector<Problem> _problems;
};

} // namespace

// Builds "file: layer (x,y): what", for example "level7.tmx: items (12,3): ...". With a column but
// no row it says "column 12", and without layer or position just "file: what".
std::string describe(const Problem& p) {
    std::string where = p.layer;
    if (p.x >= 0) {
        if (!where.empty()) where += " ";
        where += p.y >= 0 ? "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")" : "column " + std::to_string(p.x);
    }
    return p.file + ": " + (where.empty() ? "" : where + ": ") + p.what;
}

// Returns 0 for a name that is not a level or a number above LEVELS: "level42.tmx" gives 42,
// "level042.tmx" gives 0 for its leading zero. The length test comes before stoi, which throws on
// numbers too long for an int.
int levelNumberOf(const std::string& file) {
    static const std::regex kName("level([1-9][0-9]*)\\.tmx");
    std::smatch m;
    const std::string name = std::filesystem::path(file).filename().string();
    if (!std::regex_match(name, m, kName) || m[1].length() > 3) return 0;
    const int n = std::stoi(m[1].str());
    return n >= 1 && n <= StageNumbers::LEVELS ? n : 0;
}

std::vector<Problem> checkLevel(const std::string& file, const std::string& xml) {
    // The parser gets the level's folder with a closing slash, "levels/" for "levels/level3.tmx",
    // or an empty string for a bare file name.
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (!folder.empty()) folder += "/";
    // Has to exist before the parser runs, so that the first message logged can explain a map that
    // was refused.
    qe::LogCapture why;
    qe::RefPtr<qe::TMXMapInfo> map = qe::TMXMapInfo::createWithXML(xml, folder);
    if (!map) return {{file, "", -1, -1, "not a readable TMX map: " + (why.first().empty() ? "refused" : why.first())}};
    return Checker(file, *map).run();
}

std::vector<Problem> checkLevelFile(const std::string& file) {
    std::error_code error;
    // The error_code form reports failure through the return value instead of throwing. A
    // directory is also answered with "no such file".
    if (!std::filesystem::is_regular_file(file, error)) return {{file, "", -1, -1, "no such file"}};
    std::ifstream in(file, std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a file that exists but could not be opened, which would otherwise go to the parser
    // as empty text.
    if (!in.good() && !in.eof()) return {{file, "", -1, -1, "cannot be read"}};
    return checkLevel(file, xml);
}

} // namespace levelcheck
