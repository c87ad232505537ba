#include "tests/enemies/EnemyTestSupport.h"

#include "engine/2d/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace enemytest;
using qbtest::ByName;

namespace {

// Cases print as their names in failure messages.
using qbtest::operator<<;

constexpr int kSolid = 9;
constexpr float kScale = qbtest::kScale;

// `rows` x `cols` of empty cells with `fill` put in the given (col, row) cells.
Grid gridWith(int rows, int cols, const std::vector<std::pair<int, int>>& cells, int fill = kSolid) {
    Grid g(size_t(rows), std::vector<int>(size_t(cols), 0));
    for (auto [col, row] : cells) g[size_t(row)][size_t(col)] = fill;
    return g;
}

std::vector<std::pair<int, int>> rowSpan(int row, int col0, int col1) {
    std::vector<std::pair<int, int>> cells;
    for (int col = col0; col <= col1; ++col) cells.emplace_back(col, row);
    return cells;
}

bool shows(qe::Sprite* sprite, const std::string& frame) {
    return sprite->isFrameDisplayed(qe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}

// --- Building --------------------------------------------------------------------------

struct KindCase {
    std::string name;
    int type;
    float w, h;  // first frame, pixels
    float speed;
    float insets[4];  // left, right, top, bottom, design points
    bool turnsAtLedge;
};

class Kinds : public EnemyTest, public ::testing::WithParamInterface<KindCase> {};

// Speeds are taken as they are; sizes and insets are halved at scale 2.
TEST_P(Kinds, TakeTheirTableRow) {
    const KindCase& c = GetParam();
    qe::RefPtr<Enemy> e = spawn(c.type, 54, 81, 10, 10);
    ASSERT_TRUE(e);
    EXPECT_FLOAT_EQ(e->size.width, c.w / kScale);
    EXPECT_FLOAT_EQ(e->size.height, c.h / kScale);
    EXPECT_FLOAT_EQ(e->velocity.x, c.speed);
    EXPECT_FLOAT_EQ(e->insetLeft, c.insets[0] / kScale);
    EXPECT_FLOAT_EQ(e->insetRight, c.insets[1] / kScale);
    EXPECT_FLOAT_EQ(e->insetTop, c.insets[2] / kScale);
    EXPECT_FLOAT_EQ(e->insetBottom, c.insets[3] / kScale);
    EXPECT_EQ(e->turnsAtLedge, c.turnsAtLedge);
    const bool right = c.speed >= 0.f;
    EXPECT_EQ(e->facing, right ? 1 : -1);
    EXPECT_EQ(e->moveState, right ? MOVE_RIGHT : MOVE_LEFT);
    EXPECT_EQ(e->isFlippedX(), right);  // the art faces left
    EXPECT_EQ(e->spawnPoint, qe::Vec2(54, 81));
    EXPECT_EQ(e->getPosition(), qe::Vec2(54 + c.w / kScale / 2, 81 + c.h / kScale / 2));
    EXPECT_FLOAT_EQ(e->harmlessTime, Enemy::HARMLESS_AFTER_SPAWN);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Kinds,
    ::testing::Values(KindCase{"Walker", ENEMY_WALKER, 64, 64, -1.f, {3, 4, 6, 0}, false},
                      KindCase{"VerticalPatrol", ENEMY_VERTICAL_PATROL, 70, 72, 0.f, {18, 0, 0, 0}, false},
                      KindCase{"HorizontalPatrol", ENEMY_HORIZONTAL_PATROL, 84, 64, 0.f, {16, 0, 0, 0}, false},
                      KindCase{"Shell", ENEMY_SHELL, 76, 64, -0.5f, {8, 1, 4, 0}, true},
                      KindCase{"Spiky", ENEMY_SPIKY, 72, 64, -1.5f, {5, 0, 0, 0}, true},
                      KindCase{"Chaser", ENEMY_CHASER, 60, 76, 0.f, {5, 0, 0, 14}, false},
                      KindCase{"Swooper", ENEMY_SWOOPER, 80, 60, 0.f, {10, 0, 0, 8}, false},
                      KindCase{"Hopper", ENEMY_HOPPER, 96, 76, -2.f, {29, 0, 0, 0}, true}),
    ByName());

TEST_F(EnemyTest, IdsOutsideTheEightKindsBuildNothing) {
    for (int id : {0, 123, 129, 133, 200})
        EXPECT_EQ(Enemy::create(id, 0, 0, qe::Size(kTile, kTile), 10, 10), nullptr) << id;
}

TEST_F(EnemyTest, AMissingFirstFrameBuildsNothing) {
    qe::SpriteFrameCache::getInstance()->removeSpriteFrameByName("images/enemies/enemy4_1.png");
    EXPECT_EQ(Enemy::create(ENEMY_SPIKY, 0, 0, qe::Size(kTile, kTile), 10, 10), nullptr);
}

// A given velocity counts only for kinds whose table has no speed.
TEST_F(EnemyTest, AGivenVelocityYieldsToTheTableSpeed) {
    qe::RefPtr<Enemy> bat = Enemy::create(ENEMY_HORIZONTAL_PATROL, 0, 0, qe::Vec2(-1, 0), qe::Size(kTile, kTile), 10, 10);
    ASSERT_TRUE(bat);
    EXPECT_EQ(bat->facing, -1);
    EXPECT_FALSE(bat->isFlippedX());
    qe::RefPtr<Enemy> walker = Enemy::create(ENEMY_WALKER, 0, 0, qe::Vec2(3, 0), qe::Size(kTile, kTile), 10, 10);
    ASSERT_TRUE(walker);
    EXPECT_FLOAT_EQ(walker->velocity.x, -1.f);
    EXPECT_EQ(walker->facing, -1);
}

// --- View area -------------------------------------------------------------------------

TEST_F(EnemyTest, NothingMovesBeforeItIsFirstSeenAndLeavingTheViewHidesIt) {
    qe::RefPtr<Enemy> e = Enemy::create(ENEMY_WALKER, 100, 100, qe::Size(kTile, kTile), 10, 10);
    ASSERT_TRUE(e);
    stepEnemy(e.get(), nullptr);
    EXPECT_EQ(e->position, qe::Vec2(100, 100));
    EXPECT_FLOAT_EQ(e->harmlessTime, Enemy::HARMLESS_AFTER_SPAWN);

    e->onEnterGameViewArea();
    EXPECT_TRUE(e->activated && e->inViewArea && e->isVisible());
    e->onExitGameViewArea();
    EXPECT_FALSE(e->inViewArea || e->isVisible());
    stepEnemy(e.get(), nullptr);  // seen once is enough
    EXPECT_LT(e->position.x, 100.f);

    e->alwaysActive = true;
    e->setVisible(true);
    e->onExitGameViewArea();
    EXPECT_TRUE(e->isVisible());
}

// --- Walkers: walls, ledges, falling out ------------------------------------------------

// Floor row 6 across a 12 x 8 map with blocks on it at columns 2 and 10;
// or a platform of row 5, columns 4 to 7, with nothing under it.
Grid wallGrid() {
    auto cells = rowSpan(6, 0, 11);
    cells.emplace_back(2, 5);
    cells.emplace_back(10, 5);
    return gridWith(8, 12, cells);
}
Grid platformGrid() { return gridWith(8, 12, rowSpan(5, 4, 7)); }

struct TurnCase {
    std::string name;
    int type;
    Grid (*grid)();
    int startRow;  // the row it stands on
    bool falls;
    float minX;  // leftmost x reached (sprite box), for those that turn
    float tolerance;
};

class Turning : public EnemyTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turning, TurnsAtWallsAndLedgesOrWalksOff) {
    const TurnCase& c = GetParam();
    qe::RefPtr<TiledLayer> ground = gridLayer(c.grid());
    qe::RefPtr<Enemy> e = spawn(c.type, 5 * kTile, onRow(c.startRow, 8), 8, 12);
    ASSERT_TRUE(e && ground);
    float minX = std::numeric_limits<float>::max();
    int turns = 0;
    float lastY = e->position.y;
    for (int i = 0; i < 900 && !e->dead; ++i) {
        float vx = e->velocity.x;
        lastY = e->position.y;
        stepEnemy(e.get(), ground.get());
        if (e->dead) break;
        minX = std::min(minX, e->position.x);
        if ((vx < 0.f) != (e->velocity.x < 0.f)) ++turns;
    }
    if (c.falls) {
        ASSERT_TRUE(e->dead);
        // Dead the step its box is wholly below y = -1.
        EXPECT_LT(e->position.y, -1.f - e->size.height);
        EXPECT_GE(lastY, -1.f - e->size.height);
        return;
    }
    EXPECT_FALSE(e->dead);
    EXPECT_GE(turns, 2);  // back and forth
    EXPECT_NEAR(e->position.y, onRow(c.startRow, 8), 1e-3f);
    EXPECT_NEAR(minX, c.minX, c.tolerance);
    EXPECT_EQ(e->isFlippedX(), e->facing == 1);
}

// A wall stops the box at the block's face (x 81 less the inset). A ledge
// turns it once the edge tile (middle 121.5) is its larger floor contact:
// from x 135 in steps of its speed, the first x below 115.75 for the spiky
// box (2.5 to 36 across the sprite) and below 114.25 for the shell's (4 to 37.5).
INSTANTIATE_TEST_SUITE_P(
    Cases, Turning,
    ::testing::Values(TurnCase{"WalkerTurnsAtAWall", ENEMY_WALKER, wallGrid, 6, false, 81.f - 1.5f, 1e-3f},
                      TurnCase{"SpikyTurnsAtALedge", ENEMY_SPIKY, platformGrid, 5, false, 115.5f, 1e-3f},
                      TurnCase{"ShellTurnsAtALedge", ENEMY_SHELL, platformGrid, 5, false, 114.f, 1e-3f},
                      TurnCase{"WalkerWalksOffALedgeAndFallsOut", ENEMY_WALKER, platformGrid, 5, true, 0, 0}),
    ByName());

// Floor row 6 (top 54); a full-height slope (16, falling to the right) in
// column 4 of row 5 up to a shelf of row 5 (top 81) whose edge block (47)
// is a ledge beside the slope; walls at both ends.
TEST_F(EnemyTest, AWalkerClimbsAndDescendsASlopeOnItsSurface) {
    auto cells = rowSpan(6, 0, 11);
    for (auto cell : rowSpan(5, 0, 3)) cells.push_back(cell);
    cells.emplace_back(1, 4);
    cells.emplace_back(11, 5);
    Grid grid = gridWith(8, 12, cells);
    grid[5][4] = 16;
    grid[5][3] = 47;
    qe::RefPtr<TiledLayer> ground = gridLayer(grid);
    qe::RefPtr<Enemy> e = spawn(ENEMY_SPIKY, 7 * kTile, onRow(6, 8), 8, 12);
    ASSERT_TRUE(e && ground);
    bool reachedShelf = false, backDown = false, slopeSeen = false;
    for (int i = 0; i < 400; ++i) {
        stepEnemy(e.get(), ground.get());
        ASSERT_FALSE(e->dead) << i;
        const float middle = e->position.x + e->insetLeft + (e->size.width - e->insetLeft - e->insetRight) / 2;
        if (e->slopeKind == 2) {
            slopeSeen = true;
            EXPECT_TRUE(e->touchesSlope);
            // Surface of the tile (108..135, 54..81) under the box's middle.
            EXPECT_NEAR(e->position.y, 54.f + (135.f - middle), 1e-3f) << i;
        }
        if (middle < 100.f && e->grounded) {
            EXPECT_FLOAT_EQ(e->position.y, 81.f) << i;
            reachedShelf = true;
        }
        if (reachedShelf && middle > 160.f && e->grounded) {  // clear of the slope tile
            EXPECT_FLOAT_EQ(e->position.y, 54.f) << i;
            EXPECT_FALSE(e->touchesSlope);
            backDown = true;
        }
    }
    EXPECT_TRUE(slopeSeen);
    EXPECT_TRUE(reachedShelf);
    EXPECT_TRUE(backDown);
}

// Over the top of a slope (16 in column 6 of row 5, high at its left) into
// the air: the step that leaves it gives back the slope's extra pull, so it
// falls only by gravity.
TEST_F(EnemyTest, WalkingOffTheTopOfASlopeGivesBackItsExtraPull) {
    Grid grid = gridWith(8, 12, rowSpan(6, 0, 11));
    grid[5][6] = 16;
    qe::RefPtr<TiledLayer> ground = gridLayer(grid);
    qe::RefPtr<Enemy> e = spawn(ENEMY_WALKER, 9 * kTile, onRow(6, 8), 8, 12);
    ASSERT_TRUE(e && ground);
    bool climbed = false;
    for (int i = 0; i < 200; ++i) {
        const float y = e->position.y;
        stepEnemy(e.get(), ground.get());
        climbed = climbed || e->slopeKind == 2;
        if (climbed && e->slopeKind == 0 && !e->grounded) {
            EXPECT_EQ(e->prevSlopeKind, 2);
            EXPECT_NEAR(e->velocity.y, -kStep * 40.f, 1e-4f);
            EXPECT_NEAR(e->position.y, y - kStep * 40.f, 1e-4f);
            return;
        }
    }
    ADD_FAILURE() << "never left the slope into the air";
}

// --- Shell -----------------------------------------------------------------------------

TEST_F(EnemyTest, AStompedShellRestsTwoSecondsHarmlessAtFirstThenWalksARandomWay) {
    qe::RefPtr<TiledLayer> ground = gridLayer(gridWith(8, 30, rowSpan(6, 0, 29)));
    int left = 0, right = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        GameRandom::setSeed(seed);
        qe::RefPtr<Enemy> e = spawn(ENEMY_SHELL, 15 * kTile, onRow(6, 8), 8, 30);
        ASSERT_TRUE(e);
        for (int i = 0; i < 13; ++i) stepEnemy(e.get(), ground.get());
        ASSERT_EQ(e->harmlessTime, 0.f);
        e->runFirstAction();
        e->hurt(false);
        EXPECT_FALSE(e->dead);
        EXPECT_EQ(e->velocity, qe::Vec2());
        EXPECT_FLOAT_EQ(e->shellTime, Enemy::SHELL_SECONDS);
        EXPECT_FLOAT_EQ(e->harmlessTime, Enemy::HARMLESS_AFTER_SPAWN);
        EXPECT_EQ(e->getNumberOfRunningActions(), 0u);
        EXPECT_TRUE(shows(e.get(), "images/enemies/enemy3_22.png"));
        const float restX = e->position.x;

        // 0.2 s and 2 s run out in 13 and 121 steps of 1/60 s in single precision.
        for (int i = 0; i < 12; ++i) stepEnemy(e.get(), ground.get());
        EXPECT_GT(e->harmlessTime, 0.f);
        stepEnemy(e.get(), ground.get());
        EXPECT_EQ(e->harmlessTime, 0.f);
        for (int i = 13; i < 120; ++i) stepEnemy(e.get(), ground.get());
        EXPECT_EQ(e->position.x, restX);
        EXPECT_GT(e->shellTime, 0.f);
        stepEnemy(e.get(), ground.get());
        EXPECT_EQ(e->shellTime, 0.f);
        ASSERT_FLOAT_EQ(std::fabs(e->velocity.x), Enemy::SHELL_SPEED);
        const bool goesRight = e->velocity.x > 0.f;
        (goesRight ? right : left)++;
        EXPECT_EQ(e->facing, goesRight ? 1 : -1);
        EXPECT_EQ(e->moveState, goesRight ? MOVE_RIGHT : MOVE_LEFT);
        EXPECT_EQ(e->isFlippedX(), goesRight);
        EXPECT_EQ(e->getNumberOfRunningActions(), 1u);  // walking again
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

TEST_F(EnemyTest, AShellHitAgainDiesAndAProjectileAlsoOnlyShellsAWalkingOne) {
    qe::RefPtr<Enemy> e = spawn(ENEMY_SHELL, 100, 100, 10, 10);
    ASSERT_TRUE(e);
    e->hurt(true);
    EXPECT_FALSE(e->dead);
    EXPECT_GT(e->shellTime, 0.f);
    e->hurt(true);
    EXPECT_TRUE(e->dead);
    EXPECT_TRUE(e->killedByBullet);

    qe::RefPtr<Enemy> walker = spawn(ENEMY_WALKER, 100, 100, 10, 10);
    walker->hurt(false);
    EXPECT_TRUE(walker->dead);
    EXPECT_FALSE(walker->killedByBullet);
}

// --- Patrollers ------------------------------------------------------------------------

struct PatrolCase {
    std::string name;
    int type;
    std::vector<std::pair<int, int>> tiles;  // on a 10 x 10 map
    qe::Vec2 start;
    std::vector<int> directions;  // `facing` after each turn, the first entry before any
    float lowLimit, highLimit;    // along its axis: the least bottom/left, the most top/right
    float tolerance;
};

class Patrols : public EnemyTest, public ::testing::WithParamInterface<PatrolCase> {};

TEST_P(Patrols, BounceBetweenTilesAndMapEdges) {
    const PatrolCase& c = GetParam();
    qe::RefPtr<TiledLayer> ground = gridLayer(gridWith(10, 10, c.tiles));
    qe::RefPtr<Enemy> e = spawn(c.type, c.start.x, c.start.y, 10, 10);
    ASSERT_TRUE(e && ground);
    const bool vertical = c.type == ENEMY_VERTICAL_PATROL;
    std::vector<int> directions;
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (int i = 0; i < 600; ++i) {
        stepEnemy(e.get(), ground.get());
        if (i == 0) {
            // The first step already goes its first way.
            if (vertical)
                EXPECT_LT(e->position.y, c.start.y);
            else
                EXPECT_GT(e->position.x, c.start.x);
        }
        if (directions.empty() || directions.back() != e->facing) {
            if (directions.size() == c.directions.size()) break;
            directions.push_back(e->facing);
        }
        low = std::min(low, vertical ? e->position.y : e->position.x);
        high = std::max(high, vertical ? e->getTop() : e->getRight());
        EXPECT_EQ(vertical ? e->position.x : e->position.y, vertical ? c.start.x : c.start.y);
    }
    EXPECT_EQ(directions, c.directions);
    EXPECT_NEAR(low, c.lowLimit, c.tolerance);
    EXPECT_NEAR(high, c.highLimit, c.tolerance);
    EXPECT_FALSE(e->dead);
}

// Vertical: ground on row 9 (top at 27): the box turns while the row under
// the one holding its bottom is ground, so its bottom stays above 54; at
// the top it turns at the map's edge (270). Horizontal: a block in column 8
// of its row turns it before its right edge reaches 216; the map's left
// edge turns it at x 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Patrols,
    ::testing::Values(PatrolCase{"VerticalGoesDownFirst", ENEMY_VERTICAL_PATROL, rowSpan(9, 0, 9), {54, 135},
                                 {1, Enemy::PATROL_UP, Enemy::PATROL_DOWN, Enemy::PATROL_UP}, 54.5f, 269.5f, 0.5f},
                      PatrolCase{"HorizontalGoesRightFirst", ENEMY_HORIZONTAL_PATROL, {{8, 4}}, {81, 135},
                                 {1, -1, 1, -1}, 0.5f, 215.5f, 0.5f}),
    ByName());

// --- Hopper ----------------------------------------------------------------------------

TEST_F(EnemyTest, AHopperHopsOnItsFirstActiveStepThenEveryThreeToFiveSeconds) {
    qe::RefPtr<TiledLayer> ground = gridLayer(gridWith(12, 40, rowSpan(10, 0, 39)));
    qe::RefPtr<Enemy> e = spawn(ENEMY_HOPPER, 30 * kTile, onRow(10, 12), 12, 40);
    ASSERT_TRUE(e && ground);
    const qe::Vec2 start = e->position;
    stepEnemy(e.get(), ground.get());
    // Lifted 40 to 60 points at once, less one step of gravity; moved twice its speed.
    const float lift = e->position.y - start.y;
    EXPECT_GE(lift, 40.f - 1.f);
    EXPECT_LE(lift, 60.f);
    EXPECT_FLOAT_EQ(e->position.x, start.x - 4.f);
    const int wait = e->hopCountdown;
    EXPECT_GE(wait, 180);
    EXPECT_LE(wait, 300);
    EXPECT_EQ(wait % 6, 0);
    stepEnemy(e.get(), ground.get());
    EXPECT_LE(e->velocity.y, e->maxVerticalSpeed);  // the limit holds from the next step

    int hopAt = 0;
    for (int i = 2; i <= 400 && hopAt == 0; ++i) {
        stepEnemy(e.get(), ground.get());
        if (e->velocity.y > 30.f) hopAt = i;
    }
    EXPECT_EQ(hopAt, wait);  // steps after the first hop
}

// --- Chaser ----------------------------------------------------------------------------

class ChaserTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        chaser = spawn(ENEMY_CHASER, 100, 100, 20, 40);
        hero = makeHero(220, 100, 20, 40);  // 120 away; the range is 480 / 2.2
        ASSERT_TRUE(chaser && hero);
    }
    void stepChaser(int steps = 1) {
        for (int i = 0; i < steps; ++i) stepEnemy(chaser.get(), nullptr, hero.get());
    }
    bool alertShown() const { return chaser->getAlertSprite() && chaser->getAlertSprite()->isVisible(); }

    qe::RefPtr<Enemy> chaser;
    qe::RefPtr<Player> hero;
};

TEST_F(ChaserTest, TheAlertIsCancelledWhenTheHeroLeavesTheRange) {
    stepChaser();
    EXPECT_FLOAT_EQ(chaser->alertTime, Enemy::ALERT_SECONDS);
    ASSERT_TRUE(alertShown());
    qe::Sprite* mark = chaser->getAlertSprite();
    EXPECT_EQ(mark->getParent(), chaser.get());
    EXPECT_EQ(mark->getLocalZOrder(), 1);
    EXPECT_EQ(mark->getPosition(), qe::Vec2(chaser->getContentSize().width / 2,
                                            chaser->getContentSize().height + 35.f / kScale));
    stepChaser(10);
    EXPECT_EQ(chaser->facing, -1);  // turned to the hero, who faces right
    EXPECT_EQ(chaser->position, qe::Vec2(100, 100));

    hero->position.x = 100 + 480 / 2.2f + 1;
    stepChaser();
    EXPECT_EQ(chaser->alertTime, 0.f);
    EXPECT_TRUE(alertShown());  // hidden on the next step
    stepChaser();
    EXPECT_FALSE(alertShown());
    stepChaser(200);
    EXPECT_FALSE(chaser->chasing);
    EXPECT_EQ(chaser->position, qe::Vec2(100, 100));
}

// Watch, alert 4/3 s, chase 6 s, fly home, rest 2 s at the spawn point,
// watch again; in steps of 1/60 s in single precision: 81, 360, ..., 121.
// Hero and chaser share a height, so it flies home along the x axis and
// first lands 1.5 points short, then 1.5 beyond: that move must end it.
TEST_F(ChaserTest, RunsTheWholeCycleAndRestsAtItsSpawnPoint) {
    stepChaser();
    int alertSteps = 0;
    while (!chaser->chasing && alertSteps < 200) {
        stepChaser();
        ++alertSteps;
    }
    EXPECT_EQ(alertSteps, 81);
    EXPECT_FALSE(alertShown());

    int chaseSteps = 0;
    float closest = std::numeric_limits<float>::max();
    while (chaser->chasing && chaseSteps < 1000) {
        stepChaser();
        ++chaseSteps;
        closest = std::min(closest, chaser->position.distance(hero->position));
        if (chaseSteps == 1) { EXPECT_EQ(chaser->facing, 1); }
    }
    EXPECT_EQ(chaseSteps, 360);
    EXPECT_LT(closest, Enemy::MAX_CHASE_SPEED);
    EXPECT_FLOAT_EQ(chaser->chaseSpeed, Enemy::MAX_CHASE_SPEED);
    ASSERT_TRUE(chaser->returning);

    int homeSteps = 0;
    while (chaser->returning && homeSteps < 1000) {
        stepChaser();
        ++homeSteps;
    }
    EXPECT_GT(homeSteps, 30);  // 120 points at 3 a step
    EXPECT_LT(homeSteps, 50);
    EXPECT_EQ(chaser->position, chaser->spawnPoint);
    EXPECT_FLOAT_EQ(chaser->restTime, Enemy::REST_SECONDS);
    EXPECT_FALSE(chaser->chasing);

    stepChaser(120);
    EXPECT_GT(chaser->restTime, 0.f);
    stepChaser();
    EXPECT_EQ(chaser->restTime, 0.f);
    EXPECT_EQ(chaser->alertTime, 0.f);
    EXPECT_EQ(chaser->position, chaser->spawnPoint);
    stepChaser();
    EXPECT_FLOAT_EQ(chaser->alertTime, Enemy::ALERT_SECONDS);
    EXPECT_TRUE(alertShown());
}

// --- Swooper ---------------------------------------------------------------------------

TEST_F(EnemyTest, TheSwooperDivesOverTheHeroAndEndsDeadBelowTheMap) {
    qe::Scene* scene = runScene();
    qe::RefPtr<Enemy> e = spawn(ENEMY_SWOOPER, 100, 150, 20, 40);
    qe::RefPtr<Player> far = makeHero(100 + 481, 150, 20, 40);
    qe::RefPtr<Player> hero = makeHero(300, 60, 20, 40);
    ASSERT_TRUE(e && hero && far);
    scene->addChild(e.get());
    stepEnemy(e.get(), nullptr, far.get());
    EXPECT_EQ(e->getActionByTag(Enemy::SWOOP_ACTION_TAG), nullptr);  // beyond the window's width

    stepEnemy(e.get(), nullptr, hero.get());
    ASSERT_NE(e->getActionByTag(Enemy::SWOOP_ACTION_TAG), nullptr);
    // The end of the first curve: ((3 px - x) / 2 + 75, (py + y) / 2 + 50),
    // planned from the box after this step's gravity (two steps' worth).
    const float planY = 150 - 2 * (kStep * 40.f);
    const qe::Vec2 over((3 * 300 - 100) / 2.f + 75, (60 + planY) / 2.f + 50);
    int frames = 0;
    for (; frames < 400 && !e->dead; ++frames) {
        step(1);
        if (frames == 179) { EXPECT_TRUE(e->getPosition().fuzzyEquals(over, 0.01f)) << frames; }
        float oldX = e->position.x;
        stepEnemy(e.get(), nullptr, hero.get());
        EXPECT_TRUE(e->position.fuzzyEquals(e->getPosition() - qe::Vec2(e->size.width / 2, e->size.height / 2), 1e-3f));
        if (e->position.x != oldX) { EXPECT_EQ(e->isFlippedX(), e->position.x > oldX); }
    }
    EXPECT_TRUE(e->dead);
    EXPECT_LE(frames, 360);  // no later than the end of the second curve
    step(400 - frames);
    EXPECT_FALSE(e->isVisible());
    EXPECT_EQ(e->getActionByTag(Enemy::SWOOP_ACTION_TAG), nullptr);
}

// --- Masks -----------------------------------------------------------------------------

TEST_F(EnemyTest, BehindAMaskItShowsOnlyWhileTheMaskIsHiddenAndStaysActive) {
    qe::RefPtr<TiledLayer> ground = gridLayer(gridWith(8, 20, rowSpan(6, 0, 19)));
    qe::RefPtr<TiledLayer> mask = gridLayer(gridWith(8, 20, rowSpan(5, 8, 10), 1), "mask");
    ASSERT_TRUE(ground && mask);
    mask->setMask(true);
    qe::RefPtr<Enemy> e = spawn(ENEMY_SPIKY, 9 * kTile, onRow(6, 8), 8, 20);
    stepEnemy(e.get(), ground.get(), nullptr, {mask.get()});
    EXPECT_TRUE(mask->isMasking(e.get()));
    EXPECT_TRUE(e->alwaysActive);
    EXPECT_FALSE(e->isVisible());  // the mask is shown
    mask->setVisible(false);
    stepEnemy(e.get(), ground.get(), nullptr, {mask.get()});
    EXPECT_TRUE(e->isVisible());
    mask->setVisible(true);
    for (int i = 0; i < 60; ++i) stepEnemy(e.get(), ground.get(), nullptr, {mask.get()});  // out to the left
    EXPECT_FALSE(mask->isMasking(e.get()));
    EXPECT_FALSE(e->alwaysActive);
    EXPECT_TRUE(e->isVisible());
}

// --- Death and removal -----------------------------------------------------------------

class RemovalLog : public EnemyRemoveObserver {
public:
    void subjectNotifyUpdate(const Enemy* subject, const bool& removed) override { seen.emplace_back(subject, removed); }
    std::vector<std::pair<const Enemy*, bool>> seen;
};

struct DeathCase {
    std::string name;
    int type;
    bool byBullet;
    int framesShown;  // frames it is still on the level before it leaves
};

class Deaths : public EnemyTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Deaths, PlayTheirAnimationThenLeaveAndTellTheRemoveObservers) {
    const DeathCase& c = GetParam();
    qe::Scene* scene = runScene();
    qe::RefPtr<Enemy> e = spawn(c.type, 100, 100, 10, 10);
    ASSERT_TRUE(e);
    scene->addChild(e.get());
    RemovalLog log;
    e->registerObserver(&log);
    e->hurt(c.byBullet);
    ASSERT_TRUE(e->dead);
    e->removed = true;
    e->doDeadAnimation();
    if (c.byBullet) { EXPECT_TRUE(e->isFlippedY()); }
    if (c.type == ENEMY_WALKER && !c.byBullet) { EXPECT_TRUE(shows(e.get(), "images/enemies/enemy0_treaded.png")); }
    if (c.framesShown > 0) {
        step(c.framesShown - 1);
        EXPECT_EQ(e->getParent(), scene);
        EXPECT_TRUE(log.seen.empty());
        step(2);
    }
    EXPECT_EQ(e->getParent(), nullptr);
    ASSERT_EQ(log.seen.size(), 1u);
    EXPECT_EQ(log.seen[0], std::make_pair(static_cast<const Enemy*>(e.get()), true));
    e->removeObserver(&log);
}

INSTANTIATE_TEST_SUITE_P(Cases, Deaths,
                         ::testing::Values(DeathCase{"StompedWalkerFadesFlattened", ENEMY_WALKER, false, 60},
                                           DeathCase{"ShotEnemyHopsAndFades", ENEMY_SPIKY, true, 18},
                                           DeathCase{"OtherStompedKindsGoAtOnce", ENEMY_HORIZONTAL_PATROL, false, 0}),
                         ByName());

} // namespace
