// The projectile pool of the game layer, played headless on a small level
// with a brick in the hero's way: building the pool, firing, reuse and
// growth, the pause event, and shots that clear the way and kill an enemy.

#include "tests/play/PlayTestSupport.h"

#include "actors/Bullet.h"
#include "app/GameConstants.h"
#include "data/UserData.h"
#include "engine/event/EventDispatcher.h"
#include "level/PauseStatusEvent.h"
#include "map/TiledMap.h"
#include "tests/bullets/BulletTargets.h"

#include <string>

using namespace playtest;
using bullettest::TargetEnemy;

namespace {

const std::string kBulletLevels = std::string(QB_TEST_FIXTURES) + "/bullets/";
constexpr int kMapRows = 12, kMapCols = 40;
const qe::Vec2 kBrickCell(8, 9);
constexpr int kHeroZ = 13;

// The game layer with a way to put a test enemy on the level.
class BulletLayer : public GameLayer {
public:
    static BulletLayer* create() {
        auto* layer = new BulletLayer();
        return qe::createWith(layer, layer->init());
    }
    void addEnemy(Enemy* enemy) {
        addChild(enemy, Z_ACTOR);
        enemies.pushBack(enemy);
    }
};

class BulletPlayTest : public PlayTest {
protected:
    std::string levelFolder() const override { return kBulletLevels; }

    // The brick level in a running scene, played until the hero stands at the start.
    BulletLayer* playBrickLevel() {
        BulletLayer* layer = playLevel<BulletLayer>("brick.tmx");
        if (!layer) return nullptr;
        EXPECT_TRUE(startPlay(layer));
        Player* hero = layer->getPlayer();
        EXPECT_NE(hero, nullptr);
        if (!hero) return nullptr;
        EXPECT_TRUE(stepUntil([hero] { return hero->grounded && hero->velocity.y == 0.f; }));
        return layer;
    }

    static uint32_t brickGid(GameLayer* layer) {
        return layer->getTiledMap()->getGroundLayer()->getTileGIDAt(kBrickCell);
    }
};

TEST_F(BulletPlayTest, ThePoolIsBuiltFromTheAmmunitionHiddenAboveTheHero) {
    BulletLayer* layer = playBrickLevel();
    ASSERT_NE(layer, nullptr);
    // trunc(3 x 1.5) for a fresh install's three bullets.
    ASSERT_EQ(UserData::getInstance()->playerBulletForCurrentLevel(), 3u);
    ASSERT_EQ(layer->getBullets().size(), 4u);
    for (Bullet* bullet : layer->getBullets()) {
        EXPECT_FALSE(bullet->inFlight);
        EXPECT_FALSE(bullet->isVisible());
        EXPECT_EQ(bullet->getParent(), layer);
        EXPECT_EQ(bullet->getLocalZOrder(), kHeroZ + 1);
        EXPECT_EQ(bullet->mapRows, kMapRows);
        EXPECT_EQ(bullet->mapCols, kMapCols);
    }
}

TEST_F(BulletPlayTest, FiringTakesTheFirstBulletNeitherFlyingNorTumbling) {
    BulletLayer* layer = playBrickLevel();
    ASSERT_NE(layer, nullptr);
    const std::vector<Bullet*>& pool = layer->getBullets();
    Bullet* first = pool.at(0);
    layer->onButtonFireTouched();
    ASSERT_TRUE(first->inFlight);
    // It hits the brick and tumbles, still shown: the next shot takes the second.
    ASSERT_TRUE(stepUntil([&] { return !first->inFlight; }));
    ASSERT_TRUE(first->isVisible());
    layer->onButtonFireTouched();
    EXPECT_TRUE(pool.at(1)->inFlight);
    // Back in the pool, hidden: the first is the one fired again.
    ASSERT_TRUE(stepUntil([&] { return !first->isVisible(); }));
    layer->onButtonFireTouched();
    EXPECT_TRUE(first->inFlight);
    EXPECT_EQ(pool.size(), 4u);
    EXPECT_EQ(LevelData::getInstance()->bullets, 0);
}

TEST_F(BulletPlayTest, ThePoolGrowsByOneWhenEveryBulletIsBusy) {
    BulletLayer* layer = playBrickLevel();
    ASSERT_NE(layer, nullptr);
    LevelData* level = LevelData::getInstance();
    level->bullets = 9;
    for (int i = 0; i < 4; ++i) layer->onButtonFireTouched();
    ASSERT_EQ(layer->getBullets().size(), 4u);
    layer->onButtonFireTouched();
    ASSERT_EQ(layer->getBullets().size(), 5u);
    Bullet* added = layer->getBullets().back();
    EXPECT_TRUE(added->inFlight);
    EXPECT_TRUE(added->isVisible());
    EXPECT_EQ(added->getParent(), layer);
    EXPECT_EQ(added->getLocalZOrder(), kHeroZ + 1);
    EXPECT_EQ(level->bullets, 4);
}

TEST_F(BulletPlayTest, FiringWithNoBulletLeftLaunchesNothing) {
    BulletLayer* layer = playBrickLevel();
    ASSERT_NE(layer, nullptr);
    LevelData::getInstance()->bullets = 0;
    layer->onButtonFireTouched();
    EXPECT_EQ(layer->getBullets().size(), 4u);
    for (Bullet* bullet : layer->getBullets()) {
        EXPECT_FALSE(bullet->inFlight);
        EXPECT_FALSE(bullet->isVisible());
    }
    step(30);
    EXPECT_EQ(brickGid(layer), 10u);
}

TEST_F(BulletPlayTest, ThePauseEventHoldsABulletInFlight) {
    BulletLayer* layer = playBrickLevel();
    ASSERT_NE(layer, nullptr);
    layer->onButtonFireTouched();
    Bullet* bullet = layer->getBullets().at(0);
    qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
    dispatchPauseStatus(events, true);
    EXPECT_TRUE(bullet->paused);
    const qe::Vec2 heldAt = bullet->position;
    step(30);
    EXPECT_EQ(bullet->position, heldAt);
    EXPECT_TRUE(bullet->inFlight);
    dispatchPauseStatus(events, false);
    EXPECT_FALSE(bullet->paused);
    step(1);
    EXPECT_GT(bullet->position.x, heldAt.x);
}

// Walking right, the hero stops at the brick; a shot smashes it and he
// walks on. A second shot kills the enemy further on.
TEST_F(BulletPlayTest, AShotClearsTheBrickInTheHerosWayAndKillsTheEnemyBeyond) {
    BulletLayer* layer = playBrickLevel();
    ASSERT_NE(layer, nullptr);
    Player* hero = layer->getPlayer();
    ASSERT_NE(hero, nullptr);
    const int lives = hero->lives;
    const float brickLeft = kBrickCell.x * kTile;
    qe::RefPtr<TargetEnemy> enemy = TargetEnemy::at(16 * kTile, 2 * kTile, kTile, kMapRows, kMapCols);
    layer->addEnemy(enemy.get());

    layer->onButtonRightEvent(true);
    step(90);
    ASSERT_EQ(brickGid(layer), 10u);
    EXPECT_NEAR(hero->getPlatformCollisionBound().getMaxX(), brickLeft, 0.5f);

    layer->onButtonFireTouched();
    ASSERT_TRUE(stepUntil([&] { return brickGid(layer) == 0u; }, 10));
    EXPECT_FALSE(enemy->dead);
    ASSERT_TRUE(stepUntil([&] { return hero->getPlatformCollisionBound().getMinX() > brickLeft + kTile; }, 60));
    layer->onButtonRightEvent(false);

    layer->onButtonFireTouched();
    ASSERT_TRUE(stepUntil([&] { return enemy->dead; }, 60));
    EXPECT_TRUE(enemy->killedByBullet);
    step(1);
    EXPECT_TRUE(layer->getEnemies().empty());
    EXPECT_EQ(hero->lives, lives);
    EXPECT_EQ(LevelData::getInstance()->bullets, 1);
    // Both shots are back in the pool.
    EXPECT_TRUE(stepUntil([&] {
        for (Bullet* bullet : layer->getBullets())
            if (bullet->isVisible()) return false;
        return true;
    }));
}

} // namespace
