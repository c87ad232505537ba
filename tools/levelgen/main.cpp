// levelgen: composes the hundred level sources, or prepares a folder in
// which they open in Tiled with their pictures.
//
//   levelgen --out DIR [--seed N] [--summary] [--hand-made LIST]
//   levelgen --tiled DIR --assets ASSETS [--levels DIR] [--content DIR]
//   levelgen --fold IN.png OUT.png [--strip PX]
//   levelgen --picture OUT.png --assets ASSETS [--content DIR] [--levels DIR] [--tile PX]
//
// --out writes DIR/level1.tmx .. level100.tmx (the committed sources live in
// content/levels); the same seed gives the same bytes, except for the levels
// of the hand-made list (default DIR/handmade.txt, when it exists), which
// are left as they are. --summary prints one line per level: size, time,
// coins, its shape figures (levelgen::measure), the silhouette distance to
// the nearest other level of its world and what the level brings, then the
// per-world figures as a Markdown table. --tiled
// copies the levels from --levels (default content/levels) and the pictures
// from an asset tree (assetgen --no-mask; a masked tree needs --content for
// the password) into DIR. --fold cuts a wide picture (a rasterised level)
// into strips of PX pixels stacked top to bottom over a sky colour, which
// is easier to look at. --picture draws all hundred levels from --levels
// into one PNG, a thumbnail strip each at PX pixels a tile (default 3).

#include "app/DeploymentSettings.h"
#include "engine/renderer/Image.h"
#include "tools/levelgen/Contract.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/Picture.h"
#include "tools/levelgen/TiledFolder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace levelgen;

namespace {

constexpr uint64_t kDefaultSeed = 20250301;

struct Options {
    std::string out, tiled, assets, levels = "content/levels", content, foldIn, foldOut, handMade, picture;
    int strip = 1200;
    int tilePx = 3;
    uint64_t seed = kDefaultSeed;
    bool summary = false;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--out" && next(v)) o.out = v;
        else if (a == "--seed" && next(v)) o.seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--summary") o.summary = true;
        else if (a == "--hand-made" && next(v)) o.handMade = v;
        else if (a == "--tiled" && next(v)) o.tiled = v;
        else if (a == "--assets" && next(v)) o.assets = v;
        else if (a == "--levels" && next(v)) o.levels = v;
        else if (a == "--content" && next(v)) o.content = v;
        else if (a == "--fold" && next(o.foldIn) && next(o.foldOut)) continue;
        else if (a == "--strip" && next(v)) o.strip = std::max(64, std::atoi(v.c_str()));
        else if (a == "--picture" && next(v)) o.picture = v;
        else if (a == "--tile" && next(v)) {
            o.tilePx = std::atoi(v.c_str());
            if (o.tilePx < 1 || o.tilePx > 16) {
                std::fprintf(stderr, "levelgen: --tile '%s' is not a size in pixels (1 to 16)\n", v.c_str());
                return false;
            }
        }
        else return false;
    }
    return !o.out.empty() || ((!o.tiled.empty() || !o.picture.empty()) && !o.assets.empty()) || !o.foldOut.empty();
}

int countItems(const Level& lv, int gid) {
    int n = 0;
    for (int x = 0; x < lv.width(); ++x)
        for (int y = 0; y < lv.height(); ++y) n += lv.items().at(x, y) == gid;
    return n;
}

std::string fixed1(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t half = v.size() / 2;
    return v.size() % 2 ? v[half] : (v[half - 1] + v[half]) / 2;
}

constexpr int kOutlinePoints = 64;

// For each level of `levels` that is not hand-made, the silhouette distance
// to the nearest other such level of its world: how far it is from reading
// as a copy of another.
std::map<int, double> nearestOutlines(const std::vector<Level>& levels, const std::set<int>& handMade) {
    std::map<int, std::vector<double>> outline;
    for (const Level& lv : levels)
        if (!handMade.count(lv.number())) outline[lv.number()] = silhouette(lv, kOutlinePoints);
    std::map<int, double> nearest;
    for (const auto& [n, a] : outline)
        for (const auto& [m, b] : outline) {
            if (m == n || (m - 1) / kStagesPerWorld != (n - 1) / kStagesPerWorld) continue;
            const double d = silhouetteDistance(a, b);
            auto it = nearest.find(n);
            if (it == nearest.end() || d < it->second) nearest[n] = d;
        }
    return nearest;
}

// The per-world figures of the levels README, as a Markdown table.
void printWorldShapes(const std::map<int, std::vector<Shape>>& shapes, const std::map<int, std::vector<double>>& outlines) {
    std::printf("\n| world | levels | rows of height used (median, range) | columns above the bottom third (median) | "
                "distinct set pieces (median) | longest repeat (median, most) | levels with an upper route | "
                "silhouette distance to the nearest level of the world (min, median) |\n"
                "|---|---|---|---|---|---|---|---|\n");
    for (const auto& [world, list] : shapes) {
        std::vector<double> rows, high, distinct, repeat;
        const auto o = outlines.find(world);
        const std::vector<double> near = o != outlines.end() ? o->second : std::vector<double>{};
        int upper = 0;
        for (const Shape& s : list) {
            upper += s.upperRoutes > 0;
            rows.push_back(s.rowsUsed);
            high.push_back(100 * s.highShare);
            distinct.push_back(s.distinctPieces);
            repeat.push_back(s.longestRepeat);
        }
        std::printf("| %d | %zu | %g (%g to %g) | %.0f %% | %g | %g, %g | %d | %s |\n", world, list.size(), median(rows),
                    *std::min_element(rows.begin(), rows.end()), *std::max_element(rows.begin(), rows.end()),
                    median(high), median(distinct), median(repeat), *std::max_element(repeat.begin(), repeat.end()),
                    upper, near.empty() ? "-" : (fixed1(*std::min_element(near.begin(), near.end())) + ", " +
                                                 fixed1(median(near))).c_str());
    }
}

// The level numbers of the hand-made list: one a line, '#' starts a comment.
bool readHandMade(const std::string& file, std::set<int>& out) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "levelgen: cannot read the hand-made list %s\n", file.c_str());
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            char* end = nullptr;
            const long level = std::strtol(word.c_str(), &end, 10);
            if (*end != '\0' || level < 1 || level > 100) {
                std::fprintf(stderr, "levelgen: %s line %d: '%s' is not a level number (1 to 100)\n", file.c_str(), n,
                             word.c_str());
                return false;
            }
            out.insert(int(level));
        }
    }
    return true;
}

int writeLevels(const Options& o) {
    std::filesystem::create_directories(o.out);
    std::set<int> handMade;
    const std::string list = o.handMade.empty() ? o.out + "/handmade.txt" : o.handMade;
    if ((!o.handMade.empty() || std::filesystem::exists(list)) && !readHandMade(list, handMade)) return 1;
    const std::vector<Level> levels = generateCampaign(o.seed);
    std::map<int, std::vector<Shape>> shapes;  // world -> its generated levels
    std::map<int, std::vector<double>> outlines;  // world -> their silhouette distances
    const std::map<int, double> nearest = o.summary ? nearestOutlines(levels, handMade) : std::map<int, double>{};
    for (const Level& lv : levels) {
        if (handMade.count(lv.number())) {
            if (o.summary) std::printf("level %3d  hand-made, left as it is\n", lv.number());
            continue;
        }
        const std::string path = o.out + "/level" + std::to_string(lv.number()) + ".tmx";
        std::ofstream f(path, std::ios::binary);
        const std::string text = lv.toTMX();
        f.write(text.data(), std::streamsize(text.size()));
        if (!f) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", path.c_str());
            return 1;
        }
        if (o.summary) {
            std::string brings;
            for (int i = 0; i < int(Feature::Count); ++i)
                if (introLevel(Feature(i)) == lv.number()) brings += std::string(brings.empty() ? "" : ", ") + featureName(Feature(i));
            const Shape s = measure(lv);
            shapes[lv.world()].push_back(s);
            const auto near = nearest.find(lv.number());
            if (near != nearest.end()) outlines[lv.world()].push_back(near->second);
            std::printf("level %3d  %3d x %2d  %3d s  %3d coins  %2zu routes  %zu masks  rows used %2d  high %3.0f %%  "
                        "pieces %2d  repeat %d  upper %d  outline %4s  %s\n",
                        lv.number(), lv.width(), lv.height(), lv.levelTime(), countItems(lv, 71) + 15 * countItems(lv, 83),
                        lv.paths().size(), lv.masks().size(), s.rowsUsed, 100 * s.highShare, s.distinctPieces,
                        s.longestRepeat, s.upperRoutes, near != nearest.end() ? fixed1(near->second).c_str() : "-",
                        brings.c_str());
        }
    }
    if (o.summary) printWorldShapes(shapes, outlines);
    std::printf("levelgen: %zu levels in %s (%zu hand-made left alone)\n", levels.size() - handMade.size(),
                o.out.c_str(), handMade.size());
    return 0;
}

// The encrypt-data password of the content folder, "" without one.
bool passwordOf(const std::string& content, std::string& password) {
    if (content.empty()) return true;
    DeploymentSettings settings;
    if (!load(content + "/settings/deployment.json", settings)) {
        std::fprintf(stderr, "levelgen: cannot read %s/settings/deployment.json\n", content.c_str());
        return false;
    }
    password = buildFromPositions(settings.charset, settings.encryptDataPassword);
    return true;
}

// Runs `work` on the levels and assets of the options; `done` names what
// was made in `out`.
template <typename Inputs>
int withAssets(const Options& o, Inputs in, const std::string& out, bool (*work)(const Inputs&, std::string&),
               const char* done) {
    in.levels = o.levels;
    in.assets = o.assets;
    in.out = out;
    if (!passwordOf(o.content, in.password)) return 1;
    std::string error;
    if (!work(in, error)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("levelgen: %s %s\n", done, out.c_str());
    return 0;
}

int drawPicture(const Options& o) {
    PictureInputs in;
    in.tilePx = o.tilePx;
    return withAssets(o, in, o.picture, &drawLevelsPicture, "the levels' picture is");
}

int writeTiledFolder(const Options& o) {
    return withAssets(o, TiledFolderInputs{}, o.tiled, &prepareTiledFolder, "Tiled folder ready in");
}

int fold(const Options& o) {
    std::ifstream f(o.foldIn, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    qe::Image in;
    if (!in.initWithImageData(reinterpret_cast<const uint8_t*>(png.data()), png.size(), o.foldIn)) {
        std::fprintf(stderr, "levelgen: cannot read %s\n", o.foldIn.c_str());
        return 1;
    }
    static const uint8_t kSky[3] = {0x9f, 0xd8, 0xff};
    const int strips = (in.getWidth() + o.strip - 1) / o.strip;
    const int w = std::min(o.strip, in.getWidth()), h = in.getHeight() * strips;
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            const int sx = (y / in.getHeight()) * o.strip + x, sy = y % in.getHeight();
            const uint8_t* s = sx < in.getWidth() ? in.pixelAt(sx, sy) : nullptr;
            const int a = s ? s[3] : 0;
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(((s ? s[c] : 0) * a + kSky[c] * (255 - a)) / 255);
            p[3] = 255;
        }
    qe::Image out;
    if (!out.initWithRawData(std::move(rgba), w, h)) {
        std::fprintf(stderr, "levelgen: nothing to fold into %s\n", o.foldOut.c_str());
        return 1;
    }
    return out.saveToPNG(o.foldOut) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: levelgen --out DIR [--seed N] [--summary] [--hand-made LIST]\n"
                     "       levelgen --tiled DIR --assets ASSETS [--levels DIR] [--content DIR]\n"
                     "       levelgen --fold IN.png OUT.png [--strip PX]\n"
                     "       levelgen --picture OUT.png --assets ASSETS [--content DIR] [--levels DIR] [--tile PX]\n");
        return 2;
    }
    if (!o.out.empty()) return writeLevels(o);
    if (!o.foldOut.empty()) return fold(o);
    if (!o.picture.empty()) return drawPicture(o);
    return writeTiledFolder(o);
}
