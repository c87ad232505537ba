// The projectile on its own: launch, flight against tiles and masks, hits on
// enemies and hazards, the tumble back to the pool, and the pause event.

#include "actors/Bullet.h"
#include "app/GameConstants.h"
#include "engine/event/EventDispatcher.h"
#include "tests/actors/ActorFixture.h"
#include "tests/bullets/BulletTargets.h"
#include "tests/play/PauseCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qbtest;
using bullettest::TargetEnemy;
using bullettest::TargetHazard;

namespace {

// A 36-pixel picture: an 18-point box whose collision box is inset by
// 2.5 left, 3 right, 3.5 top and 2.5 bottom (12.5 x 12 points).
constexpr float kBulletSide = 18.f;
constexpr float kInsetLeft = 2.5f, kInsetBottom = 2.5f, kBoxWidth = 12.5f;
constexpr float kSpeed = 9.f;  // points per frame
constexpr int kRows = 5, kCols = 10;
const char* const kBreakSound = "sounds/sound_break_brick.mp3";

// An empty map of kRows x kCols, optionally with cells set.
Grid emptyGrid() { return Grid(kRows, std::vector<int>(kCols, 0)); }

class BulletTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        addFrame(Bullet::FRAME, 36, 36);
    }

    qe::RefPtr<Bullet> makeBullet() {
        qe::RefPtr<Bullet> bullet = Bullet::create(float(kCols), float(kRows), kTile, kTile);
        EXPECT_TRUE(bullet);
        return bullet;
    }

    // In flight to the right with its collision box's bottom-left at (x, y).
    qe::RefPtr<Bullet> flyingRightFrom(float x, float y) {
        qe::RefPtr<Bullet> bullet = makeBullet();
        if (!bullet) return nullptr;
        bullet->reuse(nullptr);
        bullet->position = qe::Vec2(x - kInsetLeft, y - kInsetBottom);
        bullet->velocity.x = kSpeed;
        return bullet;
    }

    // Steps until the bullet stops; the number of steps, or -1 after `limit`.
    int flyUntilStopped(Bullet* bullet, TiledLayer* ground, int limit = 60) {
        for (int i = 1; i <= limit; ++i) {
            bullet->update(kStep, ground, {}, enemies, staticEnemies);
            if (!bullet->inFlight) return i;
        }
        return -1;
    }

    int breakSounds() const { return int(std::count(sounds.begin(), sounds.end(), kBreakSound)); }
};

// --- Launch ----------------------------------------------------------------------------

TEST_F(BulletTest, ALaunchStartsAtTheSideTheHeroFacesAndSpinsThatWay) {
    struct Case {
        const char* name;
        bool facingLeft;
        float direction;
    };
    qe::Scene* scene = runScene();
    for (const Case& c : {Case{"facing right", false, 1.f}, Case{"facing left", true, -1.f}}) {
        SCOPED_TRACE(c.name);
        qe::RefPtr<Player> hero = makeHero(100, 54, kRows, kCols);
        hero->setFlippedX(c.facingLeft);
        qe::RefPtr<Bullet> bullet = makeBullet();
        scene->addChild(bullet.get());
        // A bullet back from the pool: faded, turned and hidden.
        bullet->setOpacity(0);
        bullet->setRotation(33);
        bullet->setVisible(false);
        bullet->reuse(hero.get());

        const qe::Rect box = hero->getPlatformCollisionBound();
        EXPECT_TRUE(bullet->inFlight);
        EXPECT_TRUE(bullet->isVisible());
        EXPECT_EQ(bullet->getOpacity(), 255);
        EXPECT_FLOAT_EQ(bullet->position.x, c.facingLeft ? box.getMinX() : box.getMaxX());
        EXPECT_FLOAT_EQ(bullet->position.y, box.getMidY() - 2.5f);
        EXPECT_FLOAT_EQ(bullet->velocity.x, c.direction * kSpeed);
        EXPECT_EQ(bullet->velocity.y, 0.f);
        EXPECT_EQ(bullet->getPosition(), bullet->position + qe::Vec2(kBulletSide / 2, kBulletSide / 2));
        EXPECT_EQ(bullet->getRotation(), 0.f);
        step(15);  // a quarter second: half of a half turn
        EXPECT_NEAR(bullet->getRotation(), c.direction * 90.f, 1.f);
        bullet->removeFromParent();
    }
}

// --- Tiles -----------------------------------------------------------------------------

TEST_F(BulletTest, OnlyBreakableBlocksAreSmashedButAnyTileStopsTheBullet) {
    struct Case {
        const char* name;
        int gid;
        bool smashed;
    };
    const Case cases[] = {
        {"brick 10", 10, true},           {"block 17", 17, true},
        {"block 20", 20, true},           {"plain block 9", 9, false},
        {"16, just below the range", 16, false}, {"21, just above the range", 21, false},
        {"jump-through ledge 96", 96, false},    {"slope 2", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        Grid grid = emptyGrid();
        grid[2][5] = c.gid;  // x 135 to 162, y 54 to 81
        qe::RefPtr<TiledLayer> ground = gridLayer(grid);
        qe::RefPtr<Bullet> bullet = flyingRightFrom(0, 60);
        // The box's right edge passes x 135 in the 14th step (9 points a step, 12.5 wide).
        EXPECT_EQ(flyUntilStopped(bullet.get(), ground.get()), 14);
        EXPECT_EQ(ground->getTileGIDAt(qe::Vec2(5, 2)), c.smashed ? 0u : uint32_t(c.gid));
        EXPECT_EQ(breakSounds(), c.smashed ? 1 : 0);
        EXPECT_TRUE(bullet->isVisible());  // tumbling, not yet back in the pool
    }
}

TEST_F(BulletTest, OnlyTheFirstCellUnderTheBoxIsHitTopRowFirst) {
    Grid grid = emptyGrid();
    grid[1][5] = 10;  // y 81 to 108
    grid[2][5] = 17;  // y 54 to 81
    qe::RefPtr<TiledLayer> ground = gridLayer(grid);
    qe::RefPtr<Bullet> bullet = flyingRightFrom(0, 75);  // box y 75 to 87: both rows
    EXPECT_EQ(flyUntilStopped(bullet.get(), ground.get()), 14);
    EXPECT_EQ(ground->getTileGIDAt(qe::Vec2(5, 1)), 0u);
    EXPECT_EQ(ground->getTileGIDAt(qe::Vec2(5, 2)), 17u);
    EXPECT_EQ(breakSounds(), 1);
}

TEST_F(BulletTest, AMaskIsHiddenExactlyWhileTheBulletIsBehindIt) {
    Grid maskGrid = emptyGrid();
    maskGrid[2][5] = 1;
    qe::RefPtr<TiledLayer> mask = gridLayer(maskGrid, "mask");
    qe::RefPtr<TiledLayer> ground = gridLayer(emptyGrid());
    qe::RefPtr<Bullet> bullet = flyingRightFrom(0, 60);
    std::vector<int> hiddenSteps;
    for (int i = 1; i <= 20; ++i) {
        bullet->update(kStep, ground.get(), {mask.get()}, enemies, staticEnemies);
        if (!mask->isVisible()) hiddenSteps.push_back(i);
    }
    // Box x from 9i + 2.5 to 9i + 15 overlaps column 5 (135 to 162) in steps 14 to 17.
    EXPECT_EQ(hiddenSteps, (std::vector<int>{14, 15, 16, 17}));
    EXPECT_TRUE(bullet->inFlight);
}

// --- Enemies and hazards ---------------------------------------------------------------

TEST_F(BulletTest, HitsTheFirstLiveEnemyThenAHazardOnlyIfStillFlying) {
    struct Target {
        float x;
        bool deadBefore = false;
        bool bulletProof = false;
        bool deadAfter = false;
    };
    struct Case {
        const char* name;
        bool wall;
        std::vector<Target> walkers, hazards;
        bool flyingAfter;
    };
    // After the one step the bullet box is x 128.5 to 141, y 60 to 72: over
    // column 4 and the wall column 5. A target at x 130 overlaps it, one at 200 does not.
    const Case cases[] = {
        {"wall and enemy in the same step: both", true, {{130, false, false, true}}, {}, false},
        {"wall and hazard: the wall stopped it first", true, {}, {{130, false, false, false}}, false},
        {"enemy before hazard: only the enemy", false, {{130, false, false, true}}, {{130, false, false, false}}, false},
        {"two enemies: only the first in the list", false, {{130, false, false, true}, {130}}, {}, false},
        {"a dead enemy is passed over", false, {{130, true, false, true}, {130, false, false, true}}, {}, false},
        {"an enemy out of reach", false, {{200}}, {}, true},
        {"a hazard", false, {}, {{130, false, false, true}}, false},
        {"a bullet-proof hazard lets it through", false, {}, {{130, false, true, false}}, true},
        {"bullet-proof first, then a hazard", false, {}, {{130, false, true, false}, {130, false, false, true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid = emptyGrid();
        if (c.wall) grid[2][5] = 9;
        qe::RefPtr<TiledLayer> ground = gridLayer(grid);
        std::vector<qe::RefPtr<TargetEnemy>> walkers;
        std::vector<qe::RefPtr<TargetHazard>> hazards;
        enemies.clear();
        staticEnemies.clear();
        for (const Target& t : c.walkers) {
            walkers.push_back(TargetEnemy::at(t.x, 54, kTile, kRows, kCols));
            walkers.back()->dead = t.deadBefore;
            enemies.pushBack(walkers.back().get());
        }
        for (const Target& t : c.hazards) {
            hazards.push_back(TargetHazard::at(t.x, 54, kTile, t.bulletProof));
            staticEnemies.pushBack(hazards.back().get());
        }
        qe::RefPtr<Bullet> bullet = flyingRightFrom(119.5f, 60);
        bullet->update(kStep, ground.get(), {}, enemies, staticEnemies);

        EXPECT_EQ(bullet->inFlight, c.flyingAfter);
        EXPECT_EQ(ground->getTileGIDAt(qe::Vec2(5, 2)), c.wall ? 9u : 0u);
        for (size_t i = 0; i < walkers.size(); ++i) {
            EXPECT_EQ(walkers[i]->dead, c.walkers[i].deadAfter) << "enemy " << i;
            EXPECT_EQ(walkers[i]->killedByBullet, c.walkers[i].deadAfter && !c.walkers[i].deadBefore) << "enemy " << i;
        }
        for (size_t i = 0; i < hazards.size(); ++i) {
            EXPECT_EQ(hazards[i]->dead, c.hazards[i].deadAfter) << "hazard " << i;
            EXPECT_EQ(hazards[i]->killedByBullet, c.hazards[i].deadAfter) << "hazard " << i;
        }
    }
    enemies.clear();
    staticEnemies.clear();
}

// --- Tumble and pool -------------------------------------------------------------------

TEST_F(BulletTest, AfterAHitItTumblesToTheRightAndGoesBackToThePoolHidden) {
    qe::Scene* scene = runScene();
    qe::RefPtr<Player> hero = makeHero(100, 54, kRows, kCols);
    hero->setFlippedX(true);  // flying left: the tumble still goes right
    qe::RefPtr<Bullet> bullet = makeBullet();
    scene->addChild(bullet.get());
    bullet->reuse(hero.get());
    const qe::Vec2 hitAt = bullet->getPosition();
    bullet->showBulletAni();
    EXPECT_FALSE(bullet->inFlight);
    step(15);
    EXPECT_TRUE(bullet->isVisible());
    EXPECT_EQ(bullet->velocity.x, -kSpeed);
    step(20);
    EXPECT_FALSE(bullet->isVisible());
    EXPECT_FALSE(bullet->inFlight);
    EXPECT_EQ(bullet->getNumberOfRunningActions(), 0u);
    // Jumped by (70, -100) design points.
    EXPECT_NEAR(bullet->getPositionX(), hitAt.x + 35.f, 0.01f);
    EXPECT_NEAR(bullet->getPositionY(), hitAt.y - 50.f, 0.01f);
    // A step of an idle bullet moves nothing.
    const qe::Vec2 idleAt = bullet->position;
    bullet->update(kStep, nullptr, {}, enemies, staticEnemies);
    EXPECT_EQ(bullet->position, idleAt);
}

// --- Pause -----------------------------------------------------------------------------

TEST_F(BulletTest, ThePauseEventStopsTheFlightUntilItSaysOtherwise) {
    qe::Scene* scene = runScene();
    qe::RefPtr<Bullet> bullet = flyingRightFrom(0, 60);
    scene->addChild(bullet.get());
    qe::RefPtr<TiledLayer> ground = gridLayer(emptyGrid());
    qe::EventDispatcher* events = qe::Director::getInstance()->getEventDispatcher();
    for (playtest::PauseCase c : playtest::pauseCases()) {
        SCOPED_TRACE(c.what);
        events->dispatchCustomEvent(Bullet::EVENT_GAME_PAUSE_STATUS, c.sendPayload ? &c.payload : nullptr);
        const float before = bullet->position.x;
        bullet->update(kStep, ground.get(), {}, enemies, staticEnemies);
        EXPECT_EQ(bullet->position.x, c.pausedAfter ? before : before + kSpeed);
        EXPECT_TRUE(bullet->inFlight);
    }
}

} // namespace
