#pragma once
// The game's own resources on a 480 x 320 design view at content scale 2,
// a fresh save folder per case (upgrade levels start at 0), and the levels
// of tests/fixtures/boosts played through the real game layer. Also a
// placed item that records what the boosts ask of it.

#include "actors/Player.h"
#include "actors/StaticItemSprite.h"
#include "app/SplashScene.h"
#include "data/FilePasswordManager.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/RenderView.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"
#include "level/RemoveSubjectComp.h"
#include "map/TiledLayer.h"
#include "map/TiledMap.h"
#include "toolkit/GameRandom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace boosttest {

constexpr float kScale = 2.f;
constexpr float kViewWidth = 480.f;
constexpr float kViewHeight = 320.f;
constexpr float kTile = 27.f;  // points
constexpr float kStep = 1.f / 60.f;
inline const std::string kLevels = std::string(QB_TEST_FIXTURES) + "/boosts/";

// Names a parameterised case by its `name` member.
struct ByName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// A placed item that only records the magnet's and the weight's calls.
class RecordingItem : public StaticItemSprite {
public:
    static RecordingItem* create() {
        auto* item = new RecordingItem();
        return qe::createWith(item, item->qe::Sprite::init());
    }
    void moveToPlayerByMagnet(Player* hero) override { pulledBy.push_back(hero); }
    void changeToMovingItemSprite() override { ++drops; }

    std::vector<Player*> pulledBy;
    int drops = 0;
};

class BoostTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Director* director = qe::Director::getInstance();
        director->reset();
        view = qe::RenderView::createOffscreen(480, 320);
        ASSERT_NE(view, nullptr) << qe::RenderView::getLastError();
        view->setDesignResolutionSize(kViewWidth, kViewHeight, qe::ResolutionPolicy::FIXED_HEIGHT);
        director->setRenderView(view);
        director->setContentScaleFactor(kScale);
        qe::FileUtils* files = qe::FileUtils::getInstance();
        files->setResourceRoot(QB_ASSETS_DIR);
        files->setSearchPaths({"Resources", "particles", "datas", "fonts", "images", "scenes", "objects", "sounds",
                               "gamedatas", "tmx"});
        // Cases run in parallel: each has its own save folder.
        const std::string data = std::string(QB_TEST_OUTPUT) + "/boosts-data/" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        files->setWritablePath(data);
        FilePasswordManager::installReadHook();
        TiledLayer::setSoundEffectPlayer(nullptr);
        SplashScene* splash = SplashScene::create(nullptr);
        splash->doCustomPreloader();
        splash->cacheSpriteFrames();
        UserData::reloadForTesting();
        GameRandom::setSeed(1);
        LevelData::getInstance()->reset(1, 1);
        GameLayer::setMapFileOverride("");
    }

    void TearDown() override {
        GameLayer::setMapFileOverride("");
        qe::Director::getInstance()->end();
        qe::setLogSink(nullptr);
    }

    // A running scene holding the game layer of a fixture level; its hero in `hero`.
    GameLayer* playLevel(const std::string& name) {
        LevelData::getInstance()->reset(1, 1);
        GameLayer::setMapFileOverride(kLevels + name);
        qe::Scene* scene = qe::Scene::create();
        GameLayer* layer = GameLayer::create();
        if (!layer) return nullptr;
        scene->addChild(layer);
        qe::Director::getInstance()->runWithScene(scene);
        hero = layer->getPlayer();
        return layer;
    }

    // Runs `frames` frames of 1/60 s through the director.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) qe::Director::getInstance()->mainLoop(kStep);
    }

    // Runs only the hero's components, `steps` level steps.
    void tickBoosts(int steps = 1) {
        for (int i = 0; i < steps; ++i) hero->updateComponents(kStep);
    }

    // Puts the hero's sprite centre at (x, y) level points.
    void placeHero(float x, float y) {
        hero->position = qe::Vec2(x - hero->size.width * 0.5f, y - hero->size.height * 0.5f);
        hero->syncPosition();
    }

    template <typename T>
    T* boost() const {
        return dynamic_cast<T*>(hero->getComponent(T::COMPONENT_NAME));
    }

    // A recording item linked to the item tile of `cell` (column, row), as
    // the game layer links placed items, and added to the layer.
    RecordingItem* linkRecorder(GameLayer* layer, int col, int row) {
        TiledLayer* items = layer->getTiledMap()->getItemsLayer();
        qe::Sprite* tile = items->getTileAt(qe::Vec2(float(col), float(row)));
        EXPECT_NE(tile, nullptr) << col << "," << row;
        if (!tile) return nullptr;
        auto* link = dynamic_cast<RemoveSubjectComp*>(tile->getComponent(RemoveSubjectComp::COMPONENT_NAME));
        if (!link) {
            link = RemoveSubjectComp::create();
            tile->addComponent(link);
            tile->unscheduleUpdate();
        }
        RecordingItem* item = RecordingItem::create();
        link->addLinkedNode(item);
        layer->addChild(item, GameLayer::Z_ITEM);
        return item;
    }

    static bool cellEmpty(GameLayer* layer, int col, int row) {
        return layer->getTiledMap()->getItemsLayer()->getTileGIDAt(qe::Vec2(float(col), float(row))) == 0;
    }

    qe::RenderView* view = nullptr;
    Player* hero = nullptr;
};

} // namespace boosttest
