#include "tests/hazards/HazardTestSupport.h"

#include "actors/Enemy.h"
#include "actors/MovingItemSprite.h"
#include "actors/Platform.h"
#include "tests/support/CaseName.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace hazardtest;

namespace {

using qbtest::operator<<;

// --- The kinds ---------------------------------------------------------------------

struct KindCase {
    const char* name;
    int type;
    float width, height;                                  // points: the game's pictures at scale 2
    float insetLeft, insetRight, insetTop, insetBottom;   // design points
    float offsetX, offsetY;                               // design points
    float anchorY;                                        // share of the height the sprite is placed by
    bool bulletProof, unstompable;
    int phase;
};

class StaticEnemyKindTest : public HazardParamTest<KindCase> {};

TEST_P(StaticEnemyKindTest, TakesItsPictureInsetsOffsetAndFlagsFromItsKind) {
    const KindCase& c = GetParam();
    // The game layer passes zero insets; other ones are replaced as well.
    qe::RefPtr<StaticEnemy> hazard = StaticEnemy::create(c.type, 270.f, 54.f, 1.f, 1.f, 1.f, 1.f);
    ASSERT_TRUE(hazard);
    EXPECT_EQ(hazard->enemyType, c.type);
    EXPECT_FLOAT_EQ(hazard->size.width, c.width);
    EXPECT_FLOAT_EQ(hazard->size.height, c.height);
    const float x = 270.f + c.offsetX / kScale, y = 54.f + c.offsetY / kScale;
    EXPECT_FLOAT_EQ(hazard->position.x, x);
    EXPECT_FLOAT_EQ(hazard->position.y, y);
    EXPECT_FLOAT_EQ(hazard->baseY, y);
    EXPECT_FLOAT_EQ(hazard->insetLeft, c.insetLeft / kScale);
    EXPECT_FLOAT_EQ(hazard->insetRight, c.insetRight / kScale);
    EXPECT_FLOAT_EQ(hazard->insetTop, c.insetTop / kScale);
    EXPECT_FLOAT_EQ(hazard->insetBottom, c.insetBottom / kScale);
    EXPECT_EQ(hazard->bulletProof, c.bulletProof);
    EXPECT_EQ(hazard->unstompable, c.unstompable);
    EXPECT_EQ(hazard->phase, c.phase);
    EXPECT_FLOAT_EQ(hazard->reach, c.height);
    EXPECT_FLOAT_EQ(hazard->textureRect.size.height, c.height);
    EXPECT_FALSE(hazard->activated);
    EXPECT_FLOAT_EQ(hazard->getPositionX(), x + c.width / 2);
    EXPECT_FLOAT_EQ(hazard->getPositionY(), y + c.height * c.anchorY);
    EXPECT_FLOAT_EQ(hazard->getAnchorPoint().y, c.anchorY);
    // Fully out, every kind's box is its inset box.
    const qe::Rect box = hazard->getPlatformCollisionBound();
    EXPECT_FLOAT_EQ(box.getMinX(), x + c.insetLeft / kScale);
    EXPECT_FLOAT_EQ(box.getMaxX(), x + c.width - c.insetRight / kScale);
    EXPECT_FLOAT_EQ(box.getMinY(), y + c.insetBottom / kScale);
    EXPECT_FLOAT_EQ(box.getMaxY(), y + c.height - c.insetTop / kScale);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StaticEnemyKindTest,
    ::testing::Values(KindCase{"gear", STATIC_GEAR, 54, 54, 22, 22, 22, 22, 0, 0, 0.5f, true, true, 0},
                      KindCase{"riser", STATIC_RISER, 32, 52, 15, 14, 30, 0, 0, 0, 0.5f, false, true, 3},
                      KindCase{"spider", STATIC_SPIDER, 38, 32, 10, 10, 20, 15, 0, 0, 0.5f, false, false, 4},
                      KindCase{"fixed_spike", STATIC_SPIKE, 27, 27, 0, 0, 4, 0, 0, 0, 0.5f, true, true, 0},
                      KindCase{"spike_up", SPIKE_UP, 27, 27, 7, 7, 0, 0, 0, 0, 0.f, true, true, 4},
                      KindCase{"spike_down", SPIKE_DOWN, 27, 27, 7, 7, 0, 0, 0, 0, 1.f, true, true, 4},
                      KindCase{"long_spike_up", LONG_SPIKE_UP, 22, 112, 5, 5, 9, 9, 5, 3, 0.f, true, true, 4},
                      KindCase{"long_spike_down", LONG_SPIKE_DOWN, 22, 112, 5, 5, 9, 9, 5, -170, 1.f, true, true, 4}),
    ByName());

TEST(StaticEnemyIds, ExactlyTheEightHazardMarkersAreStationaryEnemies) {
    for (int id : {122, 129, 133, 146, 147, 148, 149, 150}) EXPECT_TRUE(StaticEnemy::isStaticEnemy(id)) << id;
    for (int id : {0, 121, 123, 128, 130, 132, 134, 145, 151}) EXPECT_FALSE(StaticEnemy::isStaticEnemy(id)) << id;
}

class StaticEnemyTest : public HazardTest {};

TEST_F(StaticEnemyTest, AnUnknownTypeBuildsNothing) {
    EXPECT_EQ(StaticEnemy::create(124, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f), nullptr);
    EXPECT_EQ(StaticEnemy::create(0, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f), nullptr);
}

TEST_F(StaticEnemyTest, ANeverSeenHazardDoesNotMove) {
    qe::RefPtr<StaticEnemy> riser = StaticEnemy::create(STATIC_RISER, 270.f, 54.f, 0.f, 0.f, 0.f, 0.f);
    ASSERT_TRUE(riser);
    for (int i = 0; i < 30; ++i) riser->update(kStep, nullptr);
    EXPECT_FLOAT_EQ(riser->position.y, 54.f);
    EXPECT_EQ(riser->frameMillis, 0);
}

// Only the gear turns: a full turn every five seconds, for ever.
TEST_F(StaticEnemyTest, TheGearTurnsOnceEveryFiveSeconds) {
    qe::Scene* scene = qe::Scene::create();
    qe::RefPtr<StaticEnemy> gear = activeHazard(STATIC_GEAR, 270.f, 54.f);
    qe::RefPtr<StaticEnemy> spike = activeHazard(STATIC_SPIKE, 27.f, 54.f);
    ASSERT_TRUE(gear && spike);
    scene->addChild(gear.get());
    scene->addChild(spike.get());
    qe::Director::getInstance()->runWithScene(scene);
    step(60);
    EXPECT_NEAR(gear->getRotation(), 72.f, 2.f);
    step(6 * 60);
    EXPECT_NEAR(std::fmod(gear->getRotation(), 360.f), 7 * 72.f - 360.f, 4.f);
    EXPECT_EQ(spike->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(spike->getRotation(), 0.f);
}

TEST_F(StaticEnemyTest, HurtKillsItAndRemembersWhetherByAProjectile) {
    for (bool byBullet : {false, true}) {
        qe::RefPtr<StaticEnemy> spider = activeHazard(STATIC_SPIDER, 27.f, 108.f);
        ASSERT_TRUE(spider);
        spider->hurt(byBullet);
        EXPECT_TRUE(spider->dead);
        EXPECT_EQ(spider->killedByBullet, byBullet);
        // Dead, it no longer moves.
        spider->update(kStep, nullptr);
        EXPECT_FLOAT_EQ(spider->position.y, 108.f) << byBullet;
    }
}

// --- The riser -------------------------------------------------------------------------

// The pauses of a trace of y: each run of two or more equal values, with its length.
std::vector<std::pair<float, int>> holds(const std::vector<float>& ys) {
    std::vector<std::pair<float, int>> out;
    size_t start = 0;
    for (size_t i = 1; i <= ys.size(); ++i) {
        if (i < ys.size() && ys[i] == ys[start]) continue;
        if (i - start >= 2) out.emplace_back(ys[start], int(i - start));
        start = i;
    }
    return out;
}

TEST_F(StaticEnemyTest, TheRiserClimbsTwoTilesOneTexturePointPerFrameAndPausesTwoSecondsAtEachEnd) {
    qe::RefPtr<StaticEnemy> riser = activeHazard(STATIC_RISER, 270.f, 54.f);
    ASSERT_TRUE(riser);
    std::vector<float> ys{riser->position.y};
    for (int i = 0; i < 700; ++i) {
        riser->update(kStep, nullptr);
        ys.push_back(riser->position.y);
        ASSERT_FLOAT_EQ(riser->getPositionY(), riser->position.y + 26.f) << i;  // the sprite's middle
        ASSERT_GE(riser->position.y, 54.f) << i;
        ASSERT_LE(riser->position.y, 54.f + 54.f) << i;
        const float moved = std::fabs(ys.back() - ys[ys.size() - 2]);
        ASSERT_TRUE(moved == 0.f || moved == 1.f) << i << ": " << moved;
    }
    // It starts rising at once and is at the top after 54 steps.
    EXPECT_FLOAT_EQ(ys[1], 55.f);
    EXPECT_FLOAT_EQ(ys[54], 108.f);
    // Top, bottom, top again: each held for two seconds (the arrival step
    // and the overshoot step, then the pause).
    const std::vector<std::pair<float, int>> pauses = holds(ys);
    ASSERT_GE(pauses.size(), 3u);
    const float ends[] = {108.f, 54.f, 108.f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(pauses[i].first, ends[i]) << i;
        EXPECT_NEAR(pauses[i].second, 2 + 120, 1) << i;
    }
}

// --- Growing spikes ----------------------------------------------------------------------

struct SpikeCase {
    const char* name;
    int type;
    bool upward;
};

class GrowingSpikeTest : public HazardParamTest<SpikeCase> {};

// One step's view of a spike.
struct SpikeState {
    float reach;
    bool visible;
    int phase;
};

// Shrinks out of sight one point per frame, hides three seconds, grows back
// one point per frame, stays out a second and a half; the picture and the
// box always show `reach` points of the tip.
TEST_P(GrowingSpikeTest, ReachRunsTheCycleAndThePictureAndBoxShowOnlyTheTip) {
    const SpikeCase& c = GetParam();
    qe::RefPtr<StaticEnemy> spike = activeHazard(c.type, 270.f, 108.f);
    ASSERT_TRUE(spike);
    const float full = spike->textureRect.size.height;
    const qe::Rect whole = spike->textureRect;
    const float base = c.upward ? spike->position.y : spike->position.y + spike->size.height;
    std::vector<SpikeState> trace;
    const int steps = int(full) * 2 + 180 + 90 + 40;
    for (int i = 0; i < steps; ++i) {
        spike->update(kStep, nullptr);
        trace.push_back({spike->reach, spike->isVisible(), spike->phase});
        const float reach = spike->reach;
        ASSERT_GE(reach, 0.f) << i;
        ASSERT_LE(reach, full) << i;
        if (reach > 0.f) {
            const qe::Rect& shown = spike->getTextureRect();
            ASSERT_FLOAT_EQ(shown.size.height, reach) << i;
            ASSERT_FLOAT_EQ(shown.size.width, whole.size.width) << i;
            ASSERT_FLOAT_EQ(shown.origin.y, c.upward ? whole.origin.y : whole.getMaxY() - reach) << i;
            // The tip pokes out of the base: the picture's box starts there.
            const qe::Rect drawn = spike->getBoundingBox();
            ASSERT_FLOAT_EQ(c.upward ? drawn.getMinY() : drawn.getMaxY(), base) << i;
            ASSERT_FLOAT_EQ(drawn.size.height, reach) << i;
            const qe::Rect box = spike->getPlatformCollisionBound();
            ASSERT_NEAR(box.size.height, reach - spike->insetTop - spike->insetBottom, 1e-4f) << i;
            if (c.upward)
                ASSERT_FLOAT_EQ(box.getMinY(), base + spike->insetBottom) << i;
            else
                ASSERT_NEAR(box.getMaxY(), base - spike->insetBottom, 1e-4f) << i;
        }
    }
    // Shrinking from full, one point per frame.
    for (int i = 0; i < int(full); ++i) {
        ASSERT_FLOAT_EQ(trace[size_t(i)].reach, full - float(i + 1)) << i;
        ASSERT_TRUE(trace[size_t(i)].visible) << i;
    }
    // Then gone: hidden at zero for three seconds.
    size_t i = size_t(full) + 1;
    ASSERT_FALSE(trace[i - 1].visible);
    int hidden = 0;
    for (; i < trace.size() && trace[i].reach == 0.f; ++i, ++hidden) ASSERT_FALSE(trace[i].visible) << i;
    EXPECT_NEAR(hidden, 180, 1);
    // Growing back, one point per frame, shown.
    float expected = 0.f;
    for (; i < trace.size() && trace[i].phase == StaticEnemy::PHASE_UP; ++i) {
        expected += 1.f;
        ASSERT_FLOAT_EQ(trace[i].reach, expected) << i;
        ASSERT_TRUE(trace[i].visible) << i;
    }
    EXPECT_FLOAT_EQ(expected, full);
    // Out in full for a second and a half (with the step that hit the top), then shrinking again.
    int out = 0;
    for (; i < trace.size() && trace[i].reach == full; ++i) ++out;
    EXPECT_NEAR(out, 1 + 90, 1);
    ASSERT_LT(i, trace.size());
    EXPECT_FLOAT_EQ(trace[i].reach, full - 1.f);
}

INSTANTIATE_TEST_SUITE_P(Spikes, GrowingSpikeTest,
                         ::testing::Values(SpikeCase{"spike_up", SPIKE_UP, true},
                                           SpikeCase{"spike_down", SPIKE_DOWN, false},
                                           SpikeCase{"long_spike_up", LONG_SPIKE_UP, true},
                                           SpikeCase{"long_spike_down", LONG_SPIKE_DOWN, false}),
                         ByName());

// The hero overlapping a short spike's tip: over a whole cycle he is hurt
// exactly while more than 7 design points (3.5 points) of it are out.
class ShortSpikeTest : public HazardParamTest<SpikeCase> {};

TEST_P(ShortSpikeTest, HurtsTheHeroOnlyWhileMoreThanSevenDesignPointsAreOut) {
    const SpikeCase& c = GetParam();
    qe::RefPtr<StaticEnemy> spike = activeHazard(c.type, 270.f, 108.f);
    ASSERT_TRUE(spike);
    const float base = c.upward ? 108.f : 108.f + spike->size.height;
    qe::Vector<StaticEnemy*> hazards;
    hazards.pushBack(spike.get());
    qe::Vector<Enemy*> enemies;
    qe::Vector<Platform*> platforms;
    qe::Vector<MovingItemSprite*> items;
    const qe::Vec2 gravity(0.f, -80.f / kScale);
    // The hero's collision box, 23 x 42 points, overlaps the tip by two points.
    auto touches = [&](float reach) {
        spike->reach = reach;
        LevelData::getInstance()->lives = 3;
        qe::RefPtr<Player> hero = qbtest::makeHero(0.f, 0.f, 12, 24);
        if (!hero) return false;
        hero->position.x = 272.f - 8.5f;
        hero->position.y = c.upward ? base + 2.f - 8.f : base - 2.f - 42.f - 8.f;
        hero->update(kStep, nullptr, nullptr, {}, enemies, hazards, platforms, items, gravity);
        return hero->invulnerableTime != 0;
    };
    const float threshold = 7.f / kScale;
    bool sawHarmless = false, sawHarmful = false;
    for (int i = 0; i < 27 * 2 + 180 + 90; ++i) {
        spike->update(kStep, nullptr);
        const float reach = spike->reach;
        const bool harmful = reach > threshold;
        (harmful ? sawHarmful : sawHarmless) = true;
        ASSERT_EQ(touches(reach), harmful) << "step " << i << ", reach " << reach;
    }
    EXPECT_TRUE(sawHarmless && sawHarmful);
    // Right at the limit and just over it.
    EXPECT_FALSE(touches(threshold));
    EXPECT_TRUE(touches(threshold + 0.1f));
}

// The short spikes have no top or bottom inset, so their box is their tip.
INSTANTIATE_TEST_SUITE_P(Spikes, ShortSpikeTest,
                         ::testing::Values(SpikeCase{"spike_up", SPIKE_UP, true},
                                           SpikeCase{"spike_down", SPIKE_DOWN, false}),
                         ByName());

// --- The spider ---------------------------------------------------------------------------

// Ten rows: a ceiling in row 0, the floor in row 9 (its top at y 27, the
// ceiling's bottom at y 243), the spider in column 1 starting at y 108.
const Grid kShaft = {
    {9, 9, 9}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {9, 9, 9},
};

// Sinking, it turns once the row under its raised box bottom (y + 22.5)
// holds a tile: at y 31, 4 points over the floor. Rising, once the row of
// its box top (y + 22) does: at y 222, its top 11 points into the ceiling.
TEST_F(StaticEnemyTest, TheSpiderTurnsAtTheTilesUnderAndOverItAndPausesTwoSeconds) {
    qe::RefPtr<TiledLayer> ground = gridLayer(kShaft);
    ASSERT_TRUE(ground);
    qe::RefPtr<StaticEnemy> spider = activeHazard(STATIC_SPIDER, 27.f, 108.f, 10, 3);
    ASSERT_TRUE(spider);
    std::vector<float> ys{spider->position.y};
    for (int i = 0; i < 900; ++i) {
        spider->update(kStep, ground.get());
        ys.push_back(spider->position.y);
    }
    EXPECT_FLOAT_EQ(ys[1], 107.f);  // down first
    EXPECT_FLOAT_EQ(*std::min_element(ys.begin(), ys.end()), 31.f);
    EXPECT_FLOAT_EQ(*std::max_element(ys.begin(), ys.end()), 222.f);
    const std::vector<std::pair<float, int>> pauses = holds(ys);
    ASSERT_GE(pauses.size(), 3u);
    const float ends[] = {31.f, 222.f, 31.f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(pauses[i].first, ends[i]) << i;
        EXPECT_NEAR(pauses[i].second, 1 + 120, 1) << i;  // the turning step, then two seconds
    }
}

TEST_F(StaticEnemyTest, WithoutAGroundLayerTheSpiderKeepsSinking) {
    qe::RefPtr<StaticEnemy> spider = activeHazard(STATIC_SPIDER, 27.f, 108.f, 10, 3);
    ASSERT_TRUE(spider);
    for (int i = 0; i < 200; ++i) spider->update(kStep, nullptr);
    EXPECT_FLOAT_EQ(spider->position.y, 108.f - 200.f);
}

} // namespace
