/*
 * Draws the campaign's levels, one below the other, into a single PNG for looking over. The world
 * atlases are first shrunk to thumbnails, then every level file is read, since the canvas can only
 * be sized once the widest map and the sum of the rows are known. Each level is then painted from
 * back to front: sky, tile layers, hidden room covers, markers and platform routes. A running top
 * coordinate carries the position from level to level and must advance in step with the height
 * computed beforehand. The first failure stops the work and is reported through the error string.
 */
#include "tools/levelgen/Picture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/renderer/Image.h"
#include "engine/tmx/TMXMapInfo.h"
#include "tools/levelgen/Contract.h"
#include "tools/levelgen/TiledFolder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace levelgen {

namespace {

struct Rgba {
    int r, g, b, a;
};

// An RGBA canvas with plain "over" blending.
class Canvas {
public:
    // Starts as opaque white. blend leaves the alpha byte alone, so the picture stays opaque
    // whatever is drawn on it.
    Canvas(int w, int h) : _w(w), _h(h), _px(size_t(w) * size_t(h) * 4, 255) {}
    int width() const { return _w; }
    int height() const { return _h; }
    void blend(int x, int y, Rgba c) {
        // Clipping happens here, so callers may draw shapes that stick out over the edge, such as
        // a flag in a top row.
        if (x < 0 || y < 0 || x >= _w || y >= _h || c.a <= 0) return;
        uint8_t* p = &_px[(size_t(y) * size_t(_w) + size_t(x)) * 4];
        // A channel of 200 with alpha 150 over 100 gives (200 * 150 + 100 * 105) / 255 = 158.
        p[0] = uint8_t((c.r * c.a + p[0] * (255 - c.a)) / 255);
        p[1] = uint8_t((c.g * c.a + p[1] * (255 - c.a)) / 255);
        p[2] = uint8_t((c.b * c.a + p[2] * (255 - c.a)) / 255);
    }
    void fill(int x, int y, int w, int h, Rgba c) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) blend(x + i, y + j, c);
    }
    // Hands over the pixel buffer and leaves the canvas without one, so nothing may be drawn
    // afterwards; width and height still answer.
    std::vector<uint8_t> take() { return std::move(_px); }

private:
    int _w, _h;
    std::vector<uint8_t> _px;
};

// Each atlas cell averaged down to tilePx x tilePx (colours weighted by
// their alpha, so the transparent parts of a tile stay see-through).
class Thumbs {
public:
    // Returns false for an atlas smaller than the expected sheet, before any pixel is read. The
    // tiles are then fully transparent.
    bool load(const qe::Image& atlas, int tilePx) {
        _px = tilePx;
        _tiles.assign(size_t(kAtlasTileCount) * size_t(tilePx * tilePx), Rgba{0, 0, 0, 0});
        if (atlas.getWidth() < kAtlasImageW || atlas.getHeight() < kAtlasImageH) return false;
        for (int id = 0; id < kAtlasTileCount; ++id) {
            // Cells are numbered row by row from 0, with the margin once at the edge and the
            // spacing between neighbours.
            const int ox = kAtlasMargin + (id % kAtlasColumns) * (kTilePx + kAtlasSpacing);
            const int oy = kAtlasMargin + (id / kAtlasColumns) * (kTilePx + kAtlasSpacing);
            for (int ty = 0; ty < tilePx; ++ty)
                for (int tx = 0; tx < tilePx; ++tx) {
                    // Neighbouring boxes share their bounds, so no source pixel is skipped or
                    // counted twice. A cell of 16 pixels cut into 3 would split at 0, 5, 10 and
                    // 16.
                    const int x0 = tx * kTilePx / tilePx, x1 = (tx + 1) * kTilePx / tilePx;
                    const int y0 = ty * kTilePx / tilePx, y1 = (ty + 1) * kTilePx / tilePx;
                    long r = 0, g = 0, b = 0, a = 0, n = 0;
                    for (int y = y0; y < y1; ++y)
                        for (int x = x0; x < x1; ++x) {
                            const uint8_t* p = atlas.pixelAt(ox + x, oy + y);
                            // One opaque pixel of red 200 beside one clear pixel sums to r = 200 *
                            // 255 and a = 255, which gives red 200 at alpha 127. A plain average
                            // would darken the edges of tiles instead.
                            r += p[0] * p[3];
                            g += p[1] * p[3];
                            b += p[2] * p[3];
                            a += p[3];
                            ++n;
                        }
                    Rgba& out = _tiles[size_t(id) * size_t(tilePx * tilePx) + size_t(ty * tilePx + tx)];
                    // A box with no opacity at all would divide by zero, so it becomes a clear
                    // pixel.
                    out = a > 0 ? Rgba{int(r / a), int(g / a), int(b / a), int(a / std::max(1L, n))} : Rgba{0, 0, 0, 0};
                }
        }
        return true;
    }
    // Draws global id `gid` (1 .. 160) with its top-left at (x, y).
    void draw(Canvas& c, int gid, int x, int y, int alphaPercent = 100) const {
        // Skips empty cells as well as ids past the atlas, which belong to the picture
        // collections. Id 1 is the atlas's first cell, hence the gid - 1 below.
        if (gid < 1 || gid > kAtlasTileCount) return;
        for (int ty = 0; ty < _px; ++ty)
            for (int tx = 0; tx < _px; ++tx) {
                Rgba p = _tiles[size_t(gid - 1) * size_t(_px * _px) + size_t(ty * _px + tx)];
                p.a = p.a * alphaPercent / 100;
                c.blend(x + tx, y + ty, p);
            }
    }

private:
    int _px = 3;
    std::vector<Rgba> _tiles;
};

// Digits of 3 x 5 cells, one row a byte (bits 2..0 left to right).
void drawNumber(Canvas& c, int number, int right, int top, int scale, Rgba colour) {
    static const std::array<std::array<uint8_t, 5>, 10> kDigits = {{{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7},
                                                                    {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
                                                                    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7},
                                                                    {7, 5, 7, 1, 7}}};
    const std::string text = std::to_string(number);
    // A digit takes four cells, three drawn and one of space, and the text ends at the right edge
    // given: 100 at scale 2 starts 24 pixels to its left.
    int x = right - int(text.size()) * 4 * scale;
    for (char ch : text) {
        // The number must not be negative, as a minus sign would index outside the table.
        const auto& rows = kDigits[size_t(ch - '0')];
        for (int r = 0; r < 5; ++r)
            for (int b = 0; b < 3; ++b)
                if (rows[size_t(r)] & (4 >> b)) c.fill(x + b * scale, top + r * scale, scale, scale, colour);
        x += 4 * scale;
    }
}

// Null means that the map has no such layer. Callers use this to leave out optional layers and to
// end the search for masks.
const qe::TMXLayerInfo* layerNamed(const qe::TMXMapInfo& map, const std::string& name) {
    for (const qe::TMXLayerInfo* l : map.getLayers())
        if (l->name == name) return l;
    return nullptr;
}

// The markers drawn as what they become: the goal's flag, check points,
// enemies, spikes, springs and platforms in colours of their own.
void drawMarker(Canvas& c, int gid, int x, int y, int t) {
    const Rgba kEnemy{214, 40, 40, 255}, kHazard{70, 70, 80, 255}, kPlatform{150, 95, 40, 255};
    // Markers stand on the bottom edge of their cell, and the taller ones reach up into the cells
    // above.
    const int bottom = y + t;
    switch (gid) {
    case id::kStart: c.fill(x, bottom - 2 * t, t, 2 * t, {40, 200, 60, 255}); return;
    case id::kGoal:
        // The lower bound of one pixel keeps the pole visible at a tile size of 1, where t / 2 is
        // 0.
        c.fill(x, bottom - 4 * t, std::max(1, t / 2), 4 * t, {250, 250, 250, 255});
        c.fill(x, bottom - 4 * t, 2 * t, t, {40, 200, 60, 255});
        return;
    case id::kCheckPoint: c.fill(x, bottom - 2 * t, std::max(1, t / 2), 2 * t, {60, 110, 240, 255}); return;
    case id::kTutorial: c.fill(x, bottom - t, t, t, {250, 250, 120, 255}); return;
    case id::kSpring: c.fill(x, bottom - t, t, t, {250, 140, 20, 255}); return;
    case id::kGear: c.fill(x, bottom - 2 * t, 2 * t, 2 * t, kHazard); return;
    case id::kRiser: c.fill(x, bottom - t, t, t, kHazard); return;
    default: break;
    }
    // This test and the one for spikes compare ranges, so the ids of each group must stay
    // consecutive and in this order.
    if (gid >= id::kPlatformBreak && gid <= id::kPlatformFall) {
        c.fill(x, bottom - t, kPlatformWidth * t, std::max(1, t / 2), kPlatform);
        return;
    }
    if (gid >= id::kSpike && gid <= id::kLongSpikeDown) {
        const bool hanging = gid == id::kSpikeDown || gid == id::kLongSpikeDown;
        for (int i = 0; i < t; ++i) {
            // One line per pixel row makes a triangle: at t = 4 a standing spike has widths 1, 2,
            // 3, 4 and a hanging one 4, 3, 2, 1.
            const int w = std::max(1, t * (hanging ? t - i : i + 1) / t);
            c.fill(x + (t - w) / 2, y + i, w, 1, kHazard);
        }
        return;
    }
    // Whatever id is left ends up here, so a new kind of marker shows as an enemy until it gets a
    // case above.
    c.fill(x, bottom - t, t, t, kEnemy);  // the walking and flying enemies
}

} // namespace

bool drawLevelsPicture(const PictureInputs& in, std::string& error) {
    // Keeps the tile size between 1 and 16, so the divisions in load never see zero.
    const int t = std::clamp(in.tilePx, 1, 16);
    std::array<Thumbs, kWorldCount> thumbs;
    for (int w = 1; w <= kWorldCount; ++w) {
        const std::string path = in.assets + "/tmx/" + worldAtlasSource(w);
        std::string png;
        if (!readFile(path, png)) {
            error = "cannot read " + path;
            return false;
        }
        png = plainPicture(png, in.password);
        qe::Image atlas;
        // The order matters: load reads pixels, so it runs only once the image has decoded.
        if (!atlas.initWithImageData(reinterpret_cast<const uint8_t*>(png.data()), png.size(), path) ||
            !thumbs[size_t(w - 1)].load(atlas, t)) {
            error = "not a world atlas: " + path + " (masked assets need --content for the password)";
            return false;
        }
    }
    // The maps are kept until the drawing loop, which needs them after the canvas has been sized.
    std::vector<qe::RefPtr<qe::TMXMapInfo>> maps;
    int widest = 0, allRows = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string path = in.levels + "/level" + std::to_string(n) + ".tmx";
        std::string xml;
        if (!readFile(path, xml)) {
            error = "cannot read " + path;
            return false;
        }
        qe::LogCapture quiet;
        qe::RefPtr<qe::TMXMapInfo> map = qe::TMXMapInfo::createWithXML(xml, in.levels + "/");
        // Only the ground layer is required; the others may be absent and are then not drawn.
        if (!map || !layerNamed(*map, "ground")) {
            error = "not a readable level: " + path;
            return false;
        }
        widest = std::max(widest, int(map->getMapSize().width));
        allRows += int(map->getMapSize().height);
        maps.push_back(map);
        // the list holds the map now; the pool's hold would outlive it
        qe::AutoreleasePool::getInstance()->clear();
    }
    // The margin is the strip on the left for the level numbers. At t = 3 it is 30 pixels wide,
    // with gaps of 6 between levels and 18 more between worlds.
    const int margin = 8 * t + 6, gap = 2 * t, worldGap = 6 * t;
    // One gap above the first level, one after each level, and a world gap between worlds. The
    // steps of top at the end of the drawing loop have to match this sum.
    const int height = allRows * t + kLevelCount * gap + (kWorldCount - 1) * worldGap + gap;
    Canvas c(margin + widest * t + gap, height);
    c.fill(0, 0, c.width(), c.height(), {40, 44, 52, 255});
    // One colour per world in world order. A world without an entry would get alpha 0, which blend
    // skips, so its levels would show the dark background.
    static const Rgba kSky[kWorldCount] = {
        {159, 216, 255, 255}, {250, 222, 170, 255}, {70, 92, 140, 255}, {170, 222, 180, 255}, {240, 180, 130, 255}};
    int top = gap;
    for (int n = 1; n <= kLevelCount; ++n) {
        const qe::TMXMapInfo& map = *maps[size_t(n - 1)];
        // Has to agree with Level::world, or a level would be drawn with another world's tiles.
        const int world = (n - 1) / kStagesPerWorld + 1;
        const Thumbs& tiles = thumbs[size_t(world - 1)];
        const int cols = int(map.getMapSize().width), mapRows = int(map.getMapSize().height);
        const int left = margin;
        // Centres the number on the map's height; its digits are five cells high at scale t / 2 +
        // 1.
        drawNumber(c, n, margin - 4, top + (mapRows * t - 5 * (t / 2 + 1)) / 2, t / 2 + 1, {230, 230, 230, 255});
        // Covers just this level's columns, so beside a shorter level the background remains and
        // its length can be seen.
        c.fill(left, top, cols * t, mapRows * t, kSky[world - 1]);
        auto drawLayer = [&](const qe::TMXLayerInfo* l, int alphaPercent) {
            if (!l) return;
            for (int y = 0; y < l->height; ++y)
                for (int x = 0; x < l->width; ++x)
                    tiles.draw(c, int(l->getGIDAt(x, y)), left + x * t, top + y * t, alphaPercent);
        };
        // Later layers paint over earlier ones, so this order is the depth order. The decoration
        // layer is not drawn.
        drawLayer(layerNamed(map, "back"), 100);
        drawLayer(layerNamed(map, "ground"), 100);
        drawLayer(layerNamed(map, "items"), 100);
        // the covers of hidden rooms, half see-through so the rooms show
        for (int k = 1; const qe::TMXLayerInfo* mask = layerNamed(map, "mask" + std::to_string(k)); ++k)
            drawLayer(mask, 45);
        // Drawn after the covers, so that enemies and hazards inside hidden rooms keep their full
        // colour.
        if (const qe::TMXLayerInfo* markers = layerNamed(map, "enemies"))
            for (int y = 0; y < markers->height; ++y)
                for (int x = 0; x < markers->width; ++x)
                    if (const int gid = int(markers->getGIDAt(x, y)))
                        drawMarker(c, gid, left + x * t, top + y * t, t);
        // platform routes: the way in a light line, the platform where it starts
        for (const qe::TMXObjectGroup* group : map.getObjectGroups())
            for (const qe::TMXObjectInfo& o : group->objects) {
                if (o.shape != qe::TMXObjectShape::Polyline || o.points.size() < 2) continue;
                // Converts from map pixels to picture pixels.
                const double s = double(t) / kTilePx;
                for (size_t i = 0; i + 1 < o.points.size(); ++i) {
                    // The points are offsets from the object, as toTMX writes them, so its
                    // position is added back.
                    const double ax = o.x + o.points[i].x, ay = o.y + o.points[i].y;
                    const double bx = o.x + o.points[i + 1].x, by = o.y + o.points[i + 1].y;
                    // Counts the picture pixels along the longer axis, so that dots lie less than
                    // a pixel apart. The added 1 keeps a segment of no length from dividing by
                    // zero.
                    const int steps = int(std::max(std::abs(bx - ax), std::abs(by - ay)) * s) + 1;
                    for (int k = 0; k <= steps; ++k) {
                        const double f = double(k) / steps;
                        // The route traces the platform's left corner, so half a platform's width
                        // moves the line to its middle.
                        c.blend(left + int((ax + (bx - ax) * f) * s) + kPlatformWidth * t / 2,
                                top + int((ay + (by - ay) * f) * s), {255, 255, 255, 150});
                    }
                }
                // The object's y is the platform's bottom edge, so the bar is drawn upwards from
                // it.
                c.fill(left + int(o.x * s), top + int(o.y * s) - std::max(1, t / 2), kPlatformWidth * t,
                       std::max(1, t / 2), {150, 95, 40, 255});
            }
        top += mapRows * t + gap;
        if (n % kStagesPerWorld == 0) top += worldGap;
    }
    qe::Image out;
    // take empties the canvas but leaves its size, so the order in which these arguments are
    // evaluated does not matter.
    if (!out.initWithRawData(c.take(), c.width(), c.height())) {
        error = "cannot make the picture " + in.out;
        return false;
    }
    if (!out.saveToPNG(in.out)) {
        error = "cannot write " + in.out;
        return false;
    }
    return true;
}

} // namespace levelgen
