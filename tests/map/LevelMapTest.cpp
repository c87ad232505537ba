/*
 * Checks how level maps turn into tiles, markers, masks and objects. Small cases build a one-row
 * layer or feed XML text straight to a parser, so the input stands beside the expected result; the
 * later tests load fixture maps through TiledMap::create and look at the finished map. Everything
 * runs at content scale 2, so a 54-pixel tile measures 27 points and pixel values in the XML come
 * out halved. The fixture sets process-wide singletons and hooks before each test and undoes most
 * of them afterwards, because hooks left in place would call into a test object that no longer
 * exists.
 */
#include "actors/CollisionFlags.h"
#include "engine/2d/Sprite.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/ResourceFiles.h"
#include "engine/renderer/TextureCache.h"
#include "engine/tmx/TMXMapInfo.h"
#include "level/RemoveSubjectComp.h"
#include "level/VisibleSubjectComp.h"
#include "map/CollisionTile.h"
#include "map/MyObjectGroupParser.h"
#include "map/MyTileSetInfoParser.h"
#include "map/MyTiledMapObject.h"
#include "map/Tile.h"
#include "map/TiledLayer.h"
#include "map/TiledMap.h"
#include "map/TiledSprite.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace qe;

namespace {

constexpr float kCell = 27.f;  // 54-pixel tiles at content scale 2
const char* const kBreakSound = "sounds/sound_break_brick.mp3";

// With firstgid 1 the atlas covers ids 1 to 120, so the numbers in a test row are the global ids
// themselves and 0 stays the empty cell. The picture is 16 by 8 tiles large (864 / 54 and 432 /
// 54).
const char* kTiles =
    "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"54\" tileheight=\"54\" tilecount=\"120\" columns=\"16\">"
    "<image source=\"tiles.png\" width=\"864\" height=\"432\"/></tileset>";

// {9, 47, 11} becomes a map 3 cells wide and 1 high with the layer data "9,47,11". Column i of the
// layer is therefore element i of the vector, and the only valid row is 0.
std::string rowMapXML(const std::vector<int>& ids) {
    std::ostringstream out;
    out << "<map orientation=\"orthogonal\" width=\"" << ids.size()
        << "\" height=\"1\" tilewidth=\"54\" tileheight=\"54\">" << kTiles << "<layer name=\"ground\" width=\""
        << ids.size() << "\" height=\"1\"><data encoding=\"csv\">";
    for (size_t i = 0; i < ids.size(); ++i) out << (i ? "," : "") << ids[i];
    out << "</data></layer></map>";
    return out.str();
}

// Content scale 2, the fixtures as the resource root of files and pictures,
// the breaking sound recorded.
class LevelMapTest : public qbtest::EngineTest {
protected:
    // The sound player and the log sink capture this, so they must not outlive the fixture. The
    // empty search path list also clears the entry that the masked level's test adds, since
    // TearDown leaves search paths alone.
    void SetUp() override {
        EngineTest::SetUp();
        Director::getInstance()->setContentScaleFactor(2.f);
        FileUtils::getInstance()->setResourceRoot(QB_TEST_FIXTURES);
        FileUtils::getInstance()->setSearchPaths({});
        TiledLayer::setSoundEffectPlayer([this](const std::string& file) { sounds.push_back(file); });
        setLogSink([this](const std::string& line) { log += line + "\n"; });
    }
    // The data read hook goes too: the masked level's test installs one that refers to a local
    // counter, which is gone by the time this runs. The content scale returns to 1 for tests that
    // use other fixtures.
    void TearDown() override {
        TiledLayer::setSoundEffectPlayer(nullptr);
        setLogSink(nullptr);
        FileUtils::getInstance()->setDataReadHook(nullptr);
        FileUtils::getInstance()->setResourceRoot("");
        TextureCache::getInstance()->removeAllTextures();
        Director::getInstance()->setContentScaleFactor(1.f);
        EngineTest::TearDown();
    }

    // A one-row ground layer of these ids, built the way the map builds its layers.
    RefPtr<TiledLayer> rowLayer(const std::vector<int>& ids) {
        // A gtest ASSERT needs a function returning void, so a failed parse is reported with
        // EXPECT and handed on as null. rowMapXML writes exactly one tile set and one layer, which
        // is why index 0 finds both.
        RefPtr<TMXMapInfo> info = TMXMapInfo::createWithXML(rowMapXML(ids), "map/");
        EXPECT_TRUE(info);
        if (!info) return nullptr;
        return TiledLayer::create(info->getTilesets().at(0), info->getLayers().at(0), info.get());
    }

    // The 8 by 6 cell level shared by the tests of the whole map. Each call builds a new map, so a
    // test may change its own freely.
    static RefPtr<TiledMap> level() { return TiledMap::create("map/level.tmx"); }

    // One entry per sound played, in order; a test that smashes several blocks clears it between
    // cases.
    std::vector<std::string> sounds;
    // Printed along with a failed assertion to show why a map was not built.
    std::string log;
};

// --- Tile ids and the collision table --------------------------------------------------

TEST_F(LevelMapTest, ItemKindsOfItemLayerIds) {
    // 70 and 84 lie just outside the item range, and 74, 81 and 82 are gaps inside it. -71 makes
    // sure that a negative id is not taken for the coin with the same digits.
    const std::map<int, int> cases = {{70, ITEM_NONE},        {71, ITEM_COIN},   {72, ITEM_BULLET},
                                      {73, ITEM_EXTRA_TIME},  {74, ITEM_NONE},   {75, ITEM_WEIGHT},
                                      {76, ITEM_MAGNET},      {77, ITEM_SHIELD}, {78, ITEM_SPEEDUP_SHOES},
                                      {79, ITEM_LIFE},        {80, ITEM_SPRING_SHOES}, {81, ITEM_NONE},
                                      {82, ITEM_NONE},        {83, ITEM_TREASURE},     {84, ITEM_NONE},
                                      {0, ITEM_NONE},         {-71, ITEM_NONE}};
    for (const auto& c : cases) EXPECT_EQ(Tile::itemGIDtoItemType(c.first), c.second) << c.first;
}

// The hero's head and the projectiles smash the same blocks.
TEST_F(LevelMapTest, BreakableIdsAreTheBrickAndSeventeenToTwenty) {
    // The sweep starts below zero and runs well past the breakable ids, so a range that is too
    // wide at either end fails, as does a missing 10.
    for (int gid = -1; gid <= 200; ++gid) {
        const bool breakable = gid == 10 || (gid >= 17 && gid <= 20);
        EXPECT_EQ(Tile::isBreakableGID(gid), breakable) << gid;
    }
}

// The expected values are spelled out by id and every id not listed must be 0, so an accidental
// extra entry fails just like a missing one.
TEST_F(LevelMapTest, CollisionTableHoldsExactlyTheListedIds) {
    std::map<int, uint16_t> listed;
    auto set = [&](uint16_t flags, std::initializer_list<int> gids) {
        for (int gid : gids) listed[gid] = flags;
    };
    set(0x000F, {8, 9, 10, 17, 18, 19, 20, 31, 32, 33, 34, 47, 48, 49, 50, 51, 55, 57, 60, 105, 106, 107, 115, 116, 117});
    set(0x0050, {2, 94});
    set(0x0090, {3, 95});
    set(0x00A0, {4, 97});
    set(0x0060, {5, 98});
    set(0x0110, {11, 103});
    set(0x0120, {16, 109});
    set(0x0204, {96});
    set(0x0408, {52, 53, 54, 67, 68, 69, 70});
    // The raw table is meant to be shared: a second call has to return the same pointer, and the
    // loop may read indexes 0 to COUNT - 1.
    const uint16_t* table = CollisionFlags::getInstance();
    ASSERT_EQ(table, CollisionFlags::getInstance());
    for (int gid = 0; gid < CollisionFlags::COUNT; ++gid) {
        auto it = listed.find(gid);
        EXPECT_EQ(table[gid], it == listed.end() ? 0 : it->second) << gid;
    }
    // forGID has to answer 0 for ids without an entry, even for -1, which would read before the
    // start of the array if it were used as an index into the raw table.
    EXPECT_EQ(CollisionFlags::forGID(221), 0);
    EXPECT_EQ(CollisionFlags::forGID(-1), 0);
}

// The old flags passed in, 0x7777, must not show up in any result: the table decides alone. 47
// gives 0x000F and is collidable, while 58 has no entry, gives 0 and is not. The gid is stored in
// both cases, even for 500.
TEST_F(LevelMapTest, ReinitTakesTheTableFlagsAndDropsTilesWithout) {
    struct Case {
        int gid;
        bool collidable;
        uint16_t flags;
    };
    for (const Case& c : {Case{47, true, 0x000F}, Case{96, true, 0x0204}, Case{58, false, 0}, Case{221, false, 0},
                          Case{500, false, 0}}) {
        CollisionTile tile;
        EXPECT_EQ(tile.reinit(c.gid, true, 0x7777), c.flags) << c.gid;
        EXPECT_EQ(tile.gid, c.gid);
        EXPECT_EQ(tile.collidable, c.collidable) << c.gid;
        EXPECT_EQ(tile.flags, c.flags) << c.gid;
    }
}

// --- Collision of cells ------------------------------------------------------------------

TEST_F(LevelMapTest, EdgeBlocksBecomeLedgesNextToSlopes) {
    // A value that no case expects from the lookup. It separates "flags were set to 0", as for 74,
    // from "flags were not written", as for an empty cell.
    constexpr uint16_t kUntouched = 0x7777;
    struct Case {
        std::vector<int> row;
        float x;
        int gid;
        bool collidable;
        uint16_t flags;
    };
    // An edge block such as 47 takes 0x0204, the flags the table gives 96, when a neighbour is a
    // slope that counts on that side, and 0x000F otherwise. 11 counts on both sides, 15 only as
    // the left neighbour and 12 only as the right one. At the map's edge the missing neighbour
    // counts as no slope.
    const std::vector<Case> cases = {
        {{9, 47, 11}, 1, 47, true, 0x0204},   // slope to the right
        {{11, 47, 9}, 1, 47, true, 0x0204},   // slope to the left
        {{9, 47, 9}, 1, 47, true, 0x000F},    // plain blocks both sides
        {{47, 11}, 0, 47, true, 0x0204},      // left map edge: only the right neighbour
        {{47, 9}, 0, 47, true, 0x000F},
        {{9, 47}, 1, 47, true, 0x000F},       // right map edge
        {{0, 47, 15}, 1, 47, true, 0x000F},   // 15 counts only on the left
        {{15, 47, 0}, 1, 47, true, 0x0204},
        {{12, 47, 0}, 1, 47, true, 0x000F},   // 12 counts only on the right
        {{0, 47, 12}, 1, 47, true, 0x0204},
        {{0, 107, 21}, 1, 107, true, 0x0204},
        {{25, 105, 0}, 1, 105, true, 0x0204},
        {{0, 58, 0}, 1, 58, false, 0x000F},   // no table entry: flags written, not collidable
        {{0, 59, 11}, 1, 59, false, 0x0204},
        {{0, 96, 0}, 1, 96, true, 0x0204},    // not an edge block: the table's flags
        {{0, 2, 47}, 1, 2, true, 0x0050},
        {{0, 74, 0}, 1, 74, false, 0},
        {{0, 0, 0}, 1, 0, false, kUntouched}, // empty cell
        {{9, 9, 9}, -1, 0, false, kUntouched},  // outside
        {{9, 9, 9}, 3, 0, false, kUntouched},
    };
    for (const Case& c : cases) {
        RefPtr<TiledLayer> layer = rowLayer(c.row);
        ASSERT_TRUE(layer);
        CollisionTile tile;
        // Flags are preset because a lookup of an empty or outside cell leaves them as they were.
        // Code that reuses a CollisionTile has to look at collidable before it trusts flags.
        tile.flags = kUntouched;
        layer->collisionTileAt(c.x, 0, tile);
        std::string label = "x " + std::to_string(c.x) + " of " + std::to_string(c.row[0]) + "...";
        EXPECT_EQ(tile.gid, c.gid) << label;
        EXPECT_EQ(tile.collidable, c.collidable) << label;
        EXPECT_EQ(tile.flags, c.flags) << label;
    }
    RefPtr<TiledLayer> layer = rowLayer({9});
    // These lie below the single row, half a cell above it and right of the single column. The
    // fraction matters: converted to int, -0.5 becomes 0, so a bounds check made after the
    // conversion would accept it as row 0.
    for (Vec2 outside : {Vec2(0, 1), Vec2(0, -0.5f), Vec2(1, 0)}) {
        CollisionTile tile;
        layer->collisionTileAt(outside.x, outside.y, tile);
        EXPECT_EQ(tile.gid, 0);
        EXPECT_FALSE(layer->validCoord(outside));
        EXPECT_FALSE(layer->overlapWithTileCoord(outside));
        EXPECT_EQ(layer->getTileGIDAt(outside), 0u);
    }
    EXPECT_TRUE(layer->overlapWithTileCoord(Vec2(0, 0)));
}

// --- Smashing ------------------------------------------------------------------------------

TEST_F(LevelMapTest, SmashedBlocksThrowTheirFragmentsAndStopColliding) {
    struct Case {
        int block;
        int gidArgument;
        std::vector<int> fragments;
    };
    // With -1 the fragments follow the block that stands in the cell, so 10 throws 22 to 25. An
    // explicit id overrides that: the last case smashes a 10 but asks for 20 and gets the
    // fragments of 20.
    for (const Case& c : {Case{10, -1, {22, 23, 24, 25}}, Case{20, -1, {62, 63, 64, 66}},
                          Case{17, -1, {41, 42, 45, 46}}, Case{10, 20, {62, 63, 64, 66}}}) {
        sounds.clear();
        RefPtr<TiledLayer> layer = rowLayer({9, c.block});
        // Without a texture the comparison of fragment and layer textures further down would
        // succeed on two null pointers and prove nothing.
        ASSERT_TRUE(layer && layer->getTexture());
        layer->smashTile(Vec2(1, 0), c.gidArgument);
        EXPECT_EQ(sounds, std::vector<std::string>{kBreakSound}) << c.block;
        EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 0u) << c.block;
        CollisionTile tile;
        layer->collisionTileAt(1, 0, tile);
        EXPECT_FALSE(tile.collidable);
        std::vector<int> thrown;
        // Every child must be a fragment, so the untouched 9 may not have a sprite node of its own
        // here. The ids are collected in child order, which makes the order of the fragments part
        // of the check.
        for (Node* child : layer->getChildren()) {
            auto* fragment = dynamic_cast<TiledSprite*>(child);
            ASSERT_NE(fragment, nullptr);
            thrown.push_back(fragment->getGID());
            EXPECT_EQ(fragment->getTexture(), layer->getTexture());
            EXPECT_EQ(fragment->getTextureRect(), layer->getTileRectInPointsForGID(uint32_t(fragment->getGID())));
            EXPECT_EQ(fragment->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
            // Fragments start at the centre of the smashed cell, not at its corner: column 1 of
            // the only row gives (1.5 * 27, 0.5 * 27) = (40.5, 13.5).
            EXPECT_EQ(fragment->getPosition(), Vec2(kCell * 1.5f, kCell * 0.5f));
            EXPECT_GE(fragment->getTag(), 2);  // above every cell index
            EXPECT_EQ(fragment->getNumberOfRunningActions(), 1u);
        }
        EXPECT_EQ(thrown, c.fragments) << c.block;
        // The neighbouring cell must keep its tile.
        EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 0)), 9u);
    }
}

TEST_F(LevelMapTest, FragmentsFlyAndLeaveTheLayer) {
    RefPtr<TiledLayer> layer = rowLayer({10});
    Scene* scene = runScene();
    scene->addChild(layer.get());
    layer->smashTile(Vec2(0, 0));
    ASSERT_EQ(layer->getChildrenCount(), 4u);
    step(30);  // half a second: still in the air, below or beside where they started
    for (Node* fragment : layer->getChildren()) EXPECT_NE(fragment->getRotation(), 0.f);
    // The longest flight is 1.1 s and its fade 0.55 s.
    step(110);
    // The two calls make 140 steps, about 2.3 seconds at 60 steps a second, which is well over the
    // 1.1 + 0.55 = 1.65 seconds that the longest fragment needs before it removes itself.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(LevelMapTest, SmashingNothingDoesNothing) {
    RefPtr<TiledLayer> layer = rowLayer({0, 9});
    // The first coordinate is an empty cell inside the layer; the others lie left of it, right of
    // it (the row has columns 0 and 1) and beyond its only row. The smash has to stop before the
    // sound is played, not just before the fragments are made.
    for (Vec2 coord : {Vec2(0, 0), Vec2(-1, 0), Vec2(2, 0), Vec2(0, 1)}) layer->smashTile(coord);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 9u);
}

// --- Removal hooks and masks -------------------------------------------------------------------

TEST_F(LevelMapTest, RemovingAnItemTileRemovesItsItemSpriteAtOnce) {
    RefPtr<TiledLayer> items = rowLayer({71, 72});
    RefPtr<Node> world = Node::create();
    Sprite* itemSprite = Sprite::create();
    world->addChild(itemSprite);
    // Asking for the tile gives the cell a sprite node, which is what can carry the components.
    Sprite* tile = items->getTileAt(Vec2(0, 0));
    ASSERT_NE(tile, nullptr);
    auto* remove = RemoveSubjectComp::create();
    remove->addLinkedNode(itemSprite);
    auto* visible = VisibleSubjectComp::create();
    visible->addShowWithOwner(itemSprite);
    tile->addComponent(remove);
    tile->addComponent(visible);
    // The tile is removed as a plain node, without telling the layer. That alone has to detach the
    // linked sprite, empty both components' lists so they keep no reference to it, and set the
    // cell's id to 0.
    tile->removeFromParent();
    EXPECT_EQ(itemSprite->getParent(), nullptr);
    EXPECT_TRUE(remove->getLinkedNodes().empty());
    EXPECT_TRUE(visible->getShowWithOwner().empty());
    EXPECT_EQ(items->getTileGIDAt(Vec2(0, 0)), 0u);
    EXPECT_EQ(items->getTileGIDAt(Vec2(1, 0)), 72u);
}

TEST_F(LevelMapTest, SmashingABlockThatHidesAnItemShowsTheItem) {
    RefPtr<TiledLayer> ground = rowLayer({10});
    RefPtr<TiledLayer> items = rowLayer({71});
    Sprite* itemTile = items->getTileAt(Vec2(0, 0));
    RefPtr<Sprite> itemSprite = Sprite::create();
    itemTile->setVisible(false);
    itemSprite->setVisible(false);
    auto* links = VisibleSubjectComp::create();
    // The item has two nodes, its tile in the items layer and its own sprite, and both must be
    // linked or one would stay hidden. They belong to other parents than the block, so the
    // component is their only tie to it.
    links->addShowAgainstOwner(itemTile);
    links->addShowAgainstOwner(itemSprite.get());
    ground->getTileAt(Vec2(0, 0))->addComponent(links);
    ground->smashTile(Vec2(0, 0));
    EXPECT_TRUE(itemTile->isVisible());
    EXPECT_TRUE(itemSprite->isVisible());
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 0)), 0u);
}

TEST_F(LevelMapTest, MaskLayerShowsItsNodesExactlyWhileHidden) {
    RefPtr<TiledLayer> mask = rowLayer({1});
    RefPtr<Node> plain = Node::create(), linked = Node::create(), withOwner = Node::create(), against = Node::create();
    auto* links = VisibleSubjectComp::create();
    links->addShowWithOwner(withOwner.get());
    links->addShowAgainstOwner(against.get());
    linked->addComponent(links);
    mask->addToMask(plain.get());
    mask->addToMask(linked.get());

    mask->setVisible(false);  // not a mask yet: nothing follows
    EXPECT_TRUE(plain->isVisible());
    mask->setMask(true);
    // The first round repeats the visibility the layer already has, and by its end the node linked
    // against its owner must still be hidden. Later rounds go both ways: a shown mask hides the
    // plain, linked and with-owner nodes and shows the against-owner one.
    for (bool shown : {false, true, false}) {
        mask->setVisible(shown);
        EXPECT_EQ(mask->isVisible(), shown);
        EXPECT_EQ(plain->isVisible(), !shown);
        EXPECT_EQ(linked->isVisible(), !shown);
        EXPECT_EQ(withOwner->isVisible(), !shown);
        EXPECT_EQ(against->isVisible(), shown);
    }
    EXPECT_EQ(links->getShowWithOwner().size(), 1u);  // masking keeps the lists
    EXPECT_TRUE(mask->isMasking(plain.get()));
    // The result tells whether the node was in the mask, so a second removal returns false and
    // does no harm.
    EXPECT_TRUE(mask->removeFromMask(plain.get()));
    EXPECT_FALSE(mask->removeFromMask(plain.get()));
}

// --- The two parsers ------------------------------------------------------------------------------

TEST_F(LevelMapTest, TileSetParserReadsOnlyCollectionsWrittenWithoutSpacingOrMargin) {
    const std::string xml =
        "<map>"
        "<tileset firstgid=\"1\" name=\"zero\" spacing=\"0\"><image source=\"a.png\"/></tileset>"
        "<tileset firstgid=\"5\" name=\"margin\" margin=\"2\"><tile id=\"0\"><image source=\"m.png\"/></tile></tileset>"
        "<tileset firstgid=\"9\" name=\"decoration\">"
        "<tile id=\"0\"><image source=\"tree.png\"/></tile><tile id=\"3\"/></tileset>"
        "</map>";
    // The mere presence of spacing or margin marks a tile set as an atlas: "zero" is skipped
    // although its spacing is 0, and "margin" although its tile has an image of its own.
    MyTileSetInfoParser parser;
    ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
    const TileSetImages& sets = parser.getTileSetImages();
    EXPECT_EQ(sets.count("zero"), 0u);
    EXPECT_EQ(sets.count("margin"), 0u);
    ASSERT_EQ(sets.count("decoration"), 1u);
    const ValueMap& deco = sets.at("decoration");
    // The map mixes two kinds of entry: the number under "firstgid" and picture paths under the
    // local tile id written as text. A global id is looked up by subtracting firstgid, so 9 here
    // leads to key "0".
    EXPECT_EQ(deco.at("firstgid"), Value(9));
    EXPECT_EQ(deco.at("0"), Value("tree.png"));
}

TEST_F(LevelMapTest, TileWithoutImageDoesNotTakeThePreviousTilesImage) {
    const std::string xml =
        "<map><tileset firstgid=\"9\" name=\"decoration\">"
        "<tile id=\"0\"><image source=\"tree.png\"/></tile><tile id=\"3\"/></tileset></map>";
    MyTileSetInfoParser parser;
    ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
    // A tile without a picture still gets an entry, but an empty one. Its presence therefore does
    // not mean that there is a picture, and a lookup has to test for the empty string.
    EXPECT_EQ(parser.getTileSetImages().at("decoration").at("3"), Value(""));
}

TEST_F(LevelMapTest, LayerTilesAfterTheTileSetsDoNotOverwriteItsImages) {
    const std::string xml =
        "<map><tileset firstgid=\"9\" name=\"decoration\"><tile id=\"0\"><image source=\"tree.png\"/></tile>"
        "</tileset><layer name=\"ground\"><data><tile gid=\"9\"/><tile/></data></layer></map>";
    MyTileSetInfoParser parser;
    ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
    const ValueMap& deco = parser.getTileSetImages().at("decoration");
    // The two entries are "firstgid" and "0". Layer data uses the same element name, tile, so the
    // parser has to forget the tile set at its closing tag or the tiles of the layer would add
    // entries or blank the picture.
    EXPECT_EQ(deco.size(), 2u);
    EXPECT_EQ(deco.at("0"), Value("tree.png"));
}

TEST_F(LevelMapTest, ShapesOfAnObjectOutsideEveryGroupAreNotWrittenIntoIt) {
    const std::string xml =
        "<map><object id=\"1\" x=\"0\" y=\"0\"><polyline points=\"1,2 3,4\"/></object>"
        "<objectgroup name=\"objects\"><object id=\"2\" x=\"0\" y=\"0\"><point/></object></objectgroup></map>";
    TiledObjectGroups groups;
    MyObjectGroupParser parser(groups, Size(100, 100));
    ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups.at("objects").size(), 1u);
    // The polyline came with an object that has no group, and that object is dropped. Had its
    // shape leaked into the group's first object, this would be a POLYLINE.
    EXPECT_EQ(groups.at("objects").at(0)->getShape(), MyTiledMapObject::POINT);
}

// Sharing the map reader's parse, the object parser takes the map's height
// from the map element: y flips against it as with the size given.
TEST_F(LevelMapTest, ObjectsReadAlongsideTheMapFlipAgainstTheMapElementsHeight) {
    const std::string xml =
        "<map width=\"4\" height=\"3\" tilewidth=\"54\" tileheight=\"54\">"
        "<objectgroup name=\"objects\"><object id=\"1\" x=\"54\" y=\"54\"/></objectgroup></map>";
    TiledObjectGroups given, fromDocument;
    MyObjectGroupParser withSize(given, Size(4 * kCell, 3 * kCell));
    MyObjectGroupParser alongside(fromDocument);
    ASSERT_TRUE(withSize.parse(xml.data(), xml.size()));
    ASSERT_TRUE(alongside.parse(xml.data(), xml.size()));
    ASSERT_EQ(fromDocument.at("objects").size(), 1u);
    // The map is 3 * 54 = 162 pixels or 81 points high. The object lies 54 pixels, or 27 points,
    // below the top, so its y is 81 - 27 = 54, twice kCell.
    EXPECT_EQ(fromDocument.at("objects").at(0)->getPosition(), Vec2(kCell, 2 * kCell));
    EXPECT_EQ(fromDocument.at("objects").at(0)->getPosition(), given.at("objects").at(0)->getPosition());
}

TEST_F(LevelMapTest, ParsersTakeElementsOnlyWhereTheFormatPutsThem) {
    // Each nested element has a name the parsers know but stands where they must ignore it: an
    // object group inside a tile, a tile set and an object group inside layer data, a point after
    // its object has closed and a polygon inside properties.
    const std::string xml =
        "<map><tileset firstgid=\"1\" name=\"deco\"><tile id=\"0\"><image source=\"tree.png\"/>"
        "<objectgroup name=\"collision\"><object id=\"9\" x=\"0\" y=\"0\"/></objectgroup></tile></tileset>"
        "<layer name=\"ground\"><data><tileset firstgid=\"5\" name=\"lost\"><tile id=\"0\"/></tileset>"
        "<objectgroup name=\"lost\"><object id=\"8\"/></objectgroup></data></layer>"
        "<objectgroup name=\"objects\"><object id=\"1\" x=\"0\" y=\"0\"/><point/>"
        "<object id=\"2\" x=\"0\" y=\"0\"><properties><polygon points=\"1,1\"/></properties></object></objectgroup>"
        "</map>";
    MyTileSetInfoParser tileSets;
    ASSERT_TRUE(tileSets.parse(xml.data(), xml.size()));
    ASSERT_EQ(tileSets.getTileSetImages().size(), 1u);
    EXPECT_EQ(tileSets.getTileSetImages().at("deco").at("0"), Value("tree.png"));

    TiledObjectGroups groups;
    MyObjectGroupParser objects(groups, Size(100, 100));
    ASSERT_TRUE(objects.parse(xml.data(), xml.size()));
    ASSERT_EQ(groups.size(), 1u);
    // Objects 1 and 2 only; 8 and 9 sit in the misplaced groups.
    ASSERT_EQ(groups.at("objects").size(), 2u);
    for (MyTiledMapObject* object : groups.at("objects")) {
        // An object without a shape element is a rectangle, so any other shape here means that the
        // stray point or the polygon was attached to it.
        EXPECT_EQ(object->getShape(), MyTiledMapObject::RECTANGLE) << object->getId();
        EXPECT_TRUE(object->getPoints().empty()) << object->getId();
    }
}

// A layer whose data held a map and layer of its own was kept without tiles and the build read past them.
TEST_F(LevelMapTest, LayerWithoutItsTilesGivesNoMap) { EXPECT_FALSE(TiledMap::create("tmx/layer_in_data.tmx")); }

TEST_F(LevelMapTest, PointPairWithAPartMissingGivesZeroForThatCoordinate) {
    // The engine's reader refuses such points; this parser reads them all the same.
    const std::string xml =
        "<map><objectgroup name=\"objects\"><object id=\"1\" x=\"100\" y=\"100\">"
        "<polygon points=\"0,0 20  ,30 -8,\"/></object></objectgroup></map>";
    TiledObjectGroups groups;
    MyObjectGroupParser parser(groups, Size(200, 378));
    ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
    // The object lies at (50, 378 - 50) = (50, 328). "20" has no y and gives (50 + 10, 0), ",30"
    // has no x and gives (0, 328 - 15), and "-8," gives (50 - 4, 0). The zero is thus a map
    // coordinate, not an offset from the object, and the double space makes no extra point.
    EXPECT_EQ(groups.at("objects").at(0)->getPoints(), (std::vector<Vec2>{{50, 328}, {60, 0}, {0, 313}, {46, 0}}));
}

// --- The level map -------------------------------------------------------------------------------

TEST_F(LevelMapTest, LevelFilesAreNumberedAcrossWorlds) {
    struct Case {
        int world, stage;
        const char* file;
    };
    // Each world has 20 stages, so world 3 stage 7 is (3 - 1) * 20 + 7 = 47.
    for (const Case& c : {Case{1, 1, "tmx/level1.tmx"}, Case{3, 7, "tmx/level47.tmx"}, Case{5, 20, "tmx/level100.tmx"}})
        EXPECT_EQ(TiledMap::fileNameForStage(c.world, c.stage), c.file);
}

TEST_F(LevelMapTest, UnreadableOrBrokenLevelGivesNoMap) {
    EXPECT_FALSE(TiledMap::create("map/missing.tmx"));
    EXPECT_FALSE(TiledMap::create("map/broken.tmx"));
}

TEST_F(LevelMapTest, LevelGeometryAndLayers) {
    RefPtr<TiledMap> map = level();
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getFileName(), "map/level.tmx");
    EXPECT_EQ(map->getRows(), 6);
    EXPECT_EQ(map->getCols(), 8);
    EXPECT_EQ(map->getTileWidth(), kCell);
    EXPECT_EQ(map->getTileHeight(), kCell);
    EXPECT_EQ(map->getMapWidth(), 8 * kCell);
    EXPECT_EQ(map->getMapHeight(), 6 * kCell);
    EXPECT_EQ(map->getContentSize(), Size(8 * kCell, 6 * kCell));
    EXPECT_EQ(map->getProperty("level_time"), Value(120));
    // Built in file order, the enemies left out and the hidden layer not counted.
    const std::vector<std::string> built = {"background", "decoration", "ground", "items", "mask1",
                                            "mask2",      "mask4",      "mask",   "masks"};
    EXPECT_EQ(map->getLayerCount(), int(built.size()));
    EXPECT_EQ(map->getLayer("enemies"), nullptr);
    EXPECT_EQ(map->getLayer("hidden"), nullptr);
    for (size_t i = 0; i < built.size(); ++i) {
        // The items layer is built but detached, so it cannot be found by name. It still takes its
        // number, which is why the layer after it, "mask1", has tag and z-order 4 and not 3.
        if (built[i] == "items") continue;
        TiledLayer* layer = map->getLayer(built[i]);
        ASSERT_NE(layer, nullptr) << built[i];
        EXPECT_EQ(layer->getTag(), int(i)) << built[i];
        EXPECT_EQ(layer->getLocalZOrder(), int(i)) << built[i];
    }
    EXPECT_EQ(map->getChildrenCount(), built.size() - 1);
    EXPECT_EQ(map->getGroundLayer(), map->getLayer("ground"));
}

TEST_F(LevelMapTest, MarkersOfTheLevel) {
    RefPtr<TiledMap> map = level();
    ASSERT_TRUE(map);
    // A marker's position is the bottom-left corner of its cell with y pointing up, while rows
    // count down from the top: row 4 of 6 gives (6 - 1 - 4) * 27 = 27. The hero's start has no
    // entry in the list of props.
    EXPECT_EQ(map->getPlayerStart(), Vec2(0, kCell));
    struct Expected {
        int kind, gid;
        Vec2 position;
        std::string image;
        bool spike;
    };
    // The order counts: first the decoration layer, then the markers, last the spring taken from
    // the ground. 150 is a spike without a picture, so the spike flag cannot depend on finding
    // one.
    const std::vector<Expected> expected = {
        {1, 151, {1 * kCell, kCell}, "images/deco/tree.png", false},
        {1, 152, {2 * kCell, kCell}, "images/deco/bush.png", false},
        {1, 8, {5 * kCell, kCell}, "", false},  // an atlas tile in the decoration layer
        {0, 141, {4 * kCell, kCell}, "images/enemy/walker.png", false},
        {0, 146, {5 * kCell, 4 * kCell}, "images/spike/spike_up.png", true},
        {0, 150, {6 * kCell, 4 * kCell}, "", true},
        {0, 121, {7 * kCell, kCell}, "images/enemy/goal.png", false},
        {0, 81, {3 * kCell, kCell}, "", false},  // the spring of the ground layer
    };
    const std::vector<OtherPropInfo>& props = map->getProps();
    // Stops the test on a different count, since the loop indexes expected by the size of props.
    ASSERT_EQ(props.size(), expected.size());
    for (size_t i = 0; i < props.size(); ++i) {
        EXPECT_EQ(props[i].kind, expected[i].kind) << i;
        EXPECT_EQ(props[i].tileId, expected[i].gid) << i;
        EXPECT_EQ(props[i].position, expected[i].position) << i;
        EXPECT_EQ(props[i].image, expected[i].image) << i;
        EXPECT_EQ(props[i].isSpike, expected[i].spike) << i;
    }
    // Decorations with a picture leave the layer; the atlas tile stays drawn.
    TiledLayer* decoration = map->getLayer("decoration");
    EXPECT_EQ(decoration->getTileGIDAt(Vec2(1, 4)), 0u);
    EXPECT_EQ(decoration->getTileGIDAt(Vec2(2, 4)), 0u);
    EXPECT_EQ(decoration->getTileGIDAt(Vec2(5, 4)), 8u);
    // The spring left the ground.
    EXPECT_EQ(map->getGroundLayer()->getTileGIDAt(Vec2(3, 4)), 0u);
    EXPECT_EQ(map->getGroundLayer()->getTileGIDAt(Vec2(3, 5)), 9u);
}

TEST_F(LevelMapTest, TileSetImagesSkipAtlasesWrittenWithZeroSpacing) {
    RefPtr<TiledMap> map = level();
    ASSERT_TRUE(map);
    const TileSetImages& images = map->getTileSetImages();
    EXPECT_EQ(images.count("tiles"), 0u);
    ASSERT_EQ(images.count("spikes"), 1u);
    EXPECT_EQ(images.at("spikes").at("firstgid"), Value(146));
    // Key "20" belongs to the marker 141 of this level, so this tile set begins at 121.
    EXPECT_EQ(images.at("enemies").at("20"), Value("images/enemy/walker.png"));
}

TEST_F(LevelMapTest, ItemLayerIsDetachedAndKeepsItsTiles) {
    RefPtr<TiledMap> map = level();
    ASSERT_TRUE(map);
    TiledLayer* items = map->getItemsLayer();
    ASSERT_NE(items, nullptr);
    // As the layer is no child of the map, the map has to keep it alive by itself.
    EXPECT_EQ(items->getParent(), nullptr);
    EXPECT_EQ(map->getLayer("items"), nullptr);
    EXPECT_EQ(items->getTileGIDAt(Vec2(2, 2)), 71u);
    EXPECT_EQ(items->getTileGIDAt(Vec2(4, 2)), 79u);
    Sprite* coin = items->getTileAt(Vec2(2, 2));
    ASSERT_NE(coin, nullptr);
    // Row 2 from the top of 6 gives y = (6 - 1 - 2) * 27 = 81, the cell's bottom edge.
    EXPECT_EQ(coin->getPosition(), Vec2(2 * kCell, 3 * kCell));
}

TEST_F(LevelMapTest, MaskSearchStopsAtTheFirstGapThenTriesMaskAndMasks) {
    RefPtr<TiledMap> map = level();
    ASSERT_TRUE(map);
    std::vector<std::string> names;
    // The numbered search ends at the missing "mask3", so "mask4" is not reached and stays an
    // ordinary layer. The two names without a number are tried regardless of where that search
    // ended.
    for (TiledLayer* mask : map->getMaskLayers()) {
        names.push_back(mask->getLayerName());
        EXPECT_TRUE(mask->isMask());
        EXPECT_TRUE(mask->isCascadeOpacityEnabled());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"mask1", "mask2", "mask", "masks"}));
    EXPECT_FALSE(map->getLayer("mask4")->isMask());
}

TEST_F(LevelMapTest, CellUnderAPosition) {
    RefPtr<TiledMap> map = level();  // 6 rows of 27 points
    ASSERT_TRUE(map);
    struct Case {
        Vec2 position, coord;
    };
    // The row is the distance from the top, 162 points, divided by 27 and rounded down: y = 27
    // gives 135 / 27 = 5, y = 27.5 gives 4.98 and so 4. The column is rounded down as well, so x =
    // -1 becomes column -1; cutting off the fraction would put it in column 0. Results are not
    // limited to the map.
    for (const Case& c : {Case{{10, 27}, {0, 5}},     // on the bottom cell's top edge: that cell
                          Case{{10, 27.5f}, {0, 4}}, Case{{27, 161}, {1, 0}}, Case{{53.9f, 1}, {1, 5}},
                          Case{{10, 0}, {0, 6}},      // the map's bottom edge lies below the last row
                          Case{{-1, 100}, {-1, 2}}})
        EXPECT_EQ(map->coordForPosition(c.position), c.coord) << c.position.x << "," << c.position.y;
}

TEST_F(LevelMapTest, ObjectsInPointsWithYUp) {
    RefPtr<TiledMap> map = TiledMap::create("map/objects.tmx");  // 378 points high
    ASSERT_TRUE(map) << log;
    std::vector<MyTiledMapObject*> objects;
    map->getObjectGroup("objects", objects);
    // An unknown group adds nothing and must leave the objects already in the vector alone.
    map->getObjectGroup("nothing", objects);
    ASSERT_EQ(objects.size(), 5u);
    const MyTiledMapObject* path = objects[0];
    EXPECT_EQ(path->getId(), 7);
    EXPECT_EQ(path->getName(), "path");
    EXPECT_EQ(path->getType(), "platform");
    EXPECT_EQ(path->getShape(), MyTiledMapObject::POLYLINE);
    EXPECT_EQ(path->getPosition(), Vec2(100, 300));
    // Points are stored as map positions, not as offsets: the first equals the object's own
    // position.
    EXPECT_EQ(path->getPoints(), (std::vector<Vec2>{{100, 300}, {105, 310}, {120, 300}}));
    const MyTiledMapObject* area = objects[1];
    EXPECT_EQ(area->getShape(), MyTiledMapObject::RECTANGLE);
    EXPECT_EQ(area->getPosition(), Vec2(10, 10));
    EXPECT_EQ(area->getSize(), Size(27, 54));
    EXPECT_EQ(area->getRotation(), 15.f);
    EXPECT_EQ(objects[2]->getShape(), MyTiledMapObject::POINT);
    EXPECT_EQ(objects[3]->getShape(), MyTiledMapObject::ELLIPSE);
    EXPECT_EQ(objects[4]->getShape(), MyTiledMapObject::POLYGON);
    // TMX offsets point down, so a smaller y here is a larger one in the file: 328 to 313 is 15
    // points, or 30 pixels, further down.
    EXPECT_EQ(objects[4]->getPoints(), (std::vector<Vec2>{{50, 328}, {60, 313}, {46, 326}}));
    EXPECT_EQ(map->getTiledObjectGroups().at("other").size(), 1u);
    // The vector filled by getObjectGroup holds bare pointers and takes no reference, so they are
    // valid only as long as the map's groups are.
    EXPECT_EQ(path->getReferenceCount(), 1u);  // held by its group only
}

TEST_F(LevelMapTest, MaskedLevelIsReadAndUnmaskedOnceForEveryParser) {
    constexpr unsigned char kMask = 0x5A;
    std::ifstream in(std::string(QB_TEST_FIXTURES) + "/map/level.tmx", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // XOR with the same byte is its own inverse, so the hook below restores the text by repeating
    // this step.
    for (char& b : bytes) b = char(b ^ kMask);
    FileUtils* files = FileUtils::getInstance();
    ASSERT_TRUE(files->createDirectory(std::string(QB_TEST_OUTPUT) + "/map"));
    ASSERT_TRUE(files->writeStringToFile(bytes, std::string(QB_TEST_OUTPUT) + "/map/masked.tmx"));
    // The masked copy is written to the output folder, outside the resource root, and is found
    // through this search path.
    files->setSearchPaths({QB_TEST_OUTPUT});
    int reads = 0;
    files->setDataReadHook([&](const std::string& name, Data& data) {
        // The hook sees other files as well and must leave them unchanged. The length is tested
        // first because size() - 10 is unsigned and would wrap around for a shorter name.
        if (name.size() < 10 || name.compare(name.size() - 10, 10, "masked.tmx") != 0) return;
        ++reads;
        for (size_t i = 0; i < data.getSize(); ++i) data.getBytes()[i] ^= kMask;
    });
    RefPtr<TiledMap> map = TiledMap::create("map/masked.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(reads, 1);  // the engine's parse and both game parsers share one read
    // The same count as in the plain level, and the picture path below shows that the tile set
    // parser also got the unmasked text.
    EXPECT_EQ(map->getProps().size(), 8u);
    EXPECT_EQ(map->getProps()[0].image, "images/deco/tree.png");
}

} // namespace
