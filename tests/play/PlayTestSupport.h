#pragma once
// The game's own resources on a 480 x 320 design view at content scale 2,
// as the program sets them up, a fresh save folder per case, plus the small
// purpose-made levels of tests/fixtures/play (or of another area's folder)
// played headless through the real game layer.

#include "actors/Player.h"
#include "app/GameScene.h"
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
#include "tests/support/CaseName.h"
#include "tests/support/GameSearchPaths.h"
#include "toolkit/GameRandom.h"
#include "ui/LevelScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace playtest {

constexpr float kContentScale = 2.f;
constexpr float kViewWidth = 480.f;
constexpr float kViewHeight = 320.f;
constexpr float kTile = 27.f;  // points: 54-pixel tiles at content scale 2
constexpr float kStep = 1.f / 60.f;
constexpr int kBannerLimit = 600;  // frames: far more than the level-start banner stays
constexpr int kWaitLimit = 120;    // frames: the default wait of stepUntil()
inline const std::string kLevels = std::string(QB_TEST_FIXTURES) + "/play/";

using qbtest::ByName;

// The hero without his pictures: the physics record and the sprite's
// flip, enough for what looks at him from outside.
class BareHero : public Player {
public:
    BareHero(float x, float y)
        : Player(x, y, 40.f, 70.f, 8.5f, 8.5f, 20.f, 8.f, qe::Size(kTile, kTile), 12, 40) {}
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
        files->setSearchPaths(qbtest::gameSearchPaths());
        // A fresh save folder per case: cases run in parallel and must not see each other's progress.
        const std::string data = std::string(QB_TEST_OUTPUT) + "/" + saveArea() + "/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        files->setWritablePath(data);
        FilePasswordManager::installReadHook();
        TiledLayer::setSoundEffectPlayer(nullptr);
        LevelScene::setMaker([] { return GameScene::create(); });  // as start-up names it
        SplashScene* splash = SplashScene::create(nullptr);
        splash->doCustomPreloader();
        splash->cacheSpriteFrames();
        prepareArea();
        GameRandom::setSeed(1);
        LevelData::getInstance()->reset(1, 1);
        GameLayer::setMapFileOverride("");
    }

    void TearDown() override {
        GameLayer::setMapFileOverride("");
        qe::Director::getInstance()->end();
        qe::setLogSink(nullptr);
    }

    // Hooks for the areas that share this set-up.
    // The folder under the scratch output that holds the per-case save folders.
    virtual std::string saveArea() const { return "play-data"; }
    // The folder of the fixture levels that playLevel() reads.
    virtual std::string levelFolder() const { return kLevels; }
    // Runs after the resources are loaded, before the seed and the level state are set.
    virtual void prepareArea() {}

    // A running scene holding a `Layer` (the game layer or a test's own
    // kind of it) on the fixture level `name` of levelFolder().
    template <typename Layer = GameLayer>
    Layer* playLevel(const std::string& name) {
        LevelData::getInstance()->reset(1, 1);
        GameLayer::setMapFileOverride(levelFolder() + name);
        qe::Scene* scene = qe::Scene::create();
        Layer* layer = Layer::create();
        if (!layer) return nullptr;
        scene->addChild(layer);
        qe::Director::getInstance()->runWithScene(scene);
        return layer;
    }

    // Runs frames until the level-start banner has gone; false if it never goes.
    bool startPlay(GameLayer* layer, int limit = kBannerLimit) {
        for (int i = 0; i < limit && !layer->hasPlayStarted(); ++i) step(1);
        return layer->hasPlayStarted();
    }

    // Runs `frames` frames of 1/60 s.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) qe::Director::getInstance()->mainLoop(kStep);
    }

    // Frames until `done` holds, at most `limit`; false if it never did.
    template <typename Done>
    bool stepUntil(Done done, int limit = kWaitLimit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            step(1);
        }
        return done();
    }

    qe::RenderView* view = nullptr;
};

} // namespace playtest
