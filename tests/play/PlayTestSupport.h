#pragma once
// The game's own resources on a 480 x 320 design view at content scale 2,
// as the program sets them up, plus the small purpose-made levels of
// tests/fixtures/play.

#include "actors/Player.h"
#include "app/SplashScene.h"
#include "data/FilePasswordManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"
#include "map/TiledLayer.h"
#include "toolkit/GameRandom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace playtest {

constexpr float kContentScale = 2.f;
constexpr float kViewWidth = 480.f;
constexpr float kViewHeight = 320.f;
constexpr float kStep = 1.f / 60.f;
inline const std::string kLevels = std::string(QB_TEST_FIXTURES) + "/play/";

// The hero without his pictures: the physics record and the sprite's
// flip, enough for what looks at him from outside.
class BareHero : public Player {
public:
    BareHero(float x, float y)
        : Player(x, y, 40.f, 70.f, 8.5f, 8.5f, 20.f, 8.f, qe::Size(27.f, 27.f), 12, 40) {}
};

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Director* director = qe::Director::getInstance();
        director->reset();
        // The design size itself: the same view with fewer pixels to draw.
        view = qe::RenderView::createOffscreen(480, 320);
        ASSERT_NE(view, nullptr) << qe::RenderView::getLastError();
        view->setDesignResolutionSize(kViewWidth, kViewHeight, qe::ResolutionPolicy::FIXED_HEIGHT);
        director->setRenderView(view);
        director->setContentScaleFactor(kContentScale);
        qe::FileUtils* files = qe::FileUtils::getInstance();
        files->setResourceRoot(QB_ASSETS_DIR);
        files->setSearchPaths({"Resources", "particles", "datas", "fonts", "images", "scenes", "objects", "sounds",
                               "gamedatas", "tmx"});
        // A fresh save folder per case: cases run in parallel and must not see each other's progress.
        const std::string data = std::string(QB_TEST_OUTPUT) + "/play-data/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        files->setWritablePath(data);
        FilePasswordManager::installReadHook();
        TiledLayer::setSoundEffectPlayer(nullptr);
        SplashScene* splash = SplashScene::create(nullptr);
        splash->doCustomPreloader();
        splash->cacheSpriteFrames();
        GameRandom::setSeed(1);
        LevelData::getInstance()->reset(1, 1);
        GameLayer::setMapFileOverride("");
    }

    void TearDown() override {
        GameLayer::setMapFileOverride("");
        qe::Director::getInstance()->end();
        qe::setLogSink(nullptr);
    }

    // A running scene holding the game layer of a fixture level.
    GameLayer* playLevel(const std::string& name) {
        LevelData::getInstance()->reset(1, 1);
        GameLayer::setMapFileOverride(kLevels + name);
        qe::Scene* scene = qe::Scene::create();
        GameLayer* layer = GameLayer::create();
        if (!layer) return nullptr;
        scene->addChild(layer);
        qe::Director::getInstance()->runWithScene(scene);
        return layer;
    }

    // Runs `frames` frames of 1/60 s.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) qe::Director::getInstance()->mainLoop(kStep);
    }

    qe::RenderView* view = nullptr;
};

} // namespace playtest
