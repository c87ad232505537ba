// The levels as other programs see them, from the folder the test set-up
// prepares (plain art from assetgen --no-mask, pictures cut out by levelgen
// --tiled): Tiled's own rasteriser renders every level, and the game's map
// loader builds every level with what the contract promises.

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "map/TiledMap.h"
#include "tests/levels/LevelSources.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using levels::LevelSource;

namespace {

constexpr double kScale = 0.25;

class Rasterised : public ::testing::TestWithParam<int> {};

TEST_P(Rasterised, TmxRasterizerDrawsTheWholeLevel) {
    const int n = GetParam();
    const std::string tmx = std::string(QB_TILED_DIR) + "/level" + std::to_string(n) + ".tmx";
    const std::string png = std::string(QB_TEST_OUTPUT) + "/raster/level" + std::to_string(n) + ".png";
    std::filesystem::create_directories(std::string(QB_TEST_OUTPUT) + "/raster");
    std::filesystem::remove(png);
    const std::string command = "QT_QPA_PLATFORM=offscreen tmxrasterizer --scale 0.25 \"" + tmx + "\" \"" + png +
                                "\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << " (is the Debian package tiled installed?)";
    std::ifstream f(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    qe::Image image;
    ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), png)) << png;
    const LevelSource& l = levels::levelSources(QB_LEVELS_DIR)[size_t(n - 1)];
    ASSERT_NE(l.map, nullptr);
    EXPECT_NEAR(image.getWidth(), l.cols() * 54 * kScale, 1.0);
    EXPECT_NEAR(image.getHeight(), l.rows() * 54 * kScale, 1.0);
    // ground, scenery and markers cover a good part of the picture
    size_t drawn = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) drawn += image.pixelAt(x, y)[3] > 0;
    EXPECT_GT(drawn, size_t(image.getWidth()) * size_t(image.getHeight()) / 8) << png << " is nearly empty";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, Rasterised, ::testing::Range(1, 101));

// The game's loader on every level: markers, masks, scenery and routes come
// out as the contract says.
class GameLoader : public qbtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        qe::Director::getInstance()->setContentScaleFactor(2.f);
        qe::FileUtils::getInstance()->setResourceRoot(QB_TILED_DIR);
        qe::FileUtils::getInstance()->setSearchPaths({});
        qe::setLogSink([this](const std::string& line) { log += line + "\n"; });
    }
    void TearDown() override {
        qe::setLogSink(nullptr);
        EngineTest::TearDown();
    }
    std::string log;
};

TEST_F(GameLoader, BuildsEveryLevelWithItsMarkersMasksSceneryAndRoutes) {
    for (const LevelSource& l : levels::levelSources(QB_LEVELS_DIR)) {
        ASSERT_NE(l.map, nullptr);
        TiledMap* map = TiledMap::create("level" + std::to_string(l.number) + ".tmx");
        ASSERT_NE(map, nullptr) << l.path << "\n" << log;
        ASSERT_NE(map->getGroundLayer(), nullptr) << l.path;
        ASSERT_NE(map->getItemsLayer(), nullptr) << l.path;
        EXPECT_EQ(map->getLayer("enemies"), nullptr) << l.path << ": the marker layer is never built";

        size_t markers = 0, scenery = 0, masks = 0;
        for (const qe::TMXLayerInfo* layer : l.map->getLayers()) masks += layer->name.rfind("mask", 0) == 0;
        for (const auto& c : l.cells("enemies")) markers += c.id != 134;
        for (const auto& c : l.cells("decoration")) scenery += c.id >= 196;
        size_t actors = 0, pictures = 0;
        for (const OtherPropInfo& p : map->getProps()) {
            if (p.kind == OtherPropInfo::KIND_ACTOR) {
                ++actors;
                EXPECT_TRUE(p.image.empty()) << l.path << ": marker " << p.tileId << " got picture " << p.image;
            } else if (!p.image.empty()) {
                ++pictures;
                EXPECT_EQ(p.image.rfind("world" + std::to_string(l.world()) + "/decoration/", 0), 0u) << p.image;
            }
        }
        EXPECT_EQ(actors, markers) << l.path;
        EXPECT_EQ(pictures, scenery) << l.path;
        EXPECT_EQ(map->getMaskLayers().size(), masks) << l.path;

        // the hero starts on the bottom-left corner of his marker's cell
        for (const auto& c : l.cells("enemies"))
            if (c.id == 134) {
                EXPECT_FLOAT_EQ(map->getPlayerStart().x, c.x * 27.f) << l.path;
                EXPECT_FLOAT_EQ(map->getPlayerStart().y, (l.rows() - 1 - c.y) * 27.f) << l.path;
            }
        std::vector<MyTiledMapObject*> routes;
        map->getObjectGroup("objects", routes);
        const qe::TMXObjectGroup* group = l.map->getObjectGroup("objects");
        EXPECT_EQ(routes.size(), group ? group->objects.size() : 0u) << l.path;
        for (const MyTiledMapObject* r : routes) EXPECT_GE(r->getPoints().size(), 2u) << l.path;
    }
}

// levelgen --picture with the plain art: one strip per level, in level
// order, each with its ground drawn where the level starts (every level
// starts on ground at its bottom-left) under open sky at its top-left.
TEST(LevelsPicture, EveryLevelHasItsStripWithGroundAndSky) {
    const std::string png = std::string(QB_TEST_OUTPUT) + "/levels.png";
    std::filesystem::remove(png);
    const std::string command = std::string("\"") + QB_LEVELGEN + "\" --picture \"" + png + "\" --assets \"" +
                                QB_TILED_DIR + "/assets\" --levels \"" + QB_LEVELS_DIR + "\" --tile 3 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream f(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    qe::Image image;
    ASSERT_TRUE(image.initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), png)) << png;
    const auto& all = levels::levelSources(QB_LEVELS_DIR);
    // the layout of levelgen/Picture.cpp at 3 px a tile: a margin for the
    // number, a gap of 6 px after each strip and 18 more after each world
    const int t = 3, left = 8 * t + 6, gap = 2 * t, worldGap = 6 * t;
    auto same = [](const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; };
    int top = gap;
    for (const LevelSource& l : all) {
        ASSERT_NE(l.map, nullptr);
        const int bottom = top + l.rows() * t - 1;
        ASSERT_LT(bottom, image.getHeight()) << "no strip for " << l.path;
        const uint8_t* sky = image.pixelAt(left + 1, top + 1);
        EXPECT_FALSE(same(image.pixelAt(left + 1, bottom - 1), sky)) << l.path << ": no ground at the start";
        EXPECT_FALSE(same(image.pixelAt(left - 2, top + 1), sky)) << l.path << ": the strip starts before its place";
        top = bottom + 1 + gap + (l.number % levels::kStages == 0 ? worldGap : 0);
    }
    EXPECT_EQ(top - worldGap, image.getHeight()) << "the picture is taller than its strips";
}

} // namespace
