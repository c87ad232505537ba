/*
 * Drives a real hero through small tile maps and checks his running, jumping, collisions, items,
 * enemies and platforms. A test places him, fills the fixture's actor lists, sends button events
 * and then calls stepHero, which is one update of 1/60 s; the results are read from his public
 * fields and from LevelData. LevelData is shared by the whole program and is reset before each
 * test, so lives start at 3 and coins at 0. Ground tests let him settle first, because a first
 * jump needs him standing. Tests without a ground layer isolate one rule from tile contacts.
 */
#include "actors/CollisionFlags.h"
#include "map/Tile.h"
#include "tests/actors/ActorFixture.h"

#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>
#include <string>

using namespace qbtest;

namespace {

// Cases print as their names in failure messages.
using qbtest::operator<<;

// A 6 x 10 map whose bottom row is floor.
Grid floorGrid() {
    Grid g(6, std::vector<int>(10, 0));
    // Rows count from the top, so index 5 is the bottom one. Its top edge is one tile, 27 points,
    // above the map's lower edge.
    g[5].assign(10, 8);
    return g;
}

class PlayerTest : public ActorTest {
protected:
    // The hero standing on the floor of floorGrid() over column `col`.
    qe::RefPtr<Player> standingHero(TiledLayer* ground, int col = 2) {
        qe::RefPtr<Player> hero = makeHero(heroXOverColumn(col), heroYOnRow(5, 6), 6, 10);
        // He is placed exactly at floor height, but settle still takes at least one step, so that
        // his contact fields come from a real collision and not from the constructor.
        EXPECT_TRUE(settle(hero.get(), ground));
        return hero;
    }
};

TEST_F(PlayerTest, FrictionBringsHimToRestInTwoSteps) {
    qe::RefPtr<TiledLayer> ground = gridLayer(floorGrid());
    qe::RefPtr<Player> hero = standingHero(ground.get());
    // One and a half times what a step takes off. The first step leaves half, the second has to
    // stop at 0 instead of swinging to minus half.
    hero->velocity.x = 1.5f * hero->friction;  // 0.75 per frame at scale 1
    stepHero(hero.get(), ground.get());
    EXPECT_FLOAT_EQ(hero->velocity.x, 0.5f * hero->friction);
    stepHero(hero.get(), ground.get());
    EXPECT_EQ(hero->velocity.x, 0.f);
    EXPECT_EQ(hero->moveState, MOVE_IDLE);
}

TEST_F(PlayerTest, RunsUpToTheSpeedLimitAndFacesTheInput) {
    qe::RefPtr<TiledLayer> ground = gridLayer(floorGrid());
    qe::RefPtr<Player> hero = standingHero(ground.get());
    hero->onButtonRightEvent(true);
    for (int i = 0; i < 30; ++i) stepHero(hero.get(), ground.get());
    EXPECT_FLOAT_EQ(hero->velocity.x, hero->maxRunSpeed);
    EXPECT_EQ(hero->moveState, MOVE_RIGHT);
    EXPECT_EQ(hero->animation, ANIMATION_RUN);
    // The right button is still down; the later press wins.
    hero->onButtonLeftEvent(true);
    stepHero(hero.get(), ground.get());
    EXPECT_FLOAT_EQ(hero->velocity.x, hero->maxRunSpeed - hero->turnAccel);  // turning brakes harder
    // He faces left although he is still moving right: facing follows the input, not the velocity.
    EXPECT_EQ(hero->facing, -1);
    EXPECT_TRUE(hero->isFlippedX());
}

// A second jump is granted when the first was held for 5 to 15 steps, or when there was no first
// one. The cases sit on both sides of each limit: 4 and 5, 15 and 16.
struct DoubleJumpCase {
    std::string name;
    int heldFrames;  // steps of the first jump before it is let go; -1: walked off a ledge
    bool allowed;
};

class DoubleJump : public PlayerTest, public ::testing::WithParamInterface<DoubleJumpCase> {};

TEST_P(DoubleJump, IsHonouredOnlyInItsWindow) {
    const DoubleJumpCase& c = GetParam();
    qe::RefPtr<TiledLayer> ground = gridLayer(floorGrid());
    qe::RefPtr<Player> hero = standingHero(ground.get());
    if (c.heldFrames < 0) {
        // Set by hand, with jumpCount still 0. The jump he then gets counts as the second, so
        // walking off a ledge does not give him two jumps in the air.
        hero->moveState = MOVE_FALL;  // off a ledge without jumping
    } else {
        hero->onButtonJumpTouched();
        ASSERT_EQ(hero->jumpCount, 1);
        ASSERT_EQ(hero->jumpHoldTime, Player::JUMP_HOLD_MILLIS);
        for (int i = 0; i < c.heldFrames; ++i) stepHero(hero.get(), ground.get());
        hero->onButtonJumpReleased();
        ASSERT_TRUE(hero->isAirborne());
        // Each step uses up 1000 of the hold time, and the rest is kept at release. It shows how
        // long the button was down: of 19000, 14000 are left after 5 steps and 4000 after 15.
        ASSERT_EQ(hero->jumpHoldTime, Player::JUMP_HOLD_MILLIS - 1000 * c.heldFrames);
    }
    hero->onButtonJumpTouched();
    // Compares two truths, so a refused jump passes with whatever count he had before.
    EXPECT_EQ(hero->jumpCount == 2, c.allowed);
    if (c.allowed) {
        EXPECT_EQ(hero->jumpHoldTime, Player::DOUBLE_JUMP_HOLD_MILLIS);
        // The second jump starts from zero vertical speed, so it gains nothing from the rise and
        // loses nothing to a fall.
        EXPECT_EQ(hero->velocity.y, 0.f);
        EXPECT_EQ(hero->jumpInput, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Window, DoubleJump,
                         ::testing::Values(DoubleJumpCase{"ReleasedTooEarly", 4, false},
                                           DoubleJumpCase{"ReleasedAtTheFifthFrame", 5, true},
                                           DoubleJumpCase{"ReleasedAtTheFifteenthFrame", 15, true},
                                           DoubleJumpCase{"ReleasedTooLate", 16, false},
                                           DoubleJumpCase{"HeldToTheEnd", 19, false},
                                           DoubleJumpCase{"WalkedOffALedge", -1, true}),
                         ByName());

TEST_F(PlayerTest, NoFirstJumpWhileEmbeddedOrAirborne) {
    qe::RefPtr<TiledLayer> ground = gridLayer(floorGrid());
    qe::RefPtr<Player> hero = standingHero(ground.get());
    // He is standing and could jump, so the refusal can come only from this flag.
    hero->embedded = true;
    hero->onButtonJumpTouched();
    EXPECT_EQ(hero->jumpHoldTime, 0);
    EXPECT_EQ(hero->jumpCount, 0);
    hero->embedded = false;
    hero->moveState = MOVE_JUMP;
    hero->jumpCount = 2;
    hero->onButtonJumpTouched();  // a third jump
    EXPECT_EQ(hero->jumpHoldTime, 0);
}

TEST_F(PlayerTest, AHeldJumpRisesForNineteenFramesThenLands) {
    qe::RefPtr<TiledLayer> ground = gridLayer(floorGrid());
    qe::RefPtr<Player> hero = standingHero(ground.get());
    float floorY = hero->position.y;
    hero->onButtonJumpTouched();
    // 19 steps at 1000 each use up the whole hold time. He counts as jumping up to and including
    // the last of them.
    for (int i = 0; i < 19; ++i) {
        stepHero(hero.get(), ground.get());
        EXPECT_EQ(hero->moveState, MOVE_JUMP) << "frame " << i + 1;
    }
    EXPECT_EQ(hero->jumpHoldTime, 0);
    EXPECT_GT(hero->position.y, floorY + 2 * kTile);
    // A higher limit than the usual 120 steps, since he has to come down from more than two tiles
    // up.
    EXPECT_TRUE(settle(hero.get(), ground.get(), 200));
    // Landing must clear the count, or his next press on the ground would not be a first jump.
    EXPECT_EQ(hero->jumpCount, 0);
    EXPECT_EQ(hero->jumpInput, 0);
}

struct StickCase {
    std::string name;
    int slopeKind;
    bool onOneWay, carried;
    int extraSlopeTerms;  // slope pulls left uncancelled in the first jump step
};

class JumpStick : public PlayerTest, public ::testing::WithParamInterface<StickCase> {};

// Sets the kind of ground by hand and steps without a tile layer, so no contact can change his
// speed. From -3 the jump adds jumpAccel and gravity adds -40 / 60, about -0.67. The pull that
// holds him to the ground must not show in the sum, except for the one term left on a full slope.
TEST_P(JumpStick, TheJumpCancelsTheGroundPull) {
    const StickCase& c = GetParam();
    qe::RefPtr<Player> hero = makeHero(100, 100, 20, 20);
    hero->onButtonJumpTouched();
    hero->slopeKind = c.slopeKind;
    hero->onOneWay = c.onOneWay;
    hero->carried = c.carried;
    hero->velocity.y = -3.f;
    stepHero(hero.get(), nullptr);
    // prevVelocity holds the velocity the step moved him by.
    float expected = -3.f + hero->jumpAccel + kStep * gravity.y + float(c.extraSlopeTerms) * hero->slopeStick;
    // Read from prevVelocity, because velocity may already have been changed for the next step.
    EXPECT_NEAR(hero->prevVelocity.y, expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, JumpStick,
                         ::testing::Values(StickCase{"FlatGround", 0, false, false, 0},
                                           StickCase{"HalfSlope", 1, false, false, 0},
                                           StickCase{"FullSlopeAddsTwoTerms", 2, false, false, 1},
                                           StickCase{"OneWayTile", 0, true, false, 0},
                                           StickCase{"Platform", 0, false, true, 0}),
                         ByName());

TEST_F(PlayerTest, WallCorrectionIsLimitedToFourPointsAStep) {
    // A wall of four blocks at column 4, rows 1..4; the hero in the air beside it.
    Grid g(6, std::vector<int>(8, 0));
    for (int row = 1; row <= 4; ++row) g[size_t(row)][4] = 31;
    qe::RefPtr<TiledLayer> ground = gridLayer(g);
    for (float depth : {3.f, 6.f}) {
        SCOPED_TRACE(depth);
        // Puts the right edge of his collision box, not of his picture, depth points inside the
        // wall that starts at column 4.
        float x = 4 * kTile + depth - (kHeroW - kInsetR);
        qe::RefPtr<Player> hero = makeHero(x, 50, 6, 8);
        hero->moveState = MOVE_FALL;  // no friction in the air
        hero->velocity.x = 0.5f;
        stepHero(hero.get(), ground.get());
        EXPECT_TRUE(hero->hitWall);
        EXPECT_EQ(hero->velocity.x, 0.f);
        // He moves 0.5 before the correction. From 3 he is 3.5 deep and is pushed fully out; from
        // 6 he is 6.5 deep, gets only 4 and stays 2.5 inside for the next step. The limit keeps
        // him from jumping sideways visibly.
        EXPECT_FLOAT_EQ(hero->position.x, x + 0.5f - std::min(depth + 0.5f, Player::MAX_WALL_CORRECTION));
    }
}

struct HeadCase {
    std::string name;
    int col;
    int gid;
    bool breaks;
};

class HeadHit : public PlayerTest, public ::testing::WithParamInterface<HeadCase> {};

TEST_P(HeadHit, SmashesOnlyBreakableBlocks) {
    const HeadCase& c = GetParam();
    // Loaded anew for each case, since smashing a block changes the layer.
    qe::RefPtr<TiledMap> map = TiledMap::create("actors/course.tmx");
    ASSERT_TRUE(map);
    TiledLayer* ground = map->getGroundLayer();
    qe::RefPtr<Player> hero = makeHero(heroXOverColumn(c.col), heroYOnRow(7, 8), 8, 16);
    ASSERT_TRUE(settle(hero.get(), ground));
    // Makes sure that the map still has the expected block above him, so that a changed map fails
    // here and not in the rules below.
    ASSERT_EQ(ground->getTileGIDAt(qe::Vec2(float(c.col), 3)), uint32_t(c.gid));
    hero->onButtonJumpTouched();
    bool hit = false;
    for (int i = 0; i < 30 && !hit; ++i) {
        stepHero(hero.get(), ground);
        // grounded together with MOVE_FALL marks the step in which his head met the block: there
        // was a vertical contact, but he is on his way down. 30 steps are more than the 19 a held
        // jump rises.
        hit = hero->grounded && hero->moveState == MOVE_FALL;
    }
    ASSERT_TRUE(hit);
    // The button was not released, so the hit itself has to end the jump; otherwise he would push
    // up against the block again.
    EXPECT_EQ(hero->jumpHoldTime, 0);
    EXPECT_EQ(hero->velocity.y, 0.f);
    // The block is in row 3 of 8, so four rows lie below it and its bottom edge is at four tiles.
    EXPECT_LE(hero->getPlatformCollisionBound().getMaxY(), 4 * kTile + 1e-3f);  // below the block
    EXPECT_EQ(ground->getTileGIDAt(qe::Vec2(float(c.col), 3)), c.breaks ? 0u : uint32_t(c.gid));
    EXPECT_EQ(sounds.size(), c.breaks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Blocks, HeadHit,
                         ::testing::Values(HeadCase{"Brick", 3, 10, true}, HeadCase{"PlainBlock", 4, 31, false}),
                         ByName());

TEST_F(PlayerTest, FallingBelowTenPointsUnderTheMapCostsALife) {
    qe::RefPtr<TiledMap> map = TiledMap::create("actors/course.tmx");
    ASSERT_TRUE(map);
    // Column 12 has to be open down to the map's lower edge, as he starts at floor height and must
    // fall from there.
    qe::RefPtr<Player> hero = makeHero(heroXOverColumn(12) + 1, heroYOnRow(7, 8), 8, 16);
    hero->shieldTime = 100000;  // a shield does not help
    float lastY = hero->position.y;
    for (int i = 0; i < 200 && !hero->dead; ++i) {
        lastY = hero->position.y;
        stepHero(hero.get(), map->getGroundLayer());
    }
    ASSERT_TRUE(hero->dead);
    // The height before the fatal step was still above the limit and the one after it is not, so
    // he died on the first step that crossed it.
    EXPECT_GT(lastY, Player::FALL_OUT_Y);
    EXPECT_LE(hero->position.y, Player::FALL_OUT_Y);
    // The level's count and his own copy must go down together.
    EXPECT_EQ(LevelData::getInstance()->lives, 2);
    EXPECT_EQ(hero->lives, 2);
}

TEST_F(PlayerTest, OnlyTheRightEdgeIsClampedWhenBothEdgesAreCrossed) {
    // His right edge is at 110 and his middle at 65, so both limits are crossed. The first step
    // corrects x alone, to 60; the second brings y to 15.
    qe::RefPtr<Player> hero = makeHero(70, 30, 20, 20);
    hero->levelRight = 100;
    hero->levelTop = 50;  // his middle (y + 35) is above it
    stepHero(hero.get(), nullptr);
    EXPECT_FLOAT_EQ(hero->position.x, 100 - kHeroW);
    EXPECT_GT(hero->position.y + kHeroH / 2, 50.f);
    stepHero(hero.get(), nullptr);
    EXPECT_FLOAT_EQ(hero->position.y, 50 - kHeroH / 2);
    hero->position.x = -3;
    stepHero(hero.get(), nullptr);
    EXPECT_EQ(hero->position.x, 0.f);
    // position is his lower left corner, while the sprite is placed by its centre.
    EXPECT_EQ(hero->getPosition(), qe::Vec2(kHeroW / 2, hero->position.y + kHeroH / 2));  // sprite follows
}

TEST_F(PlayerTest, PicksUpItemsAndHidesMasksHeIsBehind) {
    qe::RefPtr<TiledMap> map = TiledMap::create("actors/course.tmx");
    ASSERT_TRUE(map);
    TiledLayer* items = map->getItemsLayer();
    ASSERT_TRUE(items);
    ASSERT_EQ(map->getMaskLayers().size(), 1u);
    TiledLayer* mask = map->getMaskLayers().front();
    // The mask must start visible, or the first check below could not tell whether he hides it
    // only when he is behind it.
    mask->setVisible(true);
    qe::RefPtr<Player> hero = makeHero(heroXOverColumn(8), heroYOnRow(7, 8), 8, 16);
    hero->update(kStep, map->getGroundLayer(), items, map->getMaskLayers(), enemies, staticEnemies, platforms,
                 movingItems, gravity);
    EXPECT_EQ(LevelData::getInstance()->coins, 1);
    // The cell is emptied when the item is taken. This is what keeps the next step from counting
    // the same coin again.
    EXPECT_EQ(items->getTileGIDAt(qe::Vec2(8, 6)), 0u);
    EXPECT_TRUE(mask->isVisible());
    hero->position.x = heroXOverColumn(10);
    hero->update(kStep, map->getGroundLayer(), items, map->getMaskLayers(), enemies, staticEnemies, platforms,
                 movingItems, gravity);
    EXPECT_FALSE(mask->isVisible());
    // Away from the mask again, which must come back: its visibility is decided anew in each step.
    hero->position.x = heroXOverColumn(6);
    hero->update(kStep, map->getGroundLayer(), items, map->getMaskLayers(), enemies, staticEnemies, platforms,
                 movingItems, gravity);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(LevelData::getInstance()->coins, 1);
}

TEST_F(PlayerTest, ItemsCountInTheLevel) {
    qe::RefPtr<Player> hero = makeHero(100, 100, 20, 20);
    LevelData* level = LevelData::getInstance();
    hero->eatItem(ITEM_COIN);
    hero->eatItem(ITEM_EXTRA_TIME);
    // Neither the treasure nor the unknown id may count as a coin, so the total stays at 1.
    hero->eatItem(ITEM_TREASURE);
    hero->eatItem(42);  // not an item
    EXPECT_EQ(level->coins, 1);
    EXPECT_EQ(level->timeRemaining, 100 + 15);
}

// --- Other actors -------------------------------------------------------------------------

class TestEnemy : public Enemy {
public:
    TestEnemy(int type, float x, float y)
        : Enemy(type, x, y, 30, 30, 0, 0, 0, 0, qe::Size(kTile, kTile), 20, 20) {
        // Makes the enemy dangerous from the first step. While this time is above zero the hero
        // ignores it, as the harmless case further down shows.
        harmlessTime = 0;
    }
};

struct EnemyCase {
    std::string name;
    int type;
    bool fromAbove;
    float enemyVelocityX;
    float enemyOffsetX;  // enemy x relative to the hero's
    int invulnerable, shield;
    // Both may be false: a shield, for one, keeps him unhurt without killing the enemy.
    bool stomped, hurt;
};

class EnemyContact : public PlayerTest, public ::testing::WithParamInterface<EnemyCase> {};

TEST_P(EnemyContact, StompsOrHurtsByTheRules) {
    const EnemyCase& c = GetParam();
    qe::RefPtr<Player> hero = makeHero(100, 100, 20, 20);
    hero->velocity.y = -2;
    hero->invulnerableTime = c.invulnerable;
    hero->shieldTime = c.shield;
    // Above: the enemy's box bottom lies under the hero's; beside: above it.
    float enemyY = c.fromAbove ? 80.f : 110.f;
    // His box bottom is at 108. An enemy at y 80 reaches up to 110, so he overlaps its top by 2
    // points; one at 110 starts above his feet and counts as met from the side.
    auto* enemy = new TestEnemy(c.type, 100 + c.enemyOffsetX, enemyY);
    enemy->velocity.x = c.enemyVelocityX;
    enemies.pushBack(enemy);
    // The list holds its own reference, so the one from new is given back here and the pointer
    // stays valid for the checks.
    enemy->release();
    stepHero(hero.get(), nullptr);
    EXPECT_EQ(enemy->dead, c.stomped);
    EXPECT_EQ(LevelData::getInstance()->lives, c.hurt ? 2 : 3);
    if (c.stomped) {
        EXPECT_GT(hero->velocity.y, 0.f);  // bounced
    }
}

// Being invulnerable stops harm but not a stomp. The shell's middle is at 125, to the right of his
// at 120, so a speed of -1 brings it towards him and hurts, while at rest or moving away it does
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyContact,
    ::testing::Values(EnemyCase{"StompAWalker", ENEMY_WALKER, true, 0, 0, 0, 0, true, false},
                      EnemyCase{"StompWhileInvulnerable", ENEMY_WALKER, true, 0, 0, 50000, 0, true, false},
                      EnemyCase{"LandOnASpikyOne", ENEMY_SPIKY, true, 0, 0, 0, 0, false, true},
                      EnemyCase{"LandOnAHopperShielded", ENEMY_HOPPER, true, 0, 0, 0, 50000, false, false},
                      EnemyCase{"SideOfAWalker", ENEMY_WALKER, false, 0, 0, 0, 0, false, true},
                      EnemyCase{"SideWhileInvulnerable", ENEMY_WALKER, false, 0, 0, 50000, 0, false, false},
                      EnemyCase{"SideWhileShielded", ENEMY_CHASER, false, 0, 0, 0, 50000, false, false},
                      EnemyCase{"ShellAtRest", ENEMY_SHELL, false, 0, 10, 0, 0, false, false},
                      EnemyCase{"ShellComingAtHim", ENEMY_SHELL, false, -1, 10, 0, 0, false, true},
                      EnemyCase{"ShellMovingAway", ENEMY_SHELL, false, 1, 10, 0, 0, false, false}),
    ByName());

TEST_F(PlayerTest, HarmlessHiddenOrDeadEnemiesAreIgnored) {
    qe::RefPtr<Player> hero = makeHero(100, 100, 20, 20);
    for (int variant = 0; variant < 3; ++variant) {
        // Placed just as in the case that hurts him from the side, so a single rule that failed
        // would cost a life.
        auto* enemy = new TestEnemy(ENEMY_WALKER, 100, 110);
        if (variant == 0) enemy->harmlessTime = 0.1f;
        if (variant == 1) enemy->setVisible(false);
        if (variant == 2) enemy->dead = true;
        enemies.pushBack(enemy);
        enemy->release();
    }
    stepHero(hero.get(), nullptr);
    EXPECT_EQ(LevelData::getInstance()->lives, 3);
}

TEST_F(PlayerTest, HurtBlinksForTwoSecondsOrEndsTheHeroOnTheLastLife) {
    qe::RefPtr<TiledLayer> ground = gridLayer(floorGrid());
    qe::RefPtr<Player> hero = standingHero(ground.get());
    hero->hurt(false);
    EXPECT_FALSE(hero->dead);
    EXPECT_EQ(hero->lives, 2);
    EXPECT_EQ(hero->invulnerableTime, Player::HURT_INVULNERABLE_MILLIS);
    EXPECT_NE(hero->getActionByTag(Player::BLINK_ACTION_TAG), nullptr);
    // Stands for a moment in the middle of a blink. The end of the blinking has to make him fully
    // visible again, wherever it stops.
    hero->setOpacity(100);
    for (int i = 0; i < 119; ++i) stepHero(hero.get(), ground.get());
    // Each step takes 1000, so 119 steps leave 1000 and the 120th, at two seconds, ends it.
    EXPECT_EQ(hero->invulnerableTime, 1000);
    stepHero(hero.get(), ground.get());
    EXPECT_EQ(hero->invulnerableTime, 0);
    EXPECT_EQ(hero->getActionByTag(Player::BLINK_ACTION_TAG), nullptr);
    EXPECT_EQ(hero->getOpacity(), 255);

    // The last life goes straight to the end: he is dead at once and does not start to blink.
    LevelData::getInstance()->lives = 1;
    hero->hurt(false);
    EXPECT_TRUE(hero->dead);
    EXPECT_EQ(hero->lives, 0);
    EXPECT_EQ(hero->getActionByTag(Player::BLINK_ACTION_TAG), nullptr);
}

class TestPlatform : public Platform {
public:
    TestPlatform(float x, float y, bool solidPlatform) : Platform(139, x, y) {
        solid = solidPlatform;
        // With the anchor at the lower left, the position is the corner of the box. At y 60 and 10
        // high the top is at 70, the height the landing is checked against.
        setAnchorPoint(qe::Vec2::ANCHOR_BOTTOM_LEFT);
        setContentSize(qe::Size(60, 10));
        size = qe::Size(60, 10);
        qe::Sprite::setPosition(qe::Vec2(x, y));
        velocity.x = 1.5f;
    }
};

TEST_F(PlayerTest, LandsOnASolidPlatformAndRidesIt) {
    for (bool solid : {true, false}) {
        SCOPED_TRACE(solid ? "solid" : "not solid");
        // Both rounds share the fixture's list, so the platforms of the first must go before the
        // second.
        platforms.clear();
        auto* platform = new TestPlatform(90, 60, solid);
        auto* below = new TestPlatform(90, 20, true);
        platforms.pushBack(platform);
        // Added after the higher one on purpose, so that the order seen after the step can come
        // only from sorting.
        platforms.pushBack(below);
        platform->release();
        below->release();
        // Left over from an earlier step: the platform that does not hold him has to clear it.
        platform->heroStanding = true;
        qe::RefPtr<Player> hero = makeHero(100, 70 - kInsetB + 1, 20, 20);  // box 1 point above its top
        stepHero(hero.get(), nullptr);
        EXPECT_EQ(platforms.at(0), below);  // sorted lowest first
        EXPECT_EQ(hero->carried, solid);
        EXPECT_EQ(hero->onPlatform, solid);
        EXPECT_EQ(platform->heroStanding, solid);
        if (solid) {
            EXPECT_FLOAT_EQ(hero->position.y, 70 - kInsetB);
            // From 100 he gains the platform's 1.5 in the very step in which he lands, not one
            // step later.
            EXPECT_FLOAT_EQ(hero->position.x, 101.5f);
            EXPECT_EQ(hero->velocity.y, 0.f);
        }
    }
}

} // namespace
