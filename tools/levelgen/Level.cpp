/*
 * Keeps a level as same-sized grids of tile ids while it is composed, then writes it as TMX text
 * and measures its outline. A Level starts at a generous capacity, is filled through its layers,
 * and finish cuts the grids to the width really used; toTMX and the measuring functions read the
 * width as it stands, so finish comes first. Cells are stored top row first, as TMX wants them,
 * while callers count heights from the bottom. columnTop is the base of both silhouette and
 * measure, so a change to what counts as standing ground moves both.
 */
#include "tools/levelgen/Level.h"

#include "tools/levelgen/Contract.h"
#include "tools/levelgen/Scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>

namespace levelgen {

// The path is relative to the folder of the maps. toTMX writes it into the level and
// drawLevelsPicture appends it to the assets' tmx folder, so both follow a change here.
std::string worldAtlasSource(int world) { return "world" + std::to_string(world) + "/tileset.png"; }

Layer::Layer(std::string name, int width, int height)
    : _name(std::move(name)), _width(width), _height(height), _cells(size_t(width) * size_t(height), 0) {}

bool Layer::empty() const {
    return std::all_of(_cells.begin(), _cells.end(), [](int c) { return c == 0; });
}

// The cells lie row after row, so a narrower layer needs a new stride and the rows are copied into
// a fresh vector. The width must not exceed the current one, or the copy would read into the next
// row and, on the last row, past the end.
void Layer::crop(int width) {
    std::vector<int> cells(size_t(width) * size_t(_height), 0);
    for (int row = 0; row < _height; ++row)
        for (int x = 0; x < width; ++x) cells[size_t(row) * width + x] = _cells[size_t(row) * _width + x];
    _cells = std::move(cells);
    _width = width;
}

std::string Layer::csv() const {
    std::string out;
    // Room for two digits and a comma per cell; longer ids only make the string grow.
    out.reserve(_cells.size() * 3);
    for (int row = 0; row < _height; ++row) {
        for (int x = 0; x < _width; ++x) {
            out += std::to_string(_cells[size_t(row) * _width + x]);
            // The comma also follows the last cell of a row, but not the last cell of the layer: a
            // 2 x 2 layer gives "1,2," and then "3,4".
            if (x + 1 < _width || row + 1 < _height) out += ',';
        }
        out += '\n';
    }
    return out;
}

Level::Level(int number, int capacity)
    : _number(number),
      _width(capacity),
      _height(kMapRows),
      _decoration("decoration", capacity, kMapRows),
      _back("back", capacity, kMapRows),
      _ground("ground", capacity, kMapRows),
      _items("items", capacity, kMapRows),
      _enemies("enemies", capacity, kMapRows) {}

// The mask takes the level's present width, so one added before finish is cropped with the rest.
// The numbers run without gaps, which drawLevelsPicture relies on when it looks for mask1, mask2
// and so on until one is absent. The returned reference may dangle after the next addMask, since
// the vector can move its layers.
Layer& Level::addMask() {
    _masks.emplace_back("mask" + std::to_string(_masks.size() + 1), _width, _height);
    return _masks.back();
}

// The width must be no larger than the capacity, as crop requires. Platform routes are not cut, so
// their points have to lie inside the final width already.
void Level::finish(int width) {
    _width = width;
    for (Layer* l : {&_decoration, &_back, &_ground, &_items, &_enemies}) l->crop(width);
    for (auto& m : _masks) m.crop(width);
}

namespace {

std::string fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string fmt(const char* f, ...) {
    // Text beyond 511 characters is cut off without an error. That is why toTMX appends the cell
    // data and the polyline points by concatenation instead of passing them through here.
    char buf[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(buf, sizeof buf, f, ap);
    va_end(ap);
    return buf;
}

// Coordinates in the file are pixels with y down from the map's top.
std::string px(double v) {
    const double r = std::round(v * 1000) / 1000;
    // Whole values are written without a decimal point. This also turns a tiny negative such as
    // -0.0002, rounded to minus zero, into "0".
    if (r == std::floor(r)) return std::to_string(long(r));
    // At least one decimal is not zero here, so stripping zeros stops before the point: 12.5
    // becomes "12.500" and then "12.5".
    std::string s = fmt("%.3f", r);
    while (s.back() == '0') s.pop_back();
    return s;
}

void tilesets(std::string& out, int world) {
    out += fmt(" <tileset firstgid=\"%d\" name=\"tileset\" tilewidth=\"%d\" tileheight=\"%d\" spacing=\"%d\" "
               "margin=\"%d\" tilecount=\"%d\" columns=\"%d\">\n",
               kAtlasFirstGid, kTilePx, kTilePx, kAtlasSpacing, kAtlasMargin, kAtlasTileCount, kAtlasColumns);
    out += fmt("  <image source=\"%s\" width=\"%d\" height=\"%d\"/>\n", worldAtlasSource(world).c_str(),
               kAtlasImageW, kAtlasImageH);
    out += " </tileset>\n";
    // Writes a tileset whose tiles are separate pictures of differing sizes, hence zero columns
    // and a header that carries the largest width and height found.
    const auto collection = [&](int firstGid, const char* name, const std::vector<SceneryTile>& tiles) {
        int maxW = 0, maxH = 0;
        for (const auto& t : tiles) maxW = std::max(maxW, t.w), maxH = std::max(maxH, t.h);
        out += fmt(" <tileset firstgid=\"%d\" name=\"%s\" tilewidth=\"%d\" tileheight=\"%d\" tilecount=\"%zu\" "
                   "columns=\"0\">\n",
                   firstGid, name, maxW, maxH, tiles.size());
        out += "  <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n";
        for (const auto& t : tiles) {
            out += fmt("  <tile id=\"%d\">\n", t.localId);
            out += fmt("   <image width=\"%d\" height=\"%d\" source=\"%s\"/>\n", t.w, t.h, t.frame.c_str());
            out += "  </tile>\n";
        }
        out += " </tileset>\n";
    };
    collection(kEnemiesFirstGid, "enemies", enemyPictures());
    collection(kSpikesFirstGid, "spikes", spikePictures());
    collection(kDecorationFirstGid, "decoration", decorationPictures(world));
}

} // namespace

std::string Level::toTMX() const {
    std::vector<const Layer*> layers = {&_decoration, &_back, &_ground, &_items, &_enemies};
    for (const auto& m : _masks) layers.push_back(&m);
    int objectId = 1;
    // With no masks the five layers take ids 1 to 5 and the object group 6, so the next free id is
    // 7.
    const int nextLayerId = int(layers.size()) + 2;
    const int nextObjectId = int(_paths.size()) + 1;

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += fmt("<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
               "width=\"%d\" height=\"%d\" tilewidth=\"%d\" tileheight=\"%d\" infinite=\"0\" "
               "nextlayerid=\"%d\" nextobjectid=\"%d\">\n",
               _width, _height, kTilePx, kTilePx, nextLayerId, nextObjectId);
    out += " <properties>\n";
    out += fmt("  <property name=\"level_time\" type=\"int\" value=\"%d\"/>\n", _levelTime);
    out += " </properties>\n";
    tilesets(out, world());
    int layerId = 1;
    for (const Layer* l : layers) {
        out += fmt(" <layer id=\"%d\" name=\"%s\" width=\"%d\" height=\"%d\">\n", layerId++, l->name().c_str(),
                   l->width(), l->height());
        // The CSV ends in a newline, so the closing tag starts its own line.
        out += "  <data encoding=\"csv\">\n" + l->csv() + "</data>\n";
        out += " </layer>\n";
    }
    out += fmt(" <objectgroup id=\"%d\" name=\"objects\">\n", layerId);
    const double mapHeightPx = double(_height) * kTilePx;
    for (const auto& p : _paths) {
        // A route needs at least one point, because its first point becomes the object's position.
        const auto& o = p.points.front();
        // Heights rise from the bottom but TMX counts down: in a map of 20 rows, a yu of 5 lies 15
        // tiles below the top.
        const double ox = o.x * kTilePx, oy = mapHeightPx - o.yu * kTilePx;
        out += fmt("  <object id=\"%d\" name=\"path\" x=\"%s\" y=\"%s\">\n", objectId++, px(ox).c_str(),
                   px(oy).c_str());
        std::string pts;
        for (const auto& q : p.points) {
            if (!pts.empty()) pts += ' ';
            // Polyline points are offsets from the object, so the first is "0,0" and a point
            // higher up gets a negative y.
            pts += px(q.x * kTilePx - ox) + "," + px((mapHeightPx - q.yu * kTilePx) - oy);
        }
        out += "   <polyline points=\"" + pts + "\"/>\n";
        out += "  </object>\n";
    }
    out += " </objectgroup>\n";
    out += "</map>\n";
    return out;
}

// A column's top is its highest ground cell with air above it: a cave's
// ceiling that reaches the top of the map is no place to stand, so the solid
// cells hanging from the top row are passed over. A pit has none.
int columnTop(const Level& level, int x) {
    const Layer& ground = level.ground();
    // With ground at heights 0 to 2 and 8 to 9 in a map of 10 rows, the first loop passes the
    // ceiling and stops at 7, and the second finds 2.
    int yu = level.height() - 1;
    while (yu >= 0 && ground.at(x, yu) != 0) --yu;
    if (yu < 0) return level.height() - 1;  // solid from top to bottom
    for (; yu >= 0; --yu)
        if (ground.at(x, yu) != 0) return yu;
    // Reached also when a ceiling hangs over a pit, which therefore still counts as a pit.
    return -1;
}

std::vector<double> silhouette(const Level& level, int points) {
    std::vector<double> out(size_t(std::max(points, 1)), 0.0);
    const int w = level.width();
    if (w <= 0) return out;
    for (size_t i = 0; i < out.size(); ++i) {
        // Ten columns in four spans split at 0, 2, 5, 7 and 10, with no gap or overlap. If there
        // are fewer columns than spans, the lower bound of a + 1 keeps one column in the span, so
        // columns repeat and the division below is never by zero.
        const int a = int(i * size_t(w) / out.size());
        const int b = std::max(a + 1, int((i + 1) * size_t(w) / out.size()));
        double sum = 0;
        for (int x = a; x < b; ++x) sum += columnTop(level, x) + 1;
        out[i] = sum / (b - a);
    }
    return out;
}

// Only the common length is compared, so both outlines should be made with the same number of
// points. An empty outline gives 0, the same as a perfect match.
double silhouetteDistance(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::min(a.size(), b.size());
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += std::abs(a[i] - b[i]);
    return n ? sum / double(n) : 0;
}

// "Above the bottom third" is a top in the upper two thirds of the rows.
Shape measure(const Level& level) {
    Shape s;
    // The starting values lie outside the possible tops, so the first column with ground replaces
    // both.
    int highest = -1, lowest = level.height(), high = 0;
    for (int x = 0; x < level.width(); ++x) {
        const int top = columnTop(level, x);
        // Pits do not affect the rows used, but they stay in the width that highShare is divided
        // by.
        if (top < 0) continue;
        highest = std::max(highest, top);
        lowest = std::min(lowest, top);
        // The division is whole: with 20 rows the limit is 6, so a top at height 6 counts and one
        // at 5 does not.
        high += top >= level.height() / 3 ? 1 : 0;
    }
    s.rowsUsed = highest >= 0 ? highest - lowest + 1 : 0;
    s.highShare = level.width() > 0 ? double(high) / level.width() : 0;
    const std::vector<std::string>& pieces = level.pieces();
    s.upperRoutes = level.upperRoutes();
    s.distinctPieces = int(std::set<std::string>(pieces.begin(), pieces.end()).size());
    for (size_t i = 0, run = 0; i < pieces.size(); ++i) {
        // The pieces A A B A A A give runs of 1, 2, 1, 1, 2, 3, so the longest repeat is 3.
        run = i > 0 && pieces[i] == pieces[i - 1] ? run + 1 : 1;
        s.longestRepeat = std::max(s.longestRepeat, int(run));
    }
    return s;
}

} // namespace levelgen
