/*
 * Turns a list of painted pictures into one texture and a plist that tells where each frame lies
 * in it. pack() fixes a single placing order, lets skylinePack() lay the boxes out at one sheet
 * width after another, and keeps the layout with the shortest longer side. Only then does it
 * create the texture, copy the pixels in with blitExtruded() and sort the frames by name.
 * plistText() depends on nothing but the finished Sheet, so writeSheet() packs first and then
 * passes both results to Output.
 */
#include "tools/assetgen/SheetPacker.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <numeric>

namespace assetgen {

namespace {

// The gap has to hold one extruded pixel from each neighbour: a frame ending at column 9 spills
// into 10, and the next starts at 12 and spills into 11. With a smaller gap the borders would
// overwrite each other.
constexpr int kPadding = 2;  // pixels between frames (and around the sheet)
constexpr int kMinSheetWidth = 128;
constexpr int kMaxSheetWidth = 4096;  // within the texture limit of current phones

struct Placement {
    int x, y;
};

// Bottom-left skyline: place each box where its top is lowest.
bool skylinePack(const std::vector<std::pair<int, int>>& sizes, const std::vector<size_t>& order,
                 int width, std::vector<Placement>& out, int& height) {
    // The skyline runs left to right without gaps and covers the whole width; y is the first free
    // row above a segment's boxes.
    struct Segment {
        int x, y, w;
    };
    std::vector<Segment> sky{{0, 0, width}};
    out.assign(sizes.size(), Placement{0, 0});
    height = 0;
    for (size_t idx : order) {
        const int w = sizes[idx].first, h = sizes[idx].second;
        if (w > width) return false;
        int bestY = INT_MAX, bestX = 0, bestWaste = INT_MAX;
        size_t bestI = 0;
        for (size_t i = 0; i < sky.size(); ++i) {
            // Segments are in x order, so every later start would overrun the right edge as well.
            if (sky[i].x + w > width) break;
            // The box rests on the highest segment it spans. Over segments 30 wide at y 10 and 50
            // wide at y 4, a box 40 wide lands at y 10.
            int y = 0, remaining = w, waste = 0;
            for (size_t j = i; j < sky.size() && remaining > 0; ++j) {
                y = std::max(y, sky[j].y);
                remaining -= sky[j].w;
            }
            remaining = w;
            // Waste needs the final y, hence a second pass. In the same example it is 0 * 30 + 6 *
            // 10 = 60 pixels buried under the box.
            for (size_t j = i; j < sky.size() && remaining > 0; ++j) {
                waste += (y - sky[j].y) * std::min(remaining, sky[j].w);
                remaining -= sky[j].w;
            }
            // Strict comparisons leave the leftmost position in place when height and waste both
            // tie.
            if (y < bestY || (y == bestY && waste < bestWaste)) {
                bestY = y;
                bestX = sky[i].x;
                bestWaste = waste;
                bestI = i;
            }
        }
        if (bestY == INT_MAX) return false;
        out[idx] = Placement{bestX, bestY};
        height = std::max(height, bestY + h);
        // Raise the skyline under the new box.
        Segment seg{bestX, bestY + h, w};
        // The box starts exactly at segment bestI, so the segments before it stay as they are.
        std::vector<Segment> next(sky.begin(), sky.begin() + static_cast<long>(bestI));
        next.push_back(seg);
        for (size_t j = bestI; j < sky.size(); ++j) {
            const int end = sky[j].x + sky[j].w;
            // Segments wholly under the box vanish, and one that sticks out keeps its right part:
            // x 30, w 50 under a box ending at 40 becomes x 40, w 40.
            if (end <= bestX + w) continue;
            Segment rest = sky[j];
            if (rest.x < bestX + w) {
                rest.w = end - (bestX + w);
                rest.x = bestX + w;
            }
            next.push_back(rest);
        }
        sky.swap(next);
    }
    return true;
}

// Copies raw 32-bit pixels without blending. The loops run one step past each side and the clamp
// repeats the edge: for a width of 10, x = -1 reads column 0 and x = 10 reads column 9. The caller
// flushes dst before and marks it dirty afterwards.
void blitExtruded(cairo_surface_t* dst, cairo_surface_t* src, int dx, int dy) {
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    const int ss = cairo_image_surface_get_stride(src), ds = cairo_image_surface_get_stride(dst);
    const int dw = cairo_image_surface_get_width(dst), dh = cairo_image_surface_get_height(dst);
    const unsigned char* s = cairo_image_surface_get_data(src);
    unsigned char* d = cairo_image_surface_get_data(dst);
    for (int y = -1; y <= h; ++y) {
        const int sy = std::clamp(y, 0, h - 1), ty = dy + y;
        if (ty < 0 || ty >= dh) continue;
        const uint32_t* srow = reinterpret_cast<const uint32_t*>(s + static_cast<size_t>(sy) * ss);
        uint32_t* drow = reinterpret_cast<uint32_t*>(d + static_cast<size_t>(ty) * ds);
        for (int x = -1; x <= w; ++x) {
            const int tx = dx + x;
            if (tx < 0 || tx >= dw) continue;
            drow[tx] = srow[std::clamp(x, 0, w - 1)];
        }
    }
}

} // namespace

Sheet pack(const std::string& plistName, const std::vector<Picture>& pictures) {
    Sheet sheet;
    sheet.plistName = plistName;
    // Drops the six characters of ".plist", so plistName must end in that suffix.
    sheet.textureName = plistName.substr(0, plistName.size() - 6) + ".png";
    std::vector<std::pair<int, int>> sizes;
    long long area = 0;
    int widest = 0;
    for (const auto& p : pictures) {
        sizes.emplace_back(p.w() + kPadding, p.h() + kPadding);
        area += static_cast<long long>(p.w() + kPadding) * (p.h() + kPadding);
        widest = std::max(widest, p.w() + kPadding);
    }
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    // Tall boxes go first, since low ones fill the remaining steps better. The name as last key
    // keeps the layout independent of the input order while names differ.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        if (sizes[a].first != sizes[b].first) return sizes[a].first > sizes[b].first;
        return pictures[a].name < pictures[b].name;
    });
    // Squarest sheet first (its longer side), then the smallest area.
    long long bestSide = LLONG_MAX, bestArea = LLONG_MAX;
    std::vector<Placement> best;
    int bestW = 0, bestH = 0;
    for (int w = kMinSheetWidth; w <= kMaxSheetWidth; w += 64) {
        if (w - kPadding < widest) continue;
        // The height is at least area / w, so a skipped width would give a sheet over four times
        // as tall as wide. For an area of 1000000, 448 is skipped and 512 is tried.
        if (static_cast<long long>(w) * w * 4 < area) continue;  // far too tall to be good
        std::vector<Placement> placed;
        int h = 0;
        if (!skylinePack(sizes, order, w - kPadding, placed, h)) continue;
        const long long a = static_cast<long long>(w) * (h + kPadding);
        const long long side = std::max<long long>(w, h + kPadding);
        // A sheet of 448 by 512 and one of 512 by 384 tie on the longer side, and the second wins
        // by area. On a full tie the narrower one stays, as widths grow.
        if (side < bestSide || (side == bestSide && a < bestArea)) {
            bestSide = side;
            bestArea = a;
            best = placed;
            bestW = w;
            bestH = h + kPadding;
        }
    }
    sheet.width = bestW;
    sheet.height = bestH;
    sheet.texture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bestW, bestH);
    // Cairo requires a flush before its pixels are written directly, and the mark_dirty call after
    // the loop to notice the change.
    cairo_surface_flush(sheet.texture);
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Boxes carry their padding at the right and bottom; this shift moves it to the left and
        // top. Packing into w - kPadding leaves the same margin at the far edge.
        PackedFrame f{pictures[i].name, best[i].x + kPadding, best[i].y + kPadding, pictures[i].w(),
                      pictures[i].h()};
        blitExtruded(sheet.texture, pictures[i].surface, f.x, f.y);
        sheet.frames.push_back(f);
    }
    cairo_surface_mark_dirty(sheet.texture);
    std::sort(sheet.frames.begin(), sheet.frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    return sheet;
}

// Frames are stored untrimmed and unrotated, so the offset is zero and the source size equals the
// frame size. Names go into the XML unescaped and must not contain characters such as & or <.
std::string plistText(const Sheet& sheet) {
    std::string s;
    char buf[512];
    s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto& f : sheet.frames) {
        std::snprintf(buf, sizeof buf,
                      "    <key>%s</key>\n    <dict>\n"
                      "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n"
                      "      <key>offset</key><string>{0,0}</string>\n"
                      "      <key>rotated</key><false/>\n"
                      "      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n"
                      "      <key>sourceSize</key><string>{%d,%d}</string>\n    </dict>\n",
                      f.name.c_str(), f.x, f.y, f.w, f.h, f.w, f.h, f.w, f.h);
        s += buf;
    }
    // Keeps only the file name. Without a slash rfind() gives npos, and adding 1 wraps to 0, which
    // takes the whole string.
    const std::string tex = sheet.textureName.substr(sheet.textureName.rfind('/') + 1);
    std::snprintf(buf, sizeof buf,
                  "  </dict>\n  <key>metadata</key>\n  <dict>\n"
                  "    <key>format</key><integer>2</integer>\n"
                  "    <key>realTextureFileName</key><string>%s</string>\n"
                  "    <key>size</key><string>{%d,%d}</string>\n"
                  "    <key>textureFileName</key><string>%s</string>\n  </dict>\n</dict>\n</plist>\n",
                  tex.c_str(), sheet.width, sheet.height, tex.c_str());
    s += buf;
    return s;
}

Sheet writeSheet(Output& out, const std::string& plistName, const std::vector<Picture>& pictures) {
    Sheet sheet = pack(plistName, pictures);
    out.write(sheet.plistName, plistText(sheet));
    out.writePng(sheet.textureName, sheet.texture);
    return sheet;
}

} // namespace assetgen
