#pragma once
// The ground the actor tests stand on: content scale 2 (54-pixel tiles of
// 27 points), the actor fixtures as resource root, plain pictures under
// every sprite-frame name the hero and the props look up, sound off, a
// fresh level state, and helpers to build tile layers and step the hero
// the way the game layer does, in fixed 1/60 s steps.

#include "actors/Enemy.h"
#include "actors/MovingItemSprite.h"
#include "actors/Platform.h"
#include "actors/Player.h"
#include "actors/StaticEnemy.h"
#include "engine/2d/Director.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/tmx/TMXMapInfo.h"
#include "level/LevelData.h"
#include "map/TiledLayer.h"
#include "map/TiledMap.h"
#include "tests/support/CaseName.h"
#include "tests/support/EngineFixture.h"
#include "toolkit/SoundManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace qbtest {

constexpr float kScale = 2.f;
constexpr float kTile = 27.f;  // points
constexpr float kStep = 1.f / 60.f;

// The hero's geometry as the game layer builds him (points at scale 2).
constexpr float kHeroW = 80.f / kScale, kHeroH = 140.f / kScale;
constexpr float kInsetL = 17.f / kScale, kInsetR = 17.f / kScale, kInsetT = 40.f / kScale, kInsetB = 16.f / kScale;

// Rows of tile ids, top row first.
using Grid = std::vector<std::vector<int>>;

// A layer named `name` of these ids, built the way the map builds its
// layers; the tile-set picture is tiles.png of `folder`.
inline qe::RefPtr<TiledLayer> gridLayer(const Grid& rows, const std::string& name, const std::string& folder) {
    std::ostringstream out;
    size_t cols = rows.front().size();
    out << "<map orientation=\"orthogonal\" width=\"" << cols << "\" height=\"" << rows.size()
        << "\" tilewidth=\"54\" tileheight=\"54\">"
        << "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"54\" tileheight=\"54\" tilecount=\"128\" "
           "columns=\"16\"><image source=\"tiles.png\" width=\"864\" height=\"432\"/></tileset>"
        << "<layer name=\"" << name << "\" width=\"" << cols << "\" height=\"" << rows.size()
        << "\"><data encoding=\"csv\">";
    bool first = true;
    for (const auto& row : rows)
        for (int id : row) {
            out << (first ? "" : ",") << id;
            first = false;
        }
    out << "</data></layer></map>";
    qe::RefPtr<qe::TMXMapInfo> info = qe::TMXMapInfo::createWithXML(out.str(), folder);
    EXPECT_TRUE(info);
    if (!info) return nullptr;
    return TiledLayer::create(info->getTilesets().at(0), info->getLayers().at(0), info.get());
}

// The hero with the game's geometry on a map of `rows` x `cols` tiles, the
// level edges at the map's edges.
inline qe::RefPtr<Player> makeHero(float x, float y, int rows, int cols) {
    qe::RefPtr<Player> hero =
        Player::create(x, y, kHeroW, kHeroH, kInsetL, kInsetR, kInsetT, kInsetB, qe::Size(kTile, kTile), rows, cols);
    EXPECT_TRUE(hero);
    if (hero) {
        hero->levelRight = float(cols) * kTile;
        hero->levelTop = float(rows) * kTile;
    }
    return hero;
}

class ActorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        qe::Director::getInstance()->setContentScaleFactor(kScale);
        qe::FileUtils::getInstance()->setResourceRoot(QB_TEST_FIXTURES);
        qe::FileUtils::getInstance()->setSearchPaths({});
        SoundManager::getInstance()->setSoundEnable(false);
        TiledLayer::setSoundEffectPlayer([this](const std::string& file) { sounds.push_back(file); });
        addFrames();
        LevelData* level = LevelData::getInstance();
        level->lives = 3;
        level->coins = 0;
        level->totalCoins = 10;
        level->bullets = 5;
        level->timeRemaining = 100;
        level->checkpoint.clear();
    }
    void TearDown() override {
        TiledLayer::setSoundEffectPlayer(nullptr);
        SoundManager::getInstance()->setSoundEnable(true);
        qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qe::FileUtils::getInstance()->setResourceRoot("");
        qe::TextureCache::getInstance()->removeAllTextures();
        qe::Director::getInstance()->setContentScaleFactor(1.f);
        EngineTest::TearDown();
    }

    // A plain picture of `w` x `h` pixels under `name`.
    void addFrame(const std::string& name, int w, int h) {
        if (!_texture) {
            _texture = new qe::Texture2D();
            EXPECT_TRUE(_texture->initWithData(std::vector<uint8_t>(size_t(256 * 256 * 4), 255), 256, 256));
            _textureRef = _texture;
            _texture->release();
        }
        qe::SpriteFrameCache::getInstance()->addSpriteFrame(
            qe::SpriteFrame::createWithTexture(_texture, qe::Rect(0, 0, float(w), float(h))), name);
    }

    void addFrames() {
        for (int i = 1; i <= 3; ++i) addFrame("images/player/stand_" + std::to_string(i) + ".png", 80, 140);
        for (int i = 1; i <= 6; ++i) addFrame("images/player/run_" + std::to_string(i) + ".png", 80, 140);
        addFrame("images/player/jump.png", 80, 140);
        for (int i = 1; i <= 3; ++i) addFrame("images/enemies/spring_" + std::to_string(i) + ".png", 54, 60);
        for (int i = 1; i <= 2; ++i) addFrame("images/enemies/save_" + std::to_string(i) + ".png", 54, 108);
        addFrame("images/enemies/flag.png", 54, 108);
        for (int i = 2; i <= 3; ++i) addFrame("images/enemies/flag_" + std::to_string(i) + ".png", 54, 108);
        addFrame("images/enemies/info.png", 54, 54);
    }

    // A layer named `name` of these ids, the picture of the actor fixtures.
    static qe::RefPtr<TiledLayer> gridLayer(const Grid& rows, const std::string& name = "ground") {
        return qbtest::gridLayer(rows, name, "actors/");
    }

    static qe::RefPtr<Player> makeHero(float x, float y, int rows, int cols) {
        return qbtest::makeHero(x, y, rows, cols);
    }

    // One level step of the hero, with the actor lists the test filled.
    void stepHero(Player* hero, TiledLayer* ground, TiledLayer* items = nullptr,
                  std::vector<TiledLayer*> masks = {}) {
        hero->update(kStep, ground, items, masks, enemies, staticEnemies, platforms, movingItems, gravity);
    }

    // Steps until the hero stands (landed, not moving vertically); false after `limit` steps.
    bool settle(Player* hero, TiledLayer* ground, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            stepHero(hero, ground);
            if (hero->grounded && hero->velocity.y == 0.f && !hero->isAirborne()) return true;
        }
        return false;
    }

    // The x that centres the hero's collision box over column `col`.
    static float heroXOverColumn(int col) {
        float boxW = kHeroW - kInsetL - kInsetR;
        return float(col) * kTile + (kTile - boxW) / 2 - kInsetL;
    }
    // The y at which the hero's collision box bottom is on the top of row `row` of `rows`.
    static float heroYOnRow(int row, int rows) { return float(rows - row) * kTile - kInsetB; }

    std::vector<std::string> sounds;
    qe::Vector<Enemy*> enemies;
    qe::Vector<StaticEnemy*> staticEnemies;
    qe::Vector<Platform*> platforms;
    qe::Vector<MovingItemSprite*> movingItems;
    qe::Vec2 gravity{0.f, -80.f / kScale};

private:
    qe::Texture2D* _texture = nullptr;
    qe::RefPtr<qe::Texture2D> _textureRef;
};

} // namespace qbtest
