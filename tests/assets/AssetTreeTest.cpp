// Completeness of the generated resource tree: every name of the content
// pipeline's manifest (tools/assetgen/manifest.txt) exists where the code looks (a frame in the sheet loaded where it is used,
// or a file through the search paths); sheets, fonts and masked files are
// well-formed.

#include "tests/assets/AssetReaders.h"

#include "data/FileMask.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

using namespace assettest;

namespace {

// Checks the generated resource tree against the content pipeline's manifest, sheet by sheet and
// file by file. The manifest and the parsed sheets are read on first use and kept in
// function-local statics, so the tests share one copy and can run in any order. A listed name is
// sorted by its shape into file, frame or both; files go through resolve(), frames through
// sheetFor() to the atlas that must hold them. Pixel checks go through loadTexture(), which
// removes the mask first when the path is on the masked list.
const std::string kRoot = QB_ASSETS_DIR;

// The content pipeline's manifest, each family expanded to its names.
struct Manifest {
    // In manifest order with ranges written out; a repeated name stays repeated.
    std::vector<std::string> names;
    std::vector<std::string> errors;  // "manifest.txt:LINE: what is wrong"
};

// Puts the same n in place of every %d, unlike printf, which would want one argument for each:
// "w%d/d%d.plist" with 2 gives "w2/d2.plist". The loop ends because the digits put in never
// contain "%d".
std::string format(const char* pattern, int n) {
    std::string s = pattern;
    size_t at;
    while ((at = s.find("%d")) != std::string::npos) s.replace(at, 2, std::to_string(n));
    return s;
}

// Reads one entry per line and carries on after a bad one, so a single run reports all faulty
// lines. fileName is used only as the prefix of the messages.
Manifest parseManifest(const std::string& text, const std::string& fileName) {
    Manifest m;
    std::istringstream in(text);
    std::string line;
    // Group 1 is the name, groups 2 and 3 the range bounds. The range is optional as a whole, so
    // group 2 matched means group 3 did too.
    static const std::regex entry(R"(\s*(\S+)(?:\s+(\d+)\.\.(\d+))?\s*)");
    // Counts comment and blank lines too, so the number in a message is the real line of the
    // manifest.
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const auto where = [&] { return fileName + ":" + std::to_string(number) + ": "; };
        std::smatch g;
        if (!std::regex_match(line, g, entry)) {
            m.errors.push_back(where() + "expected NAME or NAME FIRST..LAST, got \"" + line + "\"");
            continue;
        }
        const std::string name = g[1].str();
        const bool family = name.find("%d") != std::string::npos;
        // A %d and a range must come together; either one alone is an error, and the text says
        // which half is missing.
        if (family != g[2].matched) {
            m.errors.push_back(where() + name + (family ? ": a numbered family needs its range" : ": a range needs %d in the name"));
            continue;
        }
        if (!family) {
            m.names.push_back(name);
            continue;
        }
        const int first = std::stoi(g[2].str()), last = std::stoi(g[3].str());
        // No continue is needed: with first above last the loop below runs zero times, so 3..1
        // adds an error and no names. Both bounds are included, so 2..3 gives two names.
        if (first > last) m.errors.push_back(where() + name + ": empty range");
        for (int n = first; n <= last; ++n) m.names.push_back(format(name.c_str(), n));
    }
    return m;
}

const Manifest& manifest() {
    static const Manifest m = [] {
        std::string text;
        // An unreadable manifest becomes an error entry with no names, which
        // EveryListedNameExistsWhereTheCodeLooks turns into a failure instead of passing over an
        // empty list.
        if (!readFile(QB_ASSET_LIST, text)) return Manifest{{}, {std::string("cannot read ") + QB_ASSET_LIST}};
        return parseManifest(text, "manifest.txt");
    }();
    return m;
}

const std::vector<std::string>& listedNames() { return manifest().names; }

// True for names that must exist as files of their own. It does not exclude isFrameName: an
// images/font_*.png passes both and is then looked for on disk and in a sheet.
bool isFileName(const std::string& n) {
    static const std::regex files(
        R"(.*\.(plist|fnt|json|manifest|mp3|tmx|dat)|images/splash\.png|promo/.*|images/(images|select_world_1|title_images)\.png|tmx/.*|world\d/decoration\d\.png|images/font_.*\.png)");
    return std::regex_match(n, files);
}

// True for a .png that is drawn out of a sheet. Whole textures, the splash picture and everything
// under promo/ and tmx/ are ruled out, as these are loaded as files.
bool isFrameName(const std::string& n) {
    if (n.size() < 4 || n.compare(n.size() - 4, 4, ".png") != 0) return false;
    // rfind with position 0 can match only at the start, so it is a prefix test; the same idiom is
    // used throughout these tests.
    if (n == "images/splash.png" || n.rfind("promo/", 0) == 0 || n.rfind("tmx/", 0) == 0) return false;
    static const std::regex textures(R"(images/(images|select_world_1|title_images)\.png|world\d/decoration\d\.png)");
    return !std::regex_match(n, textures);
}

// The sheet that is loaded wherever the frame is used.
std::string sheetFor(const std::string& frame) {
    // The digit picks both folder and sheet, so world3/a.png belongs to world3/decoration3.plist.
    // The whole name has to match, so images/select_world/... does not land here.
    static const std::regex world(R"(world(\d)/.*)");
    std::smatch m;
    if (std::regex_match(frame, m, world)) return "world" + m[1].str() + "/decoration" + m[1].str() + ".plist";
    if (frame.rfind("images/title/", 0) == 0) return "images/title_images.plist";
    // The two longer select_world prefixes must be tested before the plain one below, which would
    // otherwise catch them and send their frames to select_world_2.
    if (frame.rfind("images/select_world/worldmap_", 0) == 0) return "images/select_world_1.plist";
    if (frame.rfind("images/select_world/effect/", 0) == 0) return "images/images.plist";
    if (frame.rfind("images/select_world/", 0) == 0) return "images/select_world_2.plist";
    return "images/images.plist";
}

// Every sheet sheetFor() can answer for a listed frame has to be here, because the tests look it
// up with at(), which throws for a missing key.
const std::vector<std::string>& sheetNames() {
    static const std::vector<std::string> names = {
        "images/images.plist",       "images/title_images.plist", "images/select_world_1.plist",
        "images/select_world_2.plist", "world1/decoration1.plist", "world2/decoration2.plist",
        "world3/decoration3.plist",  "world4/decoration4.plist",  "world5/decoration5.plist"};
    return names;
}

// Keyed by the plist name as in sheetNames(). A sheet that cannot be read or parsed is left out,
// so a size below that of sheetNames() is the sign of a broken one.
const std::map<std::string, Atlas>& atlases() {
    static std::map<std::string, Atlas> all = [] {
        std::map<std::string, Atlas> m;
        for (const auto& name : sheetNames()) {
            std::string text;
            Atlas a;
            if (readFile(resolve(kRoot, name), text) && parseAtlas(text, a)) m[name] = a;
        }
        return m;
    }();
    return all;
}

// The level files depend on this folder of the content directory; the tests skip the tmx/level
// names when it is absent.
bool levelsPresent() { return std::filesystem::exists(std::string(QB_CONTENT_DIR) + "/levels"); }

// The mask is an XOR, so applying it with the same password a second time gives the plain bytes
// back.
std::string unmasked(const std::string& path) {
    std::string bytes;
    readFile(path, bytes);
    applyFileMask(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), maskPassword());
    return bytes;
}

// The registration list of masked files, as the start-up registers them.
std::vector<std::string> maskedNames() {
    std::vector<std::string> list;
    // 100 levels, 3 sheet textures and 2 pictures for each of 5 worlds make 113 names, all
    // relative to the resource root.
    for (int n = 1; n <= 100; ++n) list.push_back("tmx/level" + std::to_string(n) + ".tmx");
    for (const char* s : {"images/images.png", "images/select_world_1.png", "images/title_images.png"}) list.push_back(s);
    for (int w = 1; w <= 5; ++w) {
        list.push_back(format("tmx/world%d/tileset.png", w));
        list.push_back(format("tmx/world%d/decoration%d.png", w));
    }
    return list;
}

// Compares text, not files: the path must be spelled as kRoot, a slash and the listed name, or a
// masked file counts as plain.
bool isMasked(const std::string& resolvedPath) {
    for (const auto& n : maskedNames())
        if (resolvedPath == kRoot + "/" + n) return true;
    return false;
}

// Takes a resolved path, masked or not, so callers need not know how the texture is stored.
Image loadTexture(const std::string& path) {
    Image img;
    const std::string bytes = isMasked(path) ? unmasked(path) : [&] {
        std::string b;
        readFile(path, b);
        return b;
    }();
    decodePng(bytes, img);
    return img;
}

} // namespace

// Runs the parser on small texts under the file name "m". The names are compared even where an
// error is expected, which shows that good lines around a bad one are kept.
TEST(AssetTree, ManifestLinesAreReadOrNamed) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
        const char* error;  // start of the first error, or "" for none
    };
    const Case cases[] = {
        {"# comment\n\na.png\n  b.fnt  # why\n", {"a.png", "b.fnt"}, ""},
        {"w%d/d%d.plist 2..3\n", {"w2/d2.plist", "w3/d3.plist"}, ""},
        {"a.png\nrun_%d.png\n", {"a.png"}, "m:2: run_%d.png: a numbered family needs its range"},
        {"a.png 1..2\n", {}, "m:1: a.png: a range needs %d"},
        {"a.png b.png\n", {}, "m:1: expected NAME"},
        {"x%d 3..1\n", {}, "m:1: x%d: empty range"},
    };
    for (const auto& c : cases) {
        const Manifest m = parseManifest(c.text, "m");
        EXPECT_EQ(m.names, c.names) << c.text;
        if (*c.error == 0) {
            // The streamed message is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(m.errors.empty()) << c.text << " gave " << m.errors.front();
        } else {
            ASSERT_FALSE(m.errors.empty()) << c.text;
            EXPECT_EQ(m.errors.front().rfind(c.error, 0), 0u) << m.errors.front();
        }
    }
}

TEST(AssetTree, EveryListedNameExistsWhereTheCodeLooks) {
    for (const auto& e : manifest().errors) ADD_FAILURE() << e;
    ASSERT_FALSE(listedNames().empty()) << QB_ASSET_LIST << " lists nothing";
    // Has to stop the test here, since the at() below would throw for a sheet that did not load.
    ASSERT_EQ(atlases().size(), sheetNames().size()) << "a sheet is missing or unreadable";
    for (const auto& name : listedNames()) {
        if (name.rfind("tmx/level", 0) == 0 && !levelsPresent()) continue;
        if (isFileName(name)) {
            EXPECT_FALSE(resolve(kRoot, name).empty()) << "file not found: " << name;
        }
        // Not an else: a font page has to pass both checks.
        if (isFrameName(name)) {
            const std::string sheet = sheetFor(name);
            const auto& frames = atlases().at(sheet).frames;
            EXPECT_TRUE(frames.count(name)) << "frame " << name << " is not in " << sheet;
        }
    }
}

TEST(AssetTree, EachFrameLivesInExactlyOneSheet) {
    // Unloading the title or map sheet removes its frame names from the cache,
    // so a name shared with the main sheet would vanish from it too.
    std::map<std::string, std::string> owner;
    for (const auto& [sheet, atlas] : atlases())
        for (const auto& [name, rect] : atlas.frames) {
            // emplace leaves an existing entry alone, so on a clash it->second still names the
            // sheet that had the frame first.
            auto [it, fresh] = owner.emplace(name, sheet);
            EXPECT_TRUE(fresh) << name << " is in both " << it->second << " and " << sheet;
        }
}

TEST(AssetTree, FramesLieInsideTheirTextureAndDoNotOverlap) {
    for (const auto& [sheet, atlas] : atlases()) {
        const std::string plist = resolve(kRoot, sheet);
        // The texture name is relative to the plist, so it is joined to the folder of the plist as
        // resolved, slash included.
        const std::string tex = plist.substr(0, plist.rfind('/') + 1) + atlas.texture;
        const Image img = loadTexture(tex);
        ASSERT_EQ(img.width, atlas.width) << tex;
        ASSERT_EQ(img.height, atlas.height) << tex;
        std::vector<std::pair<std::string, FrameRect>> list(atlas.frames.begin(), atlas.frames.end());
        for (size_t i = 0; i < list.size(); ++i) {
            const FrameRect& r = list[i].second;
            // A rotated frame lies on its side in the texture, so its sides change places: one of
            // 30 by 50 takes up 50 by 30.
            const int w = r.rotated ? r.h : r.w, h = r.rotated ? r.w : r.h;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + w <= img.width && r.y + h <= img.height && w > 0 && h > 0)
                << sheet << ": " << list[i].first << " outside the texture";
            for (size_t j = i + 1; j < list.size(); ++j) {
                const FrameRect& q = list[j].second;
                const bool apart = r.x + r.w <= q.x || q.x + q.w <= r.x || r.y + r.h <= q.y || q.y + q.h <= r.y;
                EXPECT_TRUE(apart) << sheet << ": " << list[i].first << " overlaps " << list[j].first;
            }
        }
    }
}

TEST(AssetTree, FramesAreNotBlank) {
    // An empty frame would pass every name check and still show nothing.
    for (const auto& [sheet, atlas] : atlases()) {
        const std::string plist = resolve(kRoot, sheet);
        const Image img = loadTexture(plist.substr(0, plist.rfind('/') + 1) + atlas.texture);
        for (const auto& [name, r] : atlas.frames) {
            // Counts pixels whose alpha is above 32 of 255, so a faint haze does not pass for a
            // picture. Alpha is the fourth byte of each RGBA pixel, hence the + 3.
            int opaque = 0;
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 32) ++opaque;
            EXPECT_GT(opaque, 0) << sheet << ": " << name << " is blank";
        }
    }
}

TEST(AssetTree, FontsCoverPrintableAsciiInsideTheirPage) {
    const std::regex fontName(R"(images/font_.*\.fnt|promo/promo_font\.fnt)");
    int fonts = 0;
    for (const auto& listed : listedNames()) {
        if (!std::regex_match(listed, fontName)) continue;
        ++fonts;
        std::string text;
        Font f;
        ASSERT_TRUE(readFile(resolve(kRoot, listed), text) && parseFont(text, f)) << listed;
        EXPECT_EQ(f.pages, 1) << listed;
        // Space to tilde, 95 characters.
        for (int c = 32; c <= 126; ++c) EXPECT_TRUE(f.chars.count(c)) << listed << " lacks character " << c;
        // The page is a frame of the main sheet (labels use the frame's origin
        // as image offset), except the promotion font whose page is a file.
        const std::string page = listed.substr(0, listed.size() - 4) + ".png";
        int w = 0, h = 0;
        if (listed.rfind("images/", 0) == 0) {
            const auto& frames = atlases().at("images/images.plist").frames;
            // Ends the test before at() could throw on a missing page.
            ASSERT_TRUE(frames.count(page)) << page;
            w = frames.at(page).w;
            h = frames.at(page).h;
        } else {
            const Image img = loadTexture(resolve(kRoot, page));
            w = img.width;
            h = img.height;
        }
        EXPECT_EQ(f.scaleW, w) << listed;
        EXPECT_EQ(f.scaleH, h) << listed;
        // The font names its page without a folder, so only the part after the last slash is
        // compared.
        EXPECT_EQ(f.pageFile, page.substr(page.rfind('/') + 1)) << listed;
        for (const auto& [id, ch] : f.chars)
            EXPECT_TRUE(ch.x >= 0 && ch.y >= 0 && ch.x + ch.w <= w && ch.y + ch.h <= h)
                << listed << ": character " << id << " leaves its page";
    }
    // The loop above would pass with no fonts at all; the fixed count catches one dropped from the
    // manifest. Adding a font means raising it.
    EXPECT_EQ(fonts, 12);
}

TEST(AssetTree, MaskedFilesUnmaskToPngOrTmx) {
    // An empty password leaves data unchanged, so nothing below would test the mask.
    ASSERT_FALSE(maskPassword().empty());
    for (const auto& name : maskedNames()) {
        // Built directly instead of through resolve(), so the file must be at exactly the
        // registered place.
        const std::string path = kRoot + "/" + name;
        if (name.rfind("tmx/level", 0) == 0) {
            if (!levelsPresent()) continue;
            const std::string text = unmasked(path);
            EXPECT_EQ(text.rfind("<?xml", 0), 0u) << name;
            EXPECT_NE(text.find("<map"), std::string::npos) << name;
            continue;
        }
        std::string raw;
        ASSERT_TRUE(readFile(path, raw)) << name;
        Image plainRead;
        // The stored bytes must fail to decode; otherwise the file was written without its mask.
        EXPECT_FALSE(decodePng(raw, plainRead)) << name << " is stored plain";
        Image img;
        EXPECT_TRUE(decodePng(unmasked(path), img)) << name << " does not unmask to a PNG";
    }
}

TEST(AssetTree, TileSetAtlasHasTheDocumentedLayout) {
    // 16 columns of 54 px tiles, margin 2, spacing 4: the level files rely on it.
    for (int w = 1; w <= 5; ++w) {
        const Image img = loadTexture(kRoot + format("/tmx/world%d/tileset.png", w));
        // 4 + 864 + 60 = 928 px wide; the height below is 4 + 540 + 36 = 580 px, room for 160
        // tiles.
        EXPECT_EQ(img.width, 2 * 2 + 16 * 54 + 15 * 4);
        EXPECT_EQ(img.height, 2 * 2 + 10 * 54 + 9 * 4);
        // Every tile id with a fixed role has a picture in its cell.
        for (int id : {2, 3, 4, 5, 8, 9, 10, 11, 16, 17, 18, 19, 20, 22, 23, 24, 25, 41, 42, 45, 46, 47, 52, 62, 63,
                       64, 66, 71, 83, 94, 96, 103, 109, 115, 121, 134, 150}) {
            // Ids start at 1 and run along the rows; 58 is a tile plus its spacing. Id 150 is
            // column 5 of row 9, so its corner is at 292, 524.
            const int x0 = 2 + ((id - 1) % 16) * 58, y0 = 2 + ((id - 1) / 16) * 58;
            int opaque = 0;
            for (int y = y0; y < y0 + 54; ++y)
                for (int x = x0; x < x0 + 54; ++x)
                    if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 128) ++opaque;
            // More than 108 of the cell's 2916 pixels must be mostly opaque, which stray dots do
            // not reach.
            EXPECT_GT(opaque, 54 * 2) << "world " << w << " tile " << id << " has no picture";
        }
    }
}

TEST(AssetTree, SlopeTilesFollowTheirSurfaceLine) {
    // Surface heights (fractions of the tile, y up) at the left and right edge.
    struct Case {
        int id;
        double left, right;
    };
    const Case cases[] = {{2, 0, 0.5}, {3, 0.5, 1}, {4, 1, 0.5}, {5, 0.5, 0}, {11, 0, 1}, {16, 1, 0},
                          {94, 0, 0.5}, {95, 0.5, 1}, {97, 1, 0.5}, {98, 0.5, 0}, {103, 0, 1}, {109, 1, 0}};
    // Only the first world's tile set is measured.
    const Image img = loadTexture(kRoot + "/tmx/world1/tileset.png");
    for (const auto& c : cases) {
        const int x0 = 2 + ((c.id - 1) % 16) * 58, y0 = 2 + ((c.id - 1) / 16) * 58;
        // One column near each edge and one in the middle, enough to tell a slope from its mirror
        // image or a flat top.
        for (int col : {10, 27, 44}) {
            // Height at the pixel's centre, hence the 0.5. Tile 2 at column 27 gives 0.5 * 27.5 /
            // 54, about 0.255, so lineRow is 40: row 34 must be clear and row 46 filled.
            const double surface = c.left + (c.right - c.left) * (col + 0.5) / 54.0;
            const int lineRow = static_cast<int>(54 - surface * 54);  // picture rows grow downwards
            const auto alpha = [&](int row) { return img.rgba[(static_cast<size_t>(y0 + row) * img.width + x0 + col) * 4 + 3]; };
            // Six rows either side are left free for outline and soft edges. A probe that would
            // leave the tile is skipped, so it never reads the neighbouring cell.
            if (lineRow - 6 >= 0) {
                EXPECT_LT(alpha(lineRow - 6), 64) << "tile " << c.id << " is filled above its surface";
            }
            if (lineRow + 6 < 54) {
                EXPECT_GT(alpha(lineRow + 6), 192) << "tile " << c.id << " is empty below its surface";
            }
        }
    }
}
