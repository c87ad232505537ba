/*
 * Builds tile maps from XML put together in memory, asks the map and its layers about their cells,
 * and draws them offscreen to compare pixels and batch counts. Small writers join tilesets and
 * layers into a document, the fixture turns it into a map, and a render helper shows it for one
 * frame. Pixel and statistics reads refer to the frame drawn last, so they come after that call.
 * Tile ids start at 1 while picture indexes start at 0, so id 18 shows tile 17. Rows count from
 * the top, whereas points run upwards.
 */
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXTiledMap.h"
#include "engine/tmx/TMXTilesetInfo.h"
#include "engine/tmx/TMXTypes.h"
#include "tests/renderer/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace qe;
using qbtest::RGBA;
using qbtest::colourNear;

namespace {

constexpr float kCell = 27.f;  // 54-pixel tiles at content scale 2

// The fixture atlases (tests/fixtures/map/make_fixtures.py): every tile has a
// white top-left, black top-right and grey bottom-left quadrant and a
// bottom-right quadrant coloured by its index in the picture.
const char* kTiles =
    "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"54\" tileheight=\"54\" tilecount=\"128\" columns=\"16\">"
    "<image source=\"tiles.png\" width=\"864\" height=\"432\"/></tileset>";
// Ids 129 to 132, starting just past the 128 ids of the first tileset. The ranges must not
// overlap, because the id alone tells which tileset a cell uses.
const char* kTiles2 =
    "<tileset firstgid=\"129\" name=\"other\" tilewidth=\"54\" tileheight=\"54\" tilecount=\"4\" columns=\"4\">"
    "<image source=\"tiles2.png\" width=\"216\" height=\"54\"/></tileset>";
// Id 133 belongs to a tileset with one picture per tile and no columns, so there is no shared
// atlas from which a layer could draw.
const char* kCollection =
    "<tileset firstgid=\"133\" name=\"decoration\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"1\" columns=\"0\">"
    "<tile id=\"0\"><image source=\"images/tree.png\" width=\"64\" height=\"64\"/></tile></tileset>";

const RGBA kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kGrey{128, 128, 128, 255};
// Must equal the clear colour given to the renderer in SetUp, so that this magenta marks a pixel
// nothing was drawn on. Tile colours cannot be mistaken for it, as their channels stop at 239.
const RGBA kClear{255, 0, 255, 255};

// Has to agree with the colours painted in the atlases. Each channel is wrapped into 40 to 239,
// which keeps it clear of pure black and white; index 1 with seed 0 gives (77, 131, 93).
RGBA ownColour(int index, int seed = 0) {
    return {(index * 37 + seed) % 200 + 40, (index * 91 + 2 * seed) % 200 + 40, (index * 53 + 3 * seed) % 200 + 40, 255};
}

// Takes the ids row by row from the top, with flip flags already merged in. The id count is not
// compared with w * h, which lets a test write a layer with too little data. Extra attributes are
// put straight after a closing quote, so they must begin with a space.
std::string layerXML(const std::string& name, int w, int h, const std::vector<uint32_t>& ids,
                     const std::string& attributes = "") {
    std::ostringstream out;
    out << "<layer name=\"" << name << "\" width=\"" << w << "\" height=\"" << h << "\"" << attributes
        << "><data encoding=\"csv\">";
    for (size_t i = 0; i < ids.size(); ++i) out << (i ? "," : "") << ids[i];
    out << "</data></layer>";
    return out.str();
}

// The body holds the tilesets followed by the layers, copied in as they are. Width and height
// count cells, while the tile size is fixed at 54 pixels to suit the fixture atlases.
std::string mapXML(int w, int h, const std::string& body) {
    std::ostringstream out;
    out << "<map orientation=\"orthogonal\" width=\"" << w << "\" height=\"" << h
        << "\" tilewidth=\"54\" tileheight=\"54\">" << body << "</map>";
    return out.str();
}

// A 960x640 offscreen frame (design 480x320, content scale 2) with the
// fixtures as the resource root for both the file utilities and the
// picture loader.
class TMXNodesTest : public qbtest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        FileUtils::getInstance()->setResourceRoot(QB_TEST_FIXTURES);
        FileUtils::getInstance()->setSearchPaths({});
        Director::getInstance()->getRenderer()->setClearColor(Color4B(255, 0, 255, 255));
    }
    // The file utilities are one shared instance, so the fixture folder is dropped here rather
    // than carried into the next test.
    void TearDown() override {
        FileUtils::getInstance()->setResourceRoot("");
        RenderTest::TearDown();
    }

    // Gives a null pointer when the document is refused, so callers assert on the result before
    // using it. The returned RefPtr is what keeps the map alive between renders.
    static RefPtr<TMXTiledMap> build(int w, int h, const std::string& body) {
        return TMXTiledMap::createWithXML(mapXML(w, h, body), "map/");
    }

    // Detaches the node after the frame so that the same map can be put into a new scene and drawn
    // again. The caller must hold its own reference, because leaving the scene drops the scene's.
    void render(Node* node) {
        Scene* scene = Scene::create();
        scene->addChild(node);
        renderFrame(scene);
        node->removeFromParent();
    }

    // The centre of one quadrant of a cell of a map at the origin with `rows` rows.
    RGBA quadrant(int col, int row, int rows, bool right, bool top, float mapX = 0.f) const {
        // A quadrant is 13.5 points wide, so its centre lies 6.75 points from each edge and
        // filtering at the borders cannot disturb the sample. Column 1 on the right gives 27 +
        // 20.25 = 47.25.
        float x = mapX + col * kCell + (right ? 0.75f : 0.25f) * kCell;
        // Turns a row counted from the top into a height counted from the bottom: with 2 rows, row
        // 0 starts at 27 and row 1 at 0.
        float y = (rows - 1 - row) * kCell + (top ? 0.75f : 0.25f) * kCell;
        return pixelAtPoint(x, y);
    }
    // The order is top-left, top-right, bottom-left, bottom-right, the same as in the expected
    // lists of the flip test.
    std::vector<RGBA> quadrants(int col, int row, int rows) const {
        return {quadrant(col, row, rows, false, true), quadrant(col, row, rows, true, true),
                quadrant(col, row, rows, false, false), quadrant(col, row, rows, true, false)};
    }
    const Renderer::Stats& stats() const { return Director::getInstance()->getRenderer()->getLastFrameStats(); }
};

// The hidden layer uses up no index, but the collection layer does although it gets no node. That
// makes back 0, trees 1 and front 2, so the map reports three layers and has two children.
TEST_F(TMXNodesTest, BuildsVisibleAtlasLayersWithTheirIndexAsZOrderAndTag) {
    RefPtr<TMXTiledMap> map = build(6, 4,
                                    std::string(kTiles) + kTiles2 + kCollection +
                                        layerXML("back", 6, 4, std::vector<uint32_t>(24, 1)) +
                                        layerXML("hidden", 6, 4, std::vector<uint32_t>(24, 2), " visible=\"0\"") +
                                        layerXML("trees", 6, 4, std::vector<uint32_t>(24, 133)) +
                                        layerXML("front", 3, 2, {129, 130, 0, 0, 131, 132}));
    ASSERT_TRUE(map) << log;
    EXPECT_EQ(map->getLayerNum(), 3);  // the collection-only layer counts, the hidden one does not
    EXPECT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getLayer("hidden"), nullptr);
    EXPECT_EQ(map->getLayer("trees"), nullptr);
    TMXLayer* back = map->getLayer("back");
    TMXLayer* front = map->getLayer("front");
    ASSERT_TRUE(back && front);
    EXPECT_EQ(back->getLocalZOrder(), 0);
    EXPECT_EQ(back->getTag(), 0);
    EXPECT_EQ(front->getLocalZOrder(), 2);
    EXPECT_EQ(front->getTag(), 2);
    // The layer finds its tileset through its ids: 129 to 132 lie in the second range, and the
    // zeros are empty cells with no say in it.
    EXPECT_EQ(front->getTileSet()->name, "other");
    EXPECT_EQ(back->getContentSize(), Size(6 * kCell, 4 * kCell));
    EXPECT_EQ(front->getContentSize(), Size(3 * kCell, 2 * kCell));
    EXPECT_EQ(map->getContentSize(), Size(6 * kCell, 4 * kCell));
    EXPECT_EQ(map->getMapSize(), Size(6, 4));
    // Tile size is in pixels and map size in cells, while the content sizes are in points, hence
    // 54 here against 27 per cell elsewhere.
    EXPECT_EQ(map->getTileSize(), Size(54, 54));
    EXPECT_EQ(back->getTileSizeInPoints(), Size(kCell, kCell));
}

// Three separate stages fail here: finding the file, parsing a tag that is cut off, and matching
// the number of ids to the layer's size. Each must end in a null map rather than a partly built
// one.
TEST_F(TMXNodesTest, RefusedDocumentsGiveNoMap) {
    EXPECT_FALSE(TMXTiledMap::create("map/missing.tmx"));
    EXPECT_FALSE(TMXTiledMap::createWithXML("<map width=\"2\"", "map/"));
    // One cell of data for a layer of two.
    EXPECT_FALSE(TMXTiledMap::createWithXML(mapXML(2, 1, std::string(kTiles) + layerXML("g", 2, 1, {1})), "map/"));
}

TEST_F(TMXNodesTest, CellsAnswerWithRowsFromTheTopAndPositionsYUp) {
    RefPtr<TMXTiledMap> map = build(3, 2, std::string(kTiles) + layerXML("ground", 3, 2, {1, 2, 3, 0, 5, 6}));
    ASSERT_TRUE(map) << log;
    TMXLayer* layer = map->getLayer("ground");
    struct Case {
        Vec2 coord;
        uint32_t gid;
        Vec2 position;
    };
    // The expected position is the cell's bottom-left corner, so the top row of two lies at y =
    // 27. An empty cell has a position as well, even though its id is 0.
    for (const Case& c : {Case{{0, 0}, 1, {0, kCell}}, Case{{2, 0}, 3, {2 * kCell, kCell}},
                          Case{{0, 1}, 0, {0, 0}}, Case{{2, 1}, 6, {2 * kCell, 0}}}) {
        EXPECT_EQ(layer->getTileGIDAt(c.coord), c.gid) << c.coord.x << "," << c.coord.y;
        EXPECT_EQ(layer->getPositionAt(c.coord), c.position) << c.coord.x << "," << c.coord.y;
    }
    // Besides whole cells past the edges, -0.5 is tried because cutting it to an integer would
    // give row 0 and wrongly accept it.
    for (Vec2 outside : {Vec2(-1, 0), Vec2(3, 0), Vec2(0, 2), Vec2(0, -0.5f)}) {
        EXPECT_EQ(layer->getTileGIDAt(outside), 0u);
        EXPECT_EQ(layer->getTileAt(outside), nullptr);
    }
    // Sixteen tiles to an atlas row.
    EXPECT_EQ(layer->getTileRectForGID(6), Rect(5 * 54, 0, 54, 54));
    // Id 18 is index 17, and 17 = 1 * 16 + 1, so the tile sits in column 1 of row 1, at (54, 54)
    // pixels. The same rectangle in points is half of that.
    EXPECT_EQ(layer->getTileRectForGID(18), Rect(54, 54, 54, 54));
    EXPECT_EQ(layer->getTileRectInPointsForGID(18), Rect(27, 27, 27, 27));
    EXPECT_EQ(layer->getTileRectForGID(0), Rect::ZERO);

    layer->setTileGID(9, Vec2(0, 1));
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 1)), 9u);
    layer->setTileGID(9, Vec2(5, 5));  // outside: ignored
}

TEST_F(TMXNodesTest, TileSpriteIsMadeOnDemandAtItsCellAndKept) {
    RefPtr<TMXTiledMap> map = build(3, 2, std::string(kTiles) + layerXML("ground", 3, 2, {1, 2, 3, 0, 5, 6}));
    ASSERT_TRUE(map) << log;
    TMXLayer* layer = map->getLayer("ground");
    // getTileSpriteAt only looks up an existing sprite, whereas getTileAt makes one for a filled
    // cell. Swapping the two calls would spoil this check.
    EXPECT_EQ(layer->getTileSpriteAt(Vec2(1, 1)), nullptr);
    Sprite* sprite = layer->getTileAt(Vec2(1, 1));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2(1, 1)), sprite);
    EXPECT_EQ(layer->getTileSpriteAt(Vec2(1, 1)), sprite);
    EXPECT_EQ(sprite->getParent(), layer);
    EXPECT_EQ(sprite->getTag(), 4);  // cell index, row-major from the top
    EXPECT_EQ(sprite->getTexture(), layer->getTexture());
    // Id 5 is index 4 in the first atlas row, so the rectangle starts at 4 * 27 = 108 points.
    EXPECT_EQ(sprite->getTextureRect(), Rect(4 * kCell, 0, kCell, kCell));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(sprite->getPosition(), Vec2(kCell, 0));
    EXPECT_EQ(layer->getTileAt(Vec2(0, 1)), nullptr);  // empty cell
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 1)), 5u);     // making a sprite keeps the id

    // A new id shows on the existing sprite; id 0 removes it.
    layer->setTileGID(18, Vec2(1, 1));
    EXPECT_EQ(layer->getTileAt(Vec2(1, 1)), sprite);
    EXPECT_EQ(sprite->getTextureRect(), Rect(kCell, kCell, kCell, kCell));
    // Holds the sprite beyond its removal from the layer; without this reference the parent check
    // below could read a destroyed object.
    RefPtr<Sprite> keep = sprite;
    layer->setTileGID(0, Vec2(1, 1));
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(layer->getTileSpriteAt(Vec2(1, 1)), nullptr);
}

TEST_F(TMXNodesTest, RemovingATileSpriteClearsItsCell) {
    RefPtr<TMXTiledMap> map = build(3, 1, std::string(kTiles) + layerXML("ground", 3, 1, {1, 2, 3}));
    ASSERT_TRUE(map) << log;
    TMXLayer* layer = map->getLayer("ground");
    // Every way out of the layer: the sprite's own removal (whatever its tag), the layer's, and removeTileAt.
    Sprite* retagged = layer->getTileAt(Vec2(0, 0));
    // Tags normally carry the cell index. With 77, which matches none of the three cells, the
    // layer has to find the cell without relying on the tag.
    retagged->setTag(77);
    retagged->removeFromParent();
    layer->removeChild(layer->getTileAt(Vec2(1, 0)), true);
    // Called just to make the sprite, so that removeTileAt meets a cell that has one. The case
    // without a sprite follows further down.
    layer->getTileAt(Vec2(2, 0));
    layer->removeTileAt(Vec2(2, 0));
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(layer->getTileGIDAt(Vec2(float(col), 0)), 0u) << col;
        EXPECT_EQ(layer->getTileSpriteAt(Vec2(float(col), 0)), nullptr) << col;
    }
    EXPECT_EQ(layer->getChildrenCount(), 0u);

    // A cell without a sprite is emptied too, and no longer drawn.
    RefPtr<TMXTiledMap> other = build(2, 1, std::string(kTiles) + layerXML("ground", 2, 1, {1, 2}));
    other->getLayer("ground")->removeTileAt(Vec2(0, 0));
    EXPECT_EQ(other->getLayer("ground")->getTileGIDAt(Vec2(0, 0)), 0u);
    render(other.get());
    EXPECT_EQ(stats().quads, 1u);
    EXPECT_TRUE(colourNear(quadrant(0, 0, 1, true, false), kClear));
    EXPECT_TRUE(colourNear(quadrant(1, 0, 1, true, false), ownColour(1)));
}

TEST_F(TMXNodesTest, CellsDrawTheirTileAtTheirPlace) {
    RefPtr<TMXTiledMap> map = build(3, 2, std::string(kTiles) + layerXML("ground", 3, 2, {1, 2, 3, 0, 5, 18}));
    ASSERT_TRUE(map) << log;
    render(map.get());
    EXPECT_TRUE(colourNear(quadrant(0, 0, 2, false, true), kWhite));
    EXPECT_TRUE(colourNear(quadrant(0, 0, 2, true, true), kBlack));
    EXPECT_TRUE(colourNear(quadrant(0, 0, 2, false, false), kGrey));
    struct Case {
        int col, row, index;
    };
    // Indexes are the ids less one, so the 18 in the last cell checks a tile from the second atlas
    // row. Only the bottom-right quadrant is compared, as it is the one that differs between
    // tiles.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 0, 2}, Case{1, 1, 4}, Case{2, 1, 17}})
        EXPECT_TRUE(colourNear(quadrant(c.col, c.row, 2, true, false), ownColour(c.index))) << c.col << "," << c.row;
    EXPECT_TRUE(colourNear(quadrant(0, 1, 2, true, false), kClear));
}

TEST_F(TMXNodesTest, FlippedCellsAndTheirTileSpritesShowTheSameOrientation) {
    using namespace TMXTileFlag;
    // Quadrants top-left, top-right, bottom-left, bottom-right; C = the tile's own colour.
    const RGBA W = kWhite, K = kBlack, G = kGrey, C = ownColour(0);
    struct Case {
        uint32_t flags;
        std::vector<RGBA> shown;
    };
    // The diagonal flip comes first, then the horizontal and vertical ones. For Diagonal |
    // Horizontal, W K / G C becomes W G / K C and then G W / C K. Mirroring before transposing
    // would give K C / W G instead, swapping the two quarter turns.
    const std::vector<Case> cases = {
        {0, {W, K, G, C}},
        {Horizontal, {K, W, C, G}},
        {Vertical, {G, C, W, K}},
        {Horizontal | Vertical, {C, G, K, W}},
        {Diagonal, {W, G, K, C}},                         // transposed
        {Diagonal | Horizontal, {G, W, C, K}},            // a quarter turn clockwise
        {Diagonal | Vertical, {K, C, W, G}},              // a quarter turn anticlockwise
        {Diagonal | Horizontal | Vertical, {C, K, G, W}}, // the other diagonal
    };
    std::vector<uint32_t> ids;
    for (const Case& c : cases) ids.push_back(1u | c.flags);
    RefPtr<TMXTiledMap> map = build(int(ids.size()), 1, std::string(kTiles) + layerXML("ground", int(ids.size()), 1, ids));
    ASSERT_TRUE(map) << log;
    TMXLayer* layer = map->getLayer("ground");
    // The first pass draws plain cells; the second first turns each cell into a sprite. Both are
    // held to the same expected quadrants, so the two drawing paths cannot drift apart.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            for (size_t i = 0; i < cases.size(); ++i) ASSERT_NE(layer->getTileAt(Vec2(float(i), 0)), nullptr);
        }
        render(map.get());
        for (size_t i = 0; i < cases.size(); ++i) {
            std::vector<RGBA> shown = quadrants(int(i), 0, 1);
            for (size_t q = 0; q < 4; ++q)
                EXPECT_TRUE(colourNear(shown[q], cases[i].shown[q]))
                    << (pass ? "sprite" : "cell") << " flags " << std::hex << cases[i].flags << " quadrant " << q;
        }
        // The id comes back without its flags, which are handed out separately. Cell 7 is the last
        // case, with all three flags set, and is read in both passes to show that making a sprite
        // loses none.
        uint32_t flags = 0;
        EXPECT_EQ(layer->getTileGIDAt(Vec2(7, 0), &flags), 1u);
        EXPECT_EQ(flags, Diagonal | Horizontal | Vertical);
    }
}

TEST_F(TMXNodesTest, EachLayerIsOneBatchWithItsTileSpritesAndFreeSprites) {
    RefPtr<TMXTiledMap> map = build(6, 4,
                                    std::string(kTiles) + kTiles2 + layerXML("back", 6, 4, std::vector<uint32_t>(24, 1)) +
                                        layerXML("front", 6, 4, std::vector<uint32_t>(24, 130)));
    ASSERT_TRUE(map) << log;
    TMXLayer* back = map->getLayer("back");
    back->getTileAt(Vec2(1, 1));
    // The front layer covers 162 by 108 points, so nothing hides the sprite here. The sample 20
    // right and 7 up from its corner lies in the bottom-right quadrant, where tile 0 shows its own
    // colour.
    back->getTileAt(Vec2(4, 2))->setPosition(Vec2(300, 200));  // beyond the front layer
    Sprite* free = Sprite::createWithTexture(back->getTexture(), back->getTileRectInPointsForGID(18));
    int tag = back->addBatchSprite(free);
    // Tags 0 to 23 stand for the 24 cells, so sprites added freely are numbered from beyond them,
    // one after another.
    EXPECT_GE(tag, 24);
    EXPECT_EQ(back->addBatchSprite(Sprite::createWithTexture(back->getTexture(), Rect(0, 0, 27, 27))), tag + 1);
    render(map.get());
    // Tile sprites replace the quads of their cells instead of adding to them. The total is
    // therefore 24 per layer plus the two free sprites.
    EXPECT_EQ(stats().quads, 24u + 24u + 2u);
    EXPECT_EQ(stats().drawCalls, 2u);
    EXPECT_EQ(stats().textureSwitches, 2u);
    // The moved tile sprite is drawn at its new place, its cell is not drawn any more.
    EXPECT_TRUE(colourNear(pixelAtPoint(300 + 20, 200 + 7), ownColour(0)));
}

TEST_F(TMXNodesTest, OnlyCellsThatCanShowAreDrawn) {
    constexpr int kColumns = 60;
    // With 60 columns the id is simply col + 1, so the tile index equals the column and the
    // expected colour follows from the position alone.
    std::vector<uint32_t> ids;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < kColumns; ++col) ids.push_back(uint32_t(col % 100 + 1));
    RefPtr<TMXTiledMap> map = build(kColumns, 2, std::string(kTiles) + layerXML("ground", kColumns, 2, ids));
    ASSERT_TRUE(map) << log;
    // What the pixel at a point of the bottom row shows, the map being at x.
    auto expected = [](float x, float pointX, bool topHalf) {
        // With the map at -13.5, point 1 is 14.5 along: column 0, right half. Point 479 is 492.5
        // along: column 18, which starts at 486, so 6.5 into it and in the left half.
        float along = pointX - x;
        int col = int(along / kCell);
        bool right = along - float(col) * kCell >= kCell * 0.5f;
        if (topHalf) return right ? kBlack : kWhite;
        return right ? ownColour(col) : kGrey;
    };
    // Half a cell off the left edge, then far along: the cells cut by the edges still show.
    for (float x : {-13.5f, -25 * kCell - 13.5f}) {
        map->setPosition(Vec2(x, 0));
        render(map.get());
        // About 19 columns touch the 480-point frame, or 38 quads for two rows. A limit of 60 out
        // of 120 cells proves that culling happens while leaving room for a margin.
        EXPECT_LT(stats().quads, size_t(kColumns));
        EXPECT_TRUE(colourNear(pixelAtPoint(1, 5), expected(x, 1, false))) << x;
        EXPECT_TRUE(colourNear(pixelAtPoint(479, 5), expected(x, 479, false))) << x;
        EXPECT_TRUE(colourNear(pixelAtPoint(479, 20), expected(x, 479, true))) << x;
    }
}

// A picture that cannot be loaded is logged but does not fail the map. Ids and cell sizes come
// from the document, so lookups and tile sprites still work, and only the drawing is left out, for
// the plain cell and the sprite alike.
TEST_F(TMXNodesTest, LayerWithoutItsPictureStillAnswersCells) {
    const char* missing =
        "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"54\" tileheight=\"54\" tilecount=\"4\" columns=\"2\">"
        "<image source=\"nowhere.png\" width=\"108\" height=\"108\"/></tileset>";
    RefPtr<TMXTiledMap> map = build(2, 1, std::string(missing) + layerXML("ground", 2, 1, {1, 2}));
    ASSERT_TRUE(map);
    TMXLayer* layer = map->getLayer("ground");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTexture(), nullptr);
    EXPECT_NE(log.find("nowhere.png"), std::string::npos);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 2u);
    Sprite* sprite = layer->getTileAt(Vec2(1, 0));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(kCell, kCell));
    render(map.get());
    EXPECT_EQ(stats().quads, 0u);
}

} // namespace
