/*
 * Loads TMX maps into TMXMapInfo, from fixture files by name and from XML strings built in place,
 * and compares the outcome with values written out here. An accepted map is checked through its
 * layers, tile-sets, objects and properties; in the refusal tests the result must be null and the
 * log must hold one line with the reason. SetUp points FileUtils at the fixtures and collects log
 * lines, load() reads below tmx/, and TearDown takes the global hooks away again. The tables of
 * refusals clear the log before each parse, so that the count of one belongs to the case at hand.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXMapInfo.h"

#include <gtest/gtest.h>

using namespace qe;

namespace {

// The cells shared by the fixtures and the inline maps, row by row from the top, 4 to a row: 1 2 3
// 4, then 0 5 0 6, then 7 8 0 0. Column x of row y is index x + y * 4, and 0 is an empty cell.
const std::vector<uint32_t> kGrid = {1, 2, 3, 4, 0, 5, 0, 6, 7, 8, 0, 0};

// The 128 x 64 picture holds 4 columns and 2 rows of 32 pixel tiles, so with firstgid 1 it covers
// ids 1 to 8, which is all that kGrid uses.
const char* kAtlas =
    "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"8\" columns=\"4\">"
    "<image source=\"atlas.png\" width=\"128\" height=\"64\"/></tileset>";

// A 4 × 3 map around the given body, for refusals that need no file.
std::string mapWith(const std::string& body, const std::string& mapAttributes = "") {
    // mapAttributes goes straight behind the last quote of tileheight, so a caller has to begin it
    // with a space.
    return "<map orientation=\"orthogonal\" width=\"4\" height=\"3\" tilewidth=\"32\" tileheight=\"32\"" +
           mapAttributes + ">" + body + "</map>";
}

// Puts the atlas before a 4 x 3 layer called ground; data is the whole data element with its tags,
// so a case can choose encoding and compression itself.
std::string layerWith(const std::string& data) {
    // Both operands would otherwise be plain character pointers, which cannot be added; the
    // std::string makes the + a concatenation.
    return std::string(kAtlas) + "<layer name=\"ground\" width=\"4\" height=\"3\">" + data + "</layer>";
}

// Fixture maps are read from tests/fixtures through the search paths, as the game reads "tmx/levelN.tmx".
class TMXMapInfoTest : public ::testing::Test {
protected:
    // The file root, search paths and log sink are process-wide, so they are set afresh for each
    // test rather than taken over from an earlier one.
    void SetUp() override {
        FileUtils::getInstance()->setResourceRoot(QB_TEST_FIXTURES);
        FileUtils::getInstance()->setSearchPaths({});
        // The sink holds this, so it must be removed before the fixture object is destroyed;
        // TearDown does that.
        setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        setLogSink(nullptr);
        // A test may have installed a hook that refers to its own local variables. Those are gone
        // once the test body has returned, so the hook must not outlive it.
        FileUtils::getInstance()->setDataReadHook(nullptr);
        FileUtils::getInstance()->setResourceRoot("");
        // Releases what the test left in the autorelease pool, so that no map lives on into the
        // next test.
        AutoreleasePool::getInstance()->clear();
    }
    // The RefPtr keeps its own reference to the map, so the map stays valid in the test whatever
    // happens to the pool. A refused file gives a null RefPtr.
    static RefPtr<TMXMapInfo> load(const std::string& name) { return TMXMapInfo::create("tmx/" + name); }

    // Lines are appended in the order they are logged and stay until a test clears them; back() is
    // therefore the latest message, and reading it needs a check for an empty log first.
    std::vector<std::string> log;
};

// The five files store kGrid in different ways. Comparing them with one expected grid shows that
// the decoding path leaves no trace in ids, flags, sizes or tile-set lookup.
TEST_F(TMXMapInfoTest, EveryEncodingGivesTheSameCells) {
    for (const char* file : {"base64.tmx", "zlib.tmx", "gzip.tmx", "csv.tmx", "xml.tmx"}) {
        RefPtr<TMXMapInfo> map = load(file);
        ASSERT_TRUE(map) << file << ": " << (log.empty() ? "" : log.back());
        EXPECT_EQ(map->getOrientation(), TMXOrientation::Orthogonal);
        EXPECT_EQ(map->getMapSize(), Size(4, 3)) << file;
        EXPECT_EQ(map->getTileSize(), Size(32, 32)) << file;
        ASSERT_EQ(map->getLayers().size(), 1u) << file;
        const TMXLayerInfo* ground = map->getLayer("ground");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->tiles, kGrid) << file;
        EXPECT_EQ(ground->flags, std::vector<uint32_t>(12, 0)) << file;
        EXPECT_EQ(ground->getGIDAt(1, 1), 5u) << file;  // column 1, second row from the top
        // Column 4 is one past the right edge of a 4 wide layer; the answer is 0, the same as for
        // an empty cell.
        EXPECT_EQ(ground->getGIDAt(4, 0), 0u) << file;
        EXPECT_TRUE(ground->visible);
        EXPECT_EQ(map->getTilesetForLayer(ground), map->getTileset("tiles")) << file;
    }
    // The log is not cleared inside the loop, so this covers all five files: a good map must load
    // without any message.
    EXPECT_TRUE(log.empty());
}

TEST_F(TMXMapInfoTest, AtlasTilesetDescribesItsTiles) {
    RefPtr<TMXMapInfo> map = load("csv.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getTMXFileName(), "tmx/csv.tmx");
    EXPECT_EQ(map->getResourcePath(), "tmx/");
    const TMXTilesetInfo* tiles = map->getTileset("tiles");
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->firstGid, 1u);
    EXPECT_EQ(tiles->imageSource, "atlas.png");
    // The image path is the source joined to the folder of the map, which keeps its closing slash:
    // "tmx/" and "atlas.png" give "tmx/atlas.png".
    EXPECT_EQ(tiles->imagePath, "tmx/atlas.png");
    EXPECT_EQ(tiles->imageSize, Size(128, 64));
    EXPECT_EQ(tiles->tileCount, 8);
    EXPECT_FALSE(tiles->isImageCollection());
    // Id 6 is local tile 6 - 1 = 5. With 4 columns that is column 1, row 1, so the rectangle
    // starts at 32, 32 from the top left of the picture.
    EXPECT_EQ(tiles->getRectForGID(6), Rect(32, 32, 32, 32));
    EXPECT_TRUE(tiles->containsGID(8));
    // Ids 8 and 9 test the upper end of the range 1 to 8, and 0 the lower end: an empty cell
    // belongs to no tile-set.
    EXPECT_FALSE(tiles->containsGID(9));
    EXPECT_FALSE(tiles->containsGID(0));
    EXPECT_EQ(map->getTilesetForGID(9), nullptr);
}

TEST_F(TMXMapInfoTest, FlipBitsAreTakenOffTheIdsAndKeptPerCell) {
    RefPtr<TMXMapInfo> map = load("flipped.tmx");
    ASSERT_TRUE(map);
    const TMXLayerInfo* ground = map->getLayer("ground");
    // The flip bits sit in the high bits of the stored number. They must be gone from the ids, or
    // a lookup of the tile-set would be made with a huge id.
    EXPECT_EQ(ground->tiles, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 8}));
    using namespace TMXTileFlag;
    // Same cell order as the ids, with 0 where nothing is flipped. The fifth cell holds three bits
    // at once, so the bits have to be kept as a combination and not as one choice.
    EXPECT_EQ(ground->flags, (std::vector<uint32_t>{Horizontal, Vertical, Diagonal, Rotated120,
                                                    Horizontal | Vertical | Diagonal, 0, 0, 0, 0, 0, 0, Horizontal}));
    // Column 3 of row 2 is index 3 + 2 * 4 = 11, the last cell, which holds id 8 flipped
    // horizontally.
    EXPECT_EQ(ground->getFlagsAt(3, 2), Horizontal);
}

TEST_F(TMXMapInfoTest, ExternalTilesetIsReadRelativeToTheMapThroughTheByteHook) {
    std::vector<std::string> read;
    // The hook notes the name and leaves the bytes alone. It refers to the local vector, which
    // must exist for as long as a read can happen in this test.
    FileUtils::getInstance()->setDataReadHook([&](const std::string& name, Data&) { read.push_back(name); });
    RefPtr<TMXMapInfo> map = load("external.tmx");
    ASSERT_TRUE(map) << (log.empty() ? "" : log.back());
    // The order matters as well as the names: the map comes first and the tile-set it refers to
    // second. The picture is not read at all, its path is just worked out.
    EXPECT_EQ(read, (std::vector<std::string>{"tmx/external.tmx", "tmx/sets/external.tsx"}));

    ASSERT_EQ(map->getTilesets().size(), 1u);
    const TMXTilesetInfo* set = map->getTilesets().at(0);
    EXPECT_EQ(set->name, "outside");
    EXPECT_EQ(set->sourceFile, "tmx/sets/external.tsx");
    EXPECT_EQ(set->imageSource, "../images/atlas.png");
    // The image source is relative to the tile-set file, not to the map: from tmx/sets/ the ".."
    // steps back to tmx/, which gives tmx/images/atlas.png.
    EXPECT_EQ(set->imagePath, "tmx/images/atlas.png");
    EXPECT_EQ(set->spacing, 2);
    EXPECT_EQ(set->margin, 1);
    EXPECT_EQ(set->tileOffset, Vec2(0, 4));
    // In the TMX format firstgid and source stand on the map's reference to the tile-set and
    // spacing in the tile-set file; one attribute table has to answer for both.
    EXPECT_EQ(set->attributes.at("firstgid"), "1");
    EXPECT_EQ(set->attributes.at("source"), "sets/external.tsx");
    EXPECT_TRUE(hasAttribute(set->attributes, "spacing"));
    // Spacing 2 and margin 1: local tile 5 is at column 1, row 1.
    EXPECT_EQ(set->getRectForGID(6), Rect(35, 35, 32, 32));
    // Tile properties are keyed by global id. Key 5 with firstgid 1 is local tile 4.
    EXPECT_EQ(map->getTileProperties().at(5).asValueMap().at("solid"), Value(true));
    EXPECT_EQ(map->getLayer("ground")->tiles, kGrid);
}

TEST_F(TMXMapInfoTest, ImageCollectionKeepsEachTileImage) {
    RefPtr<TMXMapInfo> map = load("collection.tmx");
    ASSERT_TRUE(map) << (log.empty() ? "" : log.back());
    const TMXTilesetInfo* deco = map->getTileset("decoration");
    ASSERT_NE(deco, nullptr);
    // A collection has one picture per tile instead of a shared atlas, so lookups go through
    // tileImages, which is keyed by local id.
    EXPECT_TRUE(deco->isImageCollection());
    // Absence has to stay visible: a missing spacing differs from a spacing written as 0, which
    // the atlas in the same map has.
    EXPECT_FALSE(hasAttribute(deco->attributes, "spacing"));
    EXPECT_FALSE(hasAttribute(deco->attributes, "margin"));
    ASSERT_EQ(deco->tileImages.size(), 2u);
    EXPECT_EQ(deco->tileImages.at(0).source, "images/deco/tree.png");
    EXPECT_EQ(deco->tileImages.at(0).path, "tmx/images/deco/tree.png");
    EXPECT_EQ(deco->tileImages.at(0).size, Size(64, 96));
    EXPECT_EQ(deco->tileImages.at(3).source, "images/deco/bush.png");
    // Ids of a collection have gaps.
    EXPECT_TRUE(deco->containsGID(9));
    EXPECT_FALSE(deco->containsGID(10));
    // The collection begins at id 9 and has local tiles 0 and 3. So 9 and 12 exist, while 10 would
    // be local tile 1, which has no image and must not count as contained.
    EXPECT_TRUE(deco->containsGID(12));
    // A collection tile fills its own picture, so the rectangle starts at 0, 0 and takes the size
    // of that picture rather than a place in a grid.
    EXPECT_EQ(deco->getRectForGID(12), Rect(0, 0, 48, 32));
    EXPECT_EQ(map->getTilesetForGID(12), deco);

    const TMXTilesetInfo* tiles = map->getTileset("tiles");
    EXPECT_EQ(tiles->attributes.at("spacing"), "0");  // written out, so the game treats it as an atlas
    EXPECT_EQ(map->getTilesetForLayer(map->getLayer("decoration")), nullptr);  // only collection ids
    EXPECT_EQ(map->getTilesetForLayer(map->getLayer("ground")), tiles);
}

TEST_F(TMXMapInfoTest, ObjectGroupsKeepEveryShapeInFileCoordinates) {
    RefPtr<TMXMapInfo> map = load("objects.tmx");
    ASSERT_TRUE(map) << (log.empty() ? "" : log.back());
    // The collision group inside a tile is not map content.
    ASSERT_EQ(map->getObjectGroups().size(), 2u);
    const TMXObjectGroup* group = map->getObjectGroup("objects");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->offset, Vec2(3, -2));
    ASSERT_EQ(group->objects.size(), 6u);

    // Expected values in file order, compared with objects of the same index. A missing type reads
    // as an empty string, and points are relative to the object's position, so the first corner is
    // 0, 0.
    struct Case {
        int id;
        const char* name;
        const char* type;
        TMXObjectShape shape;
        Vec2 position;
        Size size;
        std::vector<Vec2> points;
    } cases[] = {
        {1, "box", "door", TMXObjectShape::Rectangle, {16, 24.5f}, {32, 8}, {}},
        {2, "spot", "", TMXObjectShape::Point, {40, 50}, {0, 0}, {}},
        {3, "path", "", TMXObjectShape::Polyline, {100, 30}, {0, 0}, {{0, 0}, {10, -20}, {30.5f, 4}}},
        {4, "zone", "water", TMXObjectShape::Polygon, {8, 8}, {0, 0}, {{0, 0}, {16, 0}, {8, 12}}},
        {5, "ring", "", TMXObjectShape::Ellipse, {60, 10}, {20, 10}, {}},
        {6, "coin", "", TMXObjectShape::Rectangle, {64, 96}, {32, 32}, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const TMXObjectInfo& o = group->objects[i];
        EXPECT_EQ(o.id, c.id);
        EXPECT_EQ(o.name, c.name);
        EXPECT_EQ(o.type, c.type) << c.name;
        EXPECT_EQ(o.shape, c.shape) << c.name;
        EXPECT_EQ(Vec2(o.x, o.y), c.position) << c.name;
        EXPECT_EQ(Size(o.width, o.height), c.size) << c.name;
        EXPECT_EQ(o.points, c.points) << c.name;
    }
    EXPECT_EQ(group->objects[0].rotation, 45.f);
    EXPECT_EQ(group->objects[0].properties.at("to"), Value("level2"));
    const TMXObjectInfo* coin = group->getObject("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->gid, 2u);
    // 2147483650 is 2147483648 + 2: the high bit is the horizontal flip and the rest is id 2. The
    // raw attribute checked below still holds the number as written.
    EXPECT_EQ(coin->gidFlags, TMXTileFlag::Horizontal);
    EXPECT_FALSE(coin->visible);
    EXPECT_EQ(coin->attributes.at("gid"), "2147483650");

    const TMXObjectGroup* empty = map->getObjectGroup("empty");
    EXPECT_FALSE(empty->visible);
    EXPECT_EQ(empty->opacity, 0.5f);
    EXPECT_TRUE(empty->objects.empty());

    // y-up: the map is 3 rows of 32 pixels; the polyline's second corner is at (110, 10) in the file.
    EXPECT_EQ(map->getMapHeightInPixels(), 96.f);
    // The corner is the path's position 100, 30 plus its point 10, -20, so 110, 10. Turning y
    // upwards gives 96 - 10 = 86 and leaves x as it is.
    EXPECT_EQ(map->toMapCoordinates(Vec2(110, 10)), Vec2(110, 86));
}

TEST_F(TMXMapInfoTest, PropertiesKeepTheirTypesWhereverTheyAre) {
    RefPtr<TMXMapInfo> map = load("properties.tmx");
    ASSERT_TRUE(map) << (log.empty() ? "" : log.back());
    const ValueMap& props = map->getProperties();
    EXPECT_EQ(props.at("level_time"), Value(300));
    EXPECT_EQ(props.at("gravity"), Value(-9.5f));
    EXPECT_EQ(props.at("night"), Value(true));
    EXPECT_EQ(props.at("title"), Value("First steps"));
    // A colour remains text in its written form, while the number and truth properties around it
    // become typed values. The line break inside story has to survive too.
    EXPECT_EQ(props.at("tint"), Value("#ff336699"));
    EXPECT_EQ(props.at("story"), Value("Two\nlines"));

    EXPECT_EQ(map->getTileset("tiles")->properties.at("theme"), Value("grass"));
    ASSERT_EQ(map->getTileProperties().size(), 1u);
    EXPECT_EQ(map->getTileProperties().at(3).asValueMap().at("breakable"), Value(true));  // local id 2 + firstgid 1

    const TMXLayerInfo* ground = map->getLayer("ground");
    EXPECT_EQ(ground->properties.at("collide"), Value(true));
    EXPECT_FALSE(ground->visible);
    EXPECT_EQ(ground->opacity, 0.25f);
    EXPECT_EQ(ground->offset, Vec2(4, -8));
    EXPECT_EQ(ground->tiles, kGrid);

    const TMXObjectGroup* group = map->getObjectGroup("objects");
    EXPECT_EQ(group->properties.at("kind"), Value("paths"));
    EXPECT_EQ(group->objects.at(0).properties.at("speed"), Value(3));
}

TEST_F(TMXMapInfoTest, DamagedFilesGiveNullAndNameTheFileAndReason) {
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"truncated.tmx", "malformed XML"},
        {"bad_base64.tmx", "not valid base64"},
        {"wrong_length.tmx", "data holds 11 tiles, width x height is 12"},
        {"zstd.tmx", "zstd compression is not supported"},
        {"infinite.tmx", "infinite maps are not supported"},
        {"missing.tmx", "cannot read the file"},
        // A map and layer inside the layer's data once took the layer over and left it without tiles.
        {"layer_in_data.tmx", "data holds 0 tiles, width x height is 12"},
    };
    for (const Case& c : cases) {
        // Without this, the messages of the cases before would count towards the single line
        // expected here.
        log.clear();
        EXPECT_FALSE(load(c.file)) << c.file;
        ASSERT_EQ(log.size(), 1u) << c.file;
        // The message must name the path with its folder, so that someone with many levels can
        // tell from the log alone which one failed.
        EXPECT_NE(log[0].find(std::string("tmx/") + c.file), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(c.reason), std::string::npos) << log[0];
    }
}

TEST_F(TMXMapInfoTest, RefusedDocumentsGiveNullWithTheReason) {
    const std::string csvData = "<data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0</data>";
    // The two plain base64 cases differ by length: 8 characters give 6 bytes, one and a half ids
    // of 4 bytes, while 12 characters with one "=" give 8 bytes, which are 2 whole ids but too few
    // for 12 cells. The large CSV id, 4294967296, is one more than 32 bits hold. The huge layer
    // asks for 10,000,000,000 cells and must be refused for its size before its 12 ids are
    // counted. The malformed case is cut at 120 characters, inside the start tag of the tile-set.
    struct Case {
        const char* what;
        std::string xml;
        const char* reason;
    } cases[] = {
        {"missing tile-set", mapWith("<tileset firstgid=\"1\" source=\"nope.tsx\"/>"), "cannot read tile-set tmx/nope.tsx"},
        {"tile-set without firstgid", mapWith("<tileset name=\"a\"/>"), "no firstgid"},
        {"bad CSV id", mapWith(layerWith("<data encoding=\"csv\">1,x,3,4,0,5,0,6,7,8,0,0</data>")), "bad tile id"},
        {"CSV id too large", mapWith(layerWith("<data encoding=\"csv\">4294967296,2,3,4,0,5,0,6,7,8,0,0</data>")), "bad tile id"},
        {"too many CSV ids", mapWith(layerWith("<data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0,9</data>")), "more than"},
        {"CSV separator", mapWith(layerWith("<data encoding=\"csv\">1;2</data>")), "bad separator"},
        {"plain base64 of a tile and a half", mapWith(layerWith("<data encoding=\"base64\">AQAAAAIA</data>")), "not a whole number"},
        {"plain base64 of 2 tiles", mapWith(layerWith("<data encoding=\"base64\">AQAAAAIAAAA=</data>")), "data holds 2 tiles"},
        {"corrupt zlib", mapWith(layerWith("<data encoding=\"base64\" compression=\"zlib\">AQIDBAUG</data>")), "corrupt"},
        {"unknown encoding", mapWith(layerWith("<data encoding=\"hex\">00</data>")), "unknown encoding"},
        {"unknown compression", mapWith(layerWith("<data encoding=\"base64\" compression=\"lz4\">AAAA</data>")), "unknown compression"},
        {"layer without data", mapWith(std::string(kAtlas) + "<layer name=\"ground\"/>"), "has no data"},
        {"chunk in a finite map", mapWith(layerWith("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\"/></data>")), "infinite"},
        {"map without width", "<map tilewidth=\"32\" tileheight=\"32\" height=\"3\"/>", "no width"},
        {"bad width", "<map width=\"four\" height=\"3\" tilewidth=\"32\" tileheight=\"32\"/>", "bad width \"four\""},
        {"unknown orientation", "<map orientation=\"round\" width=\"4\" height=\"3\" tilewidth=\"32\" tileheight=\"32\"/>", "unknown orientation"},
        {"not a map", "<tileset firstgid=\"1\"/>", "root element is <tileset>"},
        {"huge layer", mapWith("<layer name=\"big\" width=\"100000\" height=\"100000\">" + csvData + "</layer>"), "unusable size"},
        {"negative spacing", mapWith("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"2\" spacing=\"-2\"/>"), "negative"},
        {"bad points", mapWith("<objectgroup name=\"o\"><object id=\"7\"><polyline points=\"0,0 1\"/></object></objectgroup>"), "object 7 has bad points"},
        {"bad int property", mapWith("<properties><property name=\"level_time\" type=\"int\" value=\"soon\"/></properties>"), "not an integer"},
        {"malformed", mapWith(layerWith(csvData)).substr(0, 120), "malformed XML"},
        {"empty", "", "malformed XML"},
    };
    for (const Case& c : cases) {
        log.clear();
        // The second argument is the folder that relative names are resolved against, which is why
        // the missing tile-set is reported as tmx/nope.tsx although no map file exists.
        EXPECT_FALSE(RefPtr<TMXMapInfo>(TMXMapInfo::createWithXML(c.xml, "tmx/"))) << c.what;
        ASSERT_EQ(log.size(), 1u) << c.what;
        EXPECT_NE(log[0].find(c.reason), std::string::npos) << c.what << ": " << log[0];
    }
}

// Empty cells are read in runs; a run may end a row, be followed by spaces
// or line breaks, or run past the layer's cells.
TEST_F(TMXMapInfoTest, CsvRunsOfEmptyCellsKeepEveryCell) {
    const std::vector<uint32_t> none(12, 0);
    std::vector<uint32_t> lastFive = none;
    lastFive[11] = 5;
    // Index 4 is the first cell of the second row, so the id comes right after a run of four zeros
    // that fills the first row.
    std::vector<uint32_t> fifthIsOne = none;
    fifthIsOne[4] = 1;
    // In the flip case the first number is 2147483648, the horizontal bit with id 0: the cell is
    // empty but its flag is kept, so it must not be swallowed as part of a run of plain zeros.
    struct Case {
        const char* what;
        const char* csv;
        std::vector<uint32_t> tiles;
        uint32_t firstFlags;
    } cases[] = {
        {"rows of runs", "0,0,0,0,\n0,0,0,0,\n0,0,0,5", lastFive, 0},
        {"one line", "0,0,0,0,0,0,0,0,0,0,0,0", none, 0},
        {"spaces and a trailing break", " 0,0,0,0, 0,0,0,0,\r\n 0,0,0,0\n", none, 0},
        {"an id inside the runs", "0,0,0,0,1,0,0,0,0,0,0,0", fifthIsOne, 0},
        {"flip bits before a run", "2147483648,0,0,0,1,0,0,0,0,0,0,0", fifthIsOne, TMXTileFlag::Horizontal},
    };
    for (const Case& c : cases) {
        RefPtr<TMXMapInfo> map(TMXMapInfo::createWithXML(
            mapWith(layerWith(std::string("<data encoding=\"csv\">") + c.csv + "</data>")), "tmx/"));
        ASSERT_TRUE(map) << c.what;
        const TMXLayerInfo* ground = map->getLayer("ground");
        EXPECT_EQ(ground->tiles, c.tiles) << c.what;
        EXPECT_EQ(ground->flags[0], c.firstFlags) << c.what;
    }
    // The layer has 12 cells. 16 zeros overrun it by a full row and 13 by a single cell, 11 leave
    // one cell unfilled, and the last case breaks off at the ninth entry; its message quotes the
    // text from there on.
    struct Refusal {
        const char* csv;
        const char* reason;
    } refusals[] = {
        {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", "more than"},
        {"0,0,0,0,0,0,0,0,0,0,0,0,0", "more than"},
        {"0,0,0,0,0,0,0,0,0,0,0", "data holds 11 tiles"},
        {"0,0,0,0,0,0,0,0,x,0,0,0", "bad tile id near \"x,0,0,0\""},
    };
    for (const Refusal& r : refusals) {
        log.clear();
        EXPECT_FALSE(RefPtr<TMXMapInfo>(TMXMapInfo::createWithXML(
            mapWith(layerWith(std::string("<data encoding=\"csv\">") + r.csv + "</data>")), "tmx/")))
            << r.csv;
        ASSERT_EQ(log.size(), 1u) << r.csv;
        EXPECT_NE(log[0].find(r.reason), std::string::npos) << r.csv << ": " << log[0];
    }
}

// Regression: a <data> inside a layer that sat in the wrong place was read
// into a layer that had never been opened.
TEST_F(TMXMapInfoTest, MisplacedElementsAreIgnored) {
    // Each misplaced element sits beside a valid one that must still work: the point after the
    // nested object group still shapes object 1, and the data after the nested tile-set still
    // fills ground. That layer states no size, so it takes the map's 4 x 3.
    const std::string xml = mapWith(
        "<tileset firstgid=\"1\" name=\"t\"><layer name=\"lost\"><data encoding=\"csv\">1</data></layer></tileset>"
        "<objectgroup name=\"o\"><object id=\"1\"><objectgroup/><point/></object>"
        "<properties><properties><property name=\"deep\" value=\"1\"/></properties></properties></objectgroup>"
        "<layer name=\"ground\"><tileset firstgid=\"9\"/><data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0</data></layer>");
    RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml, "");
    ASSERT_TRUE(map) << (log.empty() ? "" : log.back());
    EXPECT_EQ(map->getTilesets().size(), 1u);
    ASSERT_EQ(map->getLayers().size(), 1u);
    EXPECT_EQ(map->getLayers().at(0)->tiles, kGrid);
    const TMXObjectGroup* group = map->getObjectGroup("o");
    ASSERT_EQ(group->objects.size(), 1u);
    EXPECT_EQ(group->objects[0].shape, TMXObjectShape::Point);
    // The property named deep lies in properties inside properties, so it must reach neither the
    // group nor anything else.
    EXPECT_TRUE(group->properties.empty());
}

TEST_F(TMXMapInfoTest, LongerZlibStreamThanTheLayerIsRefused) {
    // zlib.tmx's data is 12 tiles; read it into a 4 x 2 layer.
    std::string xml = FileUtils::getInstance()->getStringFromFile("tmx/zlib.tmx");
    size_t at = xml.find("<layer id=\"1\" name=\"ground\" width=\"4\" height=\"3\"");
    // If the text is not found, the replace below would get a position past the end and throw, so
    // the test stops here with a clear failure.
    ASSERT_NE(at, std::string::npos);
    // The search starts at the layer because the map element has a height of its own earlier on.
    // The 10 characters replaced are height="3" with its quotes; the layer then has 8 cells for a
    // stream of 12 tiles.
    xml.replace(xml.find("height=\"3\"", at), 10, "height=\"2\"");
    EXPECT_FALSE(RefPtr<TMXMapInfo>(TMXMapInfo::createWithXML(xml, "tmx/")));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("more than"), std::string::npos) << log[0];
}

// Each element counts only under the parent the format gives it; anywhere
// else it is ignored with all it holds, and cannot change what is open.
TEST_F(TMXMapInfoTest, ElementsCountOnlyUnderTheirOwnParent) {
    // One valid layer and one valid group, added below to the bodies that do not bring their own,
    // so that every document ends up with exactly one of each.
    const std::string ground = "<layer name=\"ground\"><data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0</data></layer>";
    const std::string group = "<objectgroup name=\"o\"><object id=\"1\"/></objectgroup>";
    // The stray elements mostly carry the name x, a firstgid of 9 or object ids 2 to 4, so one
    // that leaks in shows up as a wrong count, name or id. tilesets is 2 for the case whose
    // tile-set is itself well placed and holds a tile with an object group.
    struct Case {
        const char* what;
        std::string body;
        size_t tilesets = 1;
    } cases[] = {
        {"tile-set in layer data", "<layer name=\"ground\"><data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0"
                                   "<tileset firstgid=\"9\" name=\"x\"/></data></layer>"},
        {"tile-set in an object", "<objectgroup name=\"o\"><object id=\"1\"><tileset firstgid=\"9\" name=\"x\"/>"
                                  "</object></objectgroup>"},
        {"image outside a tile-set", "<layer name=\"ground\"><image source=\"x.png\"/>"
                                     "<data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0</data></layer>"},
        {"tile of a tile-set inside a deeper tile-set", "<group><tileset firstgid=\"9\"><tile id=\"0\"/></tileset></group>"},
        {"layer inside a group inside data", "<layer name=\"ground\"><data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0"
                                             "<group><layer name=\"x\"/></group></data></layer>"},
        {"object group in an object", "<objectgroup name=\"o\"><object id=\"1\"><objectgroup name=\"x\">"
                                      "<object id=\"2\"/></objectgroup></object></objectgroup>"},
        {"object group of a tile", "<tileset firstgid=\"9\" name=\"c\"><tile id=\"0\"><objectgroup name=\"x\">"
                                   "<object id=\"3\"/></objectgroup></tile></tileset>", 2},
        {"object outside a group", "<layer name=\"ground\"><object id=\"4\"/>"
                                   "<data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0</data></layer>"},
        {"shape outside an object", "<objectgroup name=\"o\"><point/><object id=\"1\"/><polygon points=\"0,0 x\"/>"
                                    "</objectgroup>"},
        {"property outside properties", "<property name=\"x\" value=\"1\"/>"
                                        "<layer name=\"ground\"><property name=\"x\" value=\"1\"/>"
                                        "<data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0</data></layer>"},
        {"members of a class property", "<properties><property name=\"c\" type=\"class\"><properties>"
                                        "<property name=\"x\" value=\"1\"/></properties></property></properties>"},
        {"data outside a layer", "<data encoding=\"csv\">1</data><objectgroup name=\"o\"><data>junk</data><object id=\"1\"/></objectgroup>"},
        {"chunk outside data", "<layer name=\"ground\"><chunk/><data encoding=\"csv\">1,2,3,4,0,5,0,6,7,8,0,0</data>"
                               "</layer>"},
        {"map inside the map", "<map width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\">"
                               "<tileset firstgid=\"9\" name=\"x\"/><layer name=\"x\"/></map>"},
    };
    for (const Case& c : cases) {
        log.clear();
        // The body is searched for the names used by the valid parts. The inner map, for example,
        // holds just a layer named x, so both ground and group are appended after it.
        const bool hasGround = c.body.find("name=\"ground\"") != std::string::npos;
        const bool hasGroup = c.body.find("<objectgroup name=\"o\">") != std::string::npos;
        RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(
            mapWith(std::string(kAtlas) + c.body + (hasGround ? "" : ground) + (hasGroup ? "" : group)), "");
        ASSERT_TRUE(map) << c.what << ": " << (log.empty() ? "" : log.back());
        // The inner map of the last case says 1 x 1; the size of the outer one must stand.
        EXPECT_EQ(map->getMapSize(), Size(4, 3)) << c.what;
        EXPECT_EQ(map->getTilesets().size(), c.tilesets) << c.what;
        // The atlas is put before the body, so it is the first tile-set in each case, and its
        // picture must not be replaced by one found elsewhere.
        EXPECT_EQ(map->getTilesets().at(0)->imageSource, "atlas.png") << c.what;
        ASSERT_EQ(map->getLayers().size(), 1u) << c.what;
        EXPECT_EQ(map->getLayers().at(0)->name, "ground") << c.what;
        EXPECT_EQ(map->getLayers().at(0)->tiles, kGrid) << c.what;
        EXPECT_TRUE(map->getLayers().at(0)->properties.empty()) << c.what;
        ASSERT_EQ(map->getObjectGroups().size(), 1u) << c.what;
        const TMXObjectGroup* o = map->getObjectGroups().at(0);
        ASSERT_EQ(o->objects.size(), 1u) << c.what;
        EXPECT_EQ(o->objects[0].id, 1) << c.what;
        // Object 1 has no shape element of its own, so it is a rectangle. A point or polygon lying
        // beside it in the group must not change that, nor may its bad points cause a refusal.
        EXPECT_EQ(o->objects[0].shape, TMXObjectShape::Rectangle) << c.what;
        EXPECT_TRUE(map->getProperties().empty()) << c.what;
        EXPECT_TRUE(map->getTileProperties().empty()) << c.what;
    }
}

// Every prefix of a valid map must be refused without a crash, and any
// single corrupted byte must not crash either.
TEST_F(TMXMapInfoTest, TruncatedOrCorruptedMapsNeverCrash) {
    // Thousands of damaged maps are parsed below; without this the log would collect their
    // messages, which are not looked at here.
    setLogSink(nullptr);
    for (const char* file : {"zlib.tmx", "objects.tmx", "properties.tmx"}) {
        const std::string xml = FileUtils::getInstance()->getStringFromFile(std::string("tmx/") + file);
        ASSERT_FALSE(xml.empty()) << file;
        // The closing tag is 6 characters long, so this is the shortest length that contains all
        // of it. Longer prefixes lack just what follows the tag and must load.
        const size_t complete = xml.rfind("</map>") + 6;
        for (size_t length = 0; length < xml.size(); ++length) {
            RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(xml.substr(0, length), "tmx/");
            EXPECT_EQ(bool(map), length >= complete) << file << " cut at " << length;
            // Empties the pool in each round, so that objects from thousands of parses do not pile
            // up until TearDown.
            AutoreleasePool::getInstance()->clear();
        }
        for (size_t at = 0; at < xml.size(); ++at) {
            // The bytes are picked to hit different parts: "<" opens a tag, a quote ends or begins
            // a value, 9 and - change numbers, and 0xff cannot occur in UTF-8 text.
            for (char c : {'<', '"', '9', '-', '\xff'}) {
                std::string damaged = xml;
                damaged[at] = c;
                // The result is not checked, because some changes leave a valid map, such as
                // another digit in a name. Getting through the parse and the release of the map is
                // the test.
                RefPtr<TMXMapInfo> map = TMXMapInfo::createWithXML(damaged, "tmx/");
            }
            AutoreleasePool::getInstance()->clear();
        }
    }
}

} // namespace
