#pragma once
// The game's own pictures on a 480 x 320 design view at content scale 2
// (54-pixel tiles of 27 points), sound off, a fresh level state; tile
// layers built in code; and the small levels of tests/fixtures/hazards
// played headless through the real game layer.

#include "actors/Player.h"
#include "actors/StaticEnemy.h"
#include "app/SplashScene.h"
#include "data/FilePasswordManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "engine/tmx/TMXMapInfo.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"
#include "map/TiledLayer.h"
#include "toolkit/GameRandom.h"
#include "toolkit/SoundManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace hazardtest {

constexpr float kScale = 2.f;
constexpr float kTile = 27.f;  // points
constexpr float kStep = 1.f / 60.f;
inline const std::string kFixtures = std::string(QB_TEST_FIXTURES) + "/hazards/";

// Rows of tile ids, top row first.
using Grid = std::vector<std::vector<int>>;

// Names a parameterised case by its `name` member.
struct ByName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

template <typename Base>
class HazardFixture : public Base {
protected:
    void SetUp() override {
        qe::Director* director = qe::Director::getInstance();
        director->reset();
        view = qe::RenderView::createOffscreen(480, 320);
        ASSERT_NE(view, nullptr) << qe::RenderView::getLastError();
        view->setDesignResolutionSize(480.f, 320.f, qe::ResolutionPolicy::FIXED_HEIGHT);
        director->setRenderView(view);
        director->setContentScaleFactor(kScale);
        qe::FileUtils* files = qe::FileUtils::getInstance();
        files->setResourceRoot(QB_ASSETS_DIR);
        files->setSearchPaths({"Resources", "particles", "datas", "fonts", "images", "scenes", "objects", "sounds",
                               "gamedatas", "tmx"});
        // A save folder per case: cases run in parallel.
        const std::string data = std::string(QB_TEST_OUTPUT) + "/hazards-data/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        files->setWritablePath(data);
        FilePasswordManager::installReadHook();
        TiledLayer::setSoundEffectPlayer(nullptr);
        SplashScene* splash = SplashScene::create(nullptr);
        splash->doCustomPreloader();
        splash->cacheSpriteFrames();
        SoundManager::getInstance()->setSoundEnable(false);
        GameRandom::setSeed(1);
        LevelData::getInstance()->reset(1, 1);
        GameLayer::setMapFileOverride("");
    }

    void TearDown() override {
        SoundManager::getInstance()->setSoundEnable(true);
        GameLayer::setMapFileOverride("");
        qe::Director::getInstance()->end();
        qe::setLogSink(nullptr);
    }

    // A hazard seen once, so that it steps.
    qe::RefPtr<StaticEnemy> activeHazard(int type, float x, float y, int rows = 12, int cols = 24) {
        qe::RefPtr<StaticEnemy> hazard = StaticEnemy::create(type, x, y, 0.f, 0.f, 0.f, 0.f);
        EXPECT_TRUE(hazard) << type;
        if (!hazard) return hazard;
        hazard->mapRows = rows;
        hazard->mapCols = cols;
        hazard->tileSize = qe::Size(kTile, kTile);
        hazard->onEnterGameViewArea();
        return hazard;
    }

    // A ground layer of these ids, built the way the map builds its layers.
    qe::RefPtr<TiledLayer> gridLayer(const Grid& rows) {
        std::ostringstream out;
        size_t cols = rows.front().size();
        out << "<map orientation=\"orthogonal\" width=\"" << cols << "\" height=\"" << rows.size()
            << "\" tilewidth=\"54\" tileheight=\"54\">"
            << "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"54\" tileheight=\"54\" tilecount=\"128\" "
               "columns=\"16\"><image source=\"tiles.png\" width=\"864\" height=\"432\"/></tileset>"
            << "<layer name=\"ground\" width=\"" << cols << "\" height=\"" << rows.size()
            << "\"><data encoding=\"csv\">";
        bool first = true;
        for (const auto& row : rows)
            for (int id : row) {
                out << (first ? "" : ",") << id;
                first = false;
            }
        out << "</data></layer></map>";
        qe::RefPtr<qe::TMXMapInfo> info = qe::TMXMapInfo::createWithXML(out.str(), kFixtures);
        EXPECT_TRUE(info);
        if (!info) return nullptr;
        return TiledLayer::create(info->getTilesets().at(0), info->getLayers().at(0), info.get());
    }

    // A running scene holding the game layer of a fixture level.
    GameLayer* playLevel(const std::string& name) {
        LevelData::getInstance()->reset(1, 1);
        GameLayer::setMapFileOverride(kFixtures + name);
        qe::Scene* scene = qe::Scene::create();
        GameLayer* layer = GameLayer::create();
        if (!layer) return nullptr;
        scene->addChild(layer);
        qe::Director::getInstance()->runWithScene(scene);
        return layer;
    }

    // Runs frames of 1/60 s until the level-start banner has gone; false if it never goes.
    bool startPlay(GameLayer* layer) {
        for (int i = 0; i < 600 && !layer->hasPlayStarted(); ++i) step(1);
        return layer->hasPlayStarted();
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) qe::Director::getInstance()->mainLoop(kStep);
    }

    qe::RenderView* view = nullptr;
};

using HazardTest = HazardFixture<::testing::Test>;
template <typename Param>
using HazardParamTest = HazardFixture<::testing::TestWithParam<Param>>;

} // namespace hazardtest
