/*
 * Feeds boost items to the hero by hand and checks what each one changes: its countdown, his speed
 * and shield limits, the sprites in the layer, the item cells and the HUD rings. Each test first
 * loads sweep.tmx through playLevel, then calls eatItem, which puts a component on the hero or
 * restarts the one he has, then tickBoosts, which moves the boosts on by 1/60 s steps. The hero's
 * own movement is not part of those ticks, so tests set his velocity, position or shield time
 * directly. Components stay on the hero after they run out, and that is why pointers to them are
 * still read then.
 */
#include "tests/boosts/BoostFixture.h"

#include "actors/BoostIncreaseBulletComp.h"
#include "actors/BoostIncreaseHPComp.h"
#include "actors/BoostJumpHighComp.h"
#include "actors/BoostMagnetComp.h"
#include "actors/BoostMoveSpeedComp.h"
#include "actors/BoostShieldComp.h"
#include "actors/BoostWeightComp.h"
#include "engine/ui/ProgressTimer.h"
#include "map/Tile.h"
#include "ui/BoostItemUINode.h"
#include "ui/HUDNode.h"

#include <algorithm>
#include <functional>
#include <ostream>

using namespace boosttest;

namespace {

// The hero standing on the floor of sweep.tmx (top of row 18 of 20), his
// sprite centre at x = 74: row 16's tile corners are 81 points up.
constexpr float kHeroX = 74.f;
// Three rows of 27 points lie below row 16 (17, 18 and 19), which gives 3 x 27 = 81.
constexpr float kHeroY = 81.f;

// Gives null both when the hero has no component of that name and when the one found is not a
// boost, so callers assert on the result before using it.
PlayerBoostComp* componentNamed(Player* hero, const char* name) {
    return dynamic_cast<PlayerBoostComp*>(hero->getComponent(name));
}

} // namespace

// --- Durations ------------------------------------------------------------------------------

struct DurationCase {
    const char* name;
    int item;
    // The key the hero's component is looked up by after the pick-up.
    const char* component;
    std::function<void()> buyOneLevel;  // null: the boost has no upgrade
    // Expected duration after the purchase; for a boost without an upgrade it equals the level 0
    // time of 5 s.
    float boughtSeconds;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as DurationCase. Failure messages then show the case name instead of a dump of the
// struct's bytes.
void PrintTo(const DurationCase& c, std::ostream* out) { *out << c.name; }

class BoostDurationTest : public BoostTest, public ::testing::WithParamInterface<DurationCase> {};

// Level 0 lasts 5 s for every boost; one bought level reads the boost's own table.
TEST_P(BoostDurationTest, LastsItsUpgradedTimeAndSwitchesItselfOff) {
    // The level is bought between two pick-ups of the same item, so the second pick-up has to read
    // the duration again and cannot keep the one from the first.
    const DurationCase& c = GetParam();
    ASSERT_NE(playLevel("sweep.tmx"), nullptr);
    hero->eatItem(c.item);
    PlayerBoostComp* comp = componentNamed(hero, c.component);
    ASSERT_NE(comp, nullptr);
    EXPECT_FLOAT_EQ(comp->timeLeft, 5.f);
    EXPECT_TRUE(comp->isEnabled());
    EXPECT_EQ(comp->hero, hero);

    // The weight case carries an empty function, and calling that would throw
    // std::bad_function_call.
    if (c.buyOneLevel) c.buyOneLevel();
    hero->eatItem(c.item);
    // The same pointer means that the running component was restarted and no second one was added
    // next to it.
    EXPECT_EQ(componentNamed(hero, c.component), comp);
    EXPECT_FLOAT_EQ(comp->timeLeft, c.boughtSeconds);

    // For the shield, 7 s x 60 = 420 steps. After 419 about one step is left and the boost must
    // still be on; two more reach 421, one past the end, so rounding in the repeated subtraction
    // cannot decide the result.
    const int steps = int(c.boughtSeconds * 60.f);
    tickBoosts(steps - 1);
    EXPECT_TRUE(comp->isEnabled());
    tickBoosts(2);
    EXPECT_FALSE(comp->isEnabled());
    // Compared exactly on purpose: a boost that has ended must hold zero, not the small negative
    // rest of its last step.
    EXPECT_EQ(comp->timeLeft, 0.f);
}

// The cases are built when the tests are registered, before any fixture exists. The lambdas put
// off the access to UserData until the test body calls them.
INSTANTIATE_TEST_SUITE_P(
    Boosts, BoostDurationTest,
    ::testing::Values(
        DurationCase{"shield", ITEM_SHIELD, BoostShieldComp::COMPONENT_NAME,
                     [] { UserData::getInstance()->upgradeShieldLevel(false); }, 7.f},
        DurationCase{"magnet", ITEM_MAGNET, BoostMagnetComp::COMPONENT_NAME,
                     [] { UserData::getInstance()->upgradeMagnetLevel(false); }, 6.f},
        DurationCase{"speed", ITEM_SPEEDUP_SHOES, BoostMoveSpeedComp::COMPONENT_NAME,
                     [] { UserData::getInstance()->upgradeMoveSpeedLevel(false); }, 8.f},
        DurationCase{"jump", ITEM_SPRING_SHOES, BoostJumpHighComp::COMPONENT_NAME,
                     [] { UserData::getInstance()->upgradeJumpHighLevel(false); }, 10.f},
        DurationCase{"weight", ITEM_WEIGHT, BoostWeightComp::COMPONENT_NAME, nullptr, 5.f}),
    ByName());

// Life and projectile items only mark the pick-up for one step.
TEST_F(BoostTest, PickUpMarksLastOneStep) {
    ASSERT_NE(playLevel("sweep.tmx"), nullptr);
    for (int item : {ITEM_LIFE, ITEM_BULLET}) hero->eatItem(item);
    PlayerBoostComp* life = componentNamed(hero, BoostIncreaseHPComp::COMPONENT_NAME);
    PlayerBoostComp* bullet = componentNamed(hero, BoostIncreaseBulletComp::COMPONENT_NAME);
    ASSERT_NE(life, nullptr);
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(life->isEnabled());
    EXPECT_TRUE(bullet->isEnabled());
    tickBoosts();
    EXPECT_FALSE(life->isEnabled());
    EXPECT_FALSE(bullet->isEnabled());
    // Running out only disabled the component, so this pick-up must switch the same object on
    // again.
    hero->eatItem(ITEM_LIFE);
    EXPECT_EQ(componentNamed(hero, BoostIncreaseHPComp::COMPONENT_NAME), life);
    EXPECT_TRUE(life->isEnabled());
}

// --- Speed and jump --------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    float startShare;  // of maxRunSpeed, while the boost runs
    float endShare;    // right after it ends
};
void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class SpeedBoostEndTest : public BoostTest, public ::testing::WithParamInterface<LimitCase> {};

// The end of the boost clamps the speed to the plain limit and keeps its sign: at -1.5 times
// maxRunSpeed the hero is left with -1 times. The cut is due in the boost's own tick, without
// waiting for a step of the hero.
TEST_P(SpeedBoostEndTest, EndingCutsTheSpeedAtOnce) {
    ASSERT_NE(playLevel("sweep.tmx"), nullptr);
    hero->eatItem(ITEM_SPEEDUP_SHOES);
    EXPECT_FLOAT_EQ(hero->speedMultiplier, 1.5f);
    hero->velocity.x = GetParam().startShare * hero->maxRunSpeed;
    // 5 s x 60 = 300 steps, plus one for rounding.
    tickBoosts(301);
    EXPECT_FLOAT_EQ(hero->speedMultiplier, 1.f);
    EXPECT_FLOAT_EQ(hero->velocity.x, GetParam().endShare * hero->maxRunSpeed);
}

// The two fast cases cover both signs. The slow one tells a clamp from a rescale: dividing by the
// multiplier would turn 0.5 into 0.33, and forcing the limit would give 1.
INSTANTIATE_TEST_SUITE_P(Boosts, SpeedBoostEndTest,
                         ::testing::Values(LimitCase{"runningRight", 1.5f, 1.f}, LimitCase{"runningLeft", -1.5f, -1.f},
                                           LimitCase{"slowerThanTheLimit", 0.5f, 0.5f}),
                         ByName());

// Switching the jump boost on cuts a speed beyond the new limit, too.
TEST_F(BoostTest, JumpMultiplierClampsTheVerticalSpeedBothWays) {
    ASSERT_NE(playLevel("sweep.tmx"), nullptr);
    const float limit = hero->maxVerticalSpeed;
    // Beyond even the boosted limit, so switching on has to cut it from 2 to 1.28 times the limit.
    hero->velocity.y = 2.f * limit;
    hero->eatItem(ITEM_SPRING_SHOES);
    EXPECT_FLOAT_EQ(hero->jumpMultiplier, 1.28f);
    EXPECT_FLOAT_EQ(hero->velocity.y, 1.28f * limit);
    // Now falling at exactly the boosted limit. This speed is allowed until the multiplier drops
    // back to 1, so the cut to -limit can only come from the boost ending.
    hero->velocity.y = -1.28f * limit;
    tickBoosts(301);
    EXPECT_FLOAT_EQ(hero->jumpMultiplier, 1.f);
    EXPECT_FLOAT_EQ(hero->velocity.y, -limit);
    // Inside both limits, so it must come through untouched; scaling by the multiplier would give
    // 0.64 times the limit.
    hero->velocity.y = 0.5f * limit;
    hero->eatItem(ITEM_SPRING_SHOES);
    EXPECT_FLOAT_EQ(hero->velocity.y, 0.5f * limit);
}

// --- Shield ----------------------------------------------------------------------------------

TEST_F(BoostTest, SecondShieldRestartsTheTimerButNotTheProtection) {
    ASSERT_NE(playLevel("sweep.tmx"), nullptr);
    hero->eatItem(ITEM_SHIELD);
    auto* shield = boost<BoostShieldComp>();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(hero->shieldTime, 300000);  // 5 s in milli-frames
    EXPECT_NE(hero->getActionByTag(BoostShieldComp::TINT_ACTION_TAG), nullptr);

    // 180 of the 300 steps pass, which leaves 120 frames, or 120000 milli-frames. The ticks do not
    // count shieldTime down, so the next line sets it to match.
    tickBoosts(180);
    hero->shieldTime = 120000;  // what the hero's own steps have left of it
    hero->eatItem(ITEM_SHIELD);
    EXPECT_FLOAT_EQ(shield->timeLeft, 5.f);
    // The boost's timer went back to 5 s, but the protection was not topped up, because the tint
    // from the first shield is still running.
    EXPECT_EQ(hero->shieldTime, 120000);
    EXPECT_EQ(hero->getNumberOfRunningActionsByTag(BoostShieldComp::TINT_ACTION_TAG), 1u);

    // Stopping a tint leaves the sprite in whatever colour it had reached, so the end of the boost
    // has to restore white itself.
    hero->setColor(qe::Color3B::RED);  // mid-tint
    tickBoosts(301);
    EXPECT_FALSE(shield->isEnabled());
    EXPECT_EQ(hero->getActionByTag(BoostShieldComp::TINT_ACTION_TAG), nullptr);
    EXPECT_EQ(hero->getColor(), qe::Color3B::WHITE);

    // Once the tint is gone, a new shield protects again.
    hero->eatItem(ITEM_SHIELD);
    EXPECT_EQ(hero->shieldTime, 300000);
}

// --- Effect sprites --------------------------------------------------------------------------

// Eating the same item again restarts the duration with the sprites it has.
TEST_F(BoostTest, EatingAgainRestartsWithoutDuplicatingSprites) {
    GameLayer* layer = playLevel("sweep.tmx");
    ASSERT_NE(layer, nullptr);
    hero->eatItem(ITEM_MAGNET);
    hero->eatItem(ITEM_WEIGHT);
    auto* magnet = boost<BoostMagnetComp>();
    auto* weight = boost<BoostWeightComp>();
    ASSERT_NE(magnet, nullptr);
    ASSERT_NE(weight, nullptr);
    qe::Sprite* aura = magnet->getEffectSprite();
    ASSERT_NE(aura, nullptr);
    ASSERT_NE(weight->getWeightSprite(), nullptr);
    ASSERT_NE(weight->getBobSprite(), nullptr);
    EXPECT_EQ(aura->getParent(), layer);
    // One below the hero, so the aura is drawn behind him.
    EXPECT_EQ(aura->getLocalZOrder(), hero->getLocalZOrder() - 1);
    EXPECT_EQ(weight->getWeightSprite()->getLocalZOrder(), hero->getLocalZOrder() - 1);
    // Counted while the aura, the weight and its second picture are all in the layer; the check
    // after the boosts end relies on these three being included.
    const size_t children = layer->getChildrenCount();

    // Uses up 2 s and sets the second picture bobbing, so that a restart shows in both the timers
    // and the offset.
    tickBoosts(120);
    hero->eatItem(ITEM_MAGNET);
    hero->eatItem(ITEM_WEIGHT);
    EXPECT_FLOAT_EQ(magnet->timeLeft, 5.f);
    EXPECT_FLOAT_EQ(weight->timeLeft, 5.f);
    // The restart also puts the bobbing back to its starting offset and direction.
    EXPECT_FLOAT_EQ(weight->bobOffset, -5.f / kScale);
    EXPECT_TRUE(weight->bobUp);
    EXPECT_EQ(magnet->getEffectSprite(), aura);
    EXPECT_EQ(layer->getChildrenCount(), children);

    tickBoosts(301);
    EXPECT_EQ(magnet->getEffectSprite(), nullptr);
    EXPECT_EQ(weight->getWeightSprite(), nullptr);
    EXPECT_EQ(weight->getBobSprite(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), children - 3);
}

TEST_F(BoostTest, AuraFollowsTheHero) {
    ASSERT_NE(playLevel("sweep.tmx"), nullptr);
    hero->eatItem(ITEM_MAGNET);
    // Moved after the pick-up, so a match shows that the tick updates the aura's position, not
    // just its creation.
    placeHero(200.f, 150.f);
    tickBoosts();
    ASSERT_NE(boost<BoostMagnetComp>()->getEffectSprite(), nullptr);
    EXPECT_EQ(boost<BoostMagnetComp>()->getEffectSprite()->getPosition(), hero->getPosition());
}

// The weight hangs 20 / scale points over the hero's head; the second
// picture sits 5 / scale points to the left and bobs 10 / scale points
// above and below it, one point per step.
TEST_F(BoostTest, WeightBobsBetweenItsLimitsOverTheHerosHead) {
    ASSERT_NE(playLevel("sweep.tmx"), nullptr);
    hero->eatItem(ITEM_WEIGHT);
    auto* weight = boost<BoostWeightComp>();
    ASSERT_NE(weight, nullptr);
    const float limit = 10.f / kScale;
    float low = 0.f, high = 0.f;
    int turns = 0;
    bool wasUp = weight->bobUp;
    for (int i = 0; i < 60; ++i) {
        tickBoosts();
        low = std::min(low, weight->bobOffset);
        high = std::max(high, weight->bobOffset);
        // Adds 1 whenever the direction differs from that of the step before.
        turns += weight->bobUp != wasUp;
        wasUp = weight->bobUp;
    }
    EXPECT_FLOAT_EQ(low, -limit);
    EXPECT_FLOAT_EQ(high, limit);
    // Starting at half the lower limit and going up, the picture turns near step 8 and then near
    // 18, 28, 38, 48 and 58. That is about six turns, and five leaves room for one at the edge.
    EXPECT_GE(turns, 5);  // 10 steps per sweep after the first

    const qe::Rect head = hero->getBoundingBox();
    qe::Sprite* hanging = weight->getWeightSprite();
    qe::Sprite* bobbing = weight->getBobSprite();
    // A sprite's position is its centre, so half its height is added to put its lower edge, not
    // its middle, 20 / scale points above the head.
    const float y = head.getMaxY() + hanging->getBoundingBox().size.height * 0.5f + 20.f / kScale;
    EXPECT_FLOAT_EQ(hanging->getPositionX(), head.getMidX());
    EXPECT_FLOAT_EQ(hanging->getPositionY(), y);
    EXPECT_FLOAT_EQ(bobbing->getPositionX(), head.getMidX() - 5.f / kScale);
    EXPECT_FLOAT_EQ(bobbing->getPositionY(), y + weight->bobOffset);
}

// --- Sweeping the item layer -----------------------------------------------------------------

// View at the level's start (0, 0, 480 x 320), the hero at x = 74: the
// magnet reaches 360 points. Columns 6, 8 and 15 are in reach; 17 is on
// screen but too far; 25 is off screen; 10 is hidden in a brick.
TEST_F(BoostTest, MagnetPullsVisibleItemsInReachOnly) {
    GameLayer* layer = playLevel("sweep.tmx");
    ASSERT_NE(layer, nullptr);
    layer->setPosition(0.f, 0.f);
    placeHero(kHeroX, kHeroY);
    struct Cell {
        int col;
        bool pulled;
    };
    // With 27-point tiles, column 15 starts at x = 405, 331 points from the hero. Column 17 starts
    // at 459, which is on screen but 385 away, and column 25 starts at 675. Keep column 10 last,
    // since the end of the test reads it through items.back().
    const std::vector<Cell> cells = {{6, true}, {8, true}, {15, true}, {17, false}, {25, false}, {10, false}};
    std::vector<RecordingItem*> items;
    for (const Cell& cell : cells) items.push_back(linkRecorder(layer, cell.col, 16));

    hero->eatItem(ITEM_MAGNET);
    tickBoosts(2);
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i].col);
        // Exactly one entry is expected after two ticks, so an item already pulled must not be
        // pulled again.
        EXPECT_EQ(items[i]->pulledBy, cells[i].pulled ? std::vector<Player*>{hero} : std::vector<Player*>{});
        EXPECT_EQ(cellEmpty(layer, cells[i].col, 16), cells[i].pulled);
        // Taken out of the tile's list first: the tile's removal leaves it alone.
        EXPECT_EQ(items[i]->getParent(), layer);
    }

    // Smashing the brick shows its coin, which the magnet then takes.
    layer->getTiledMap()->getGroundLayer()->smashTile(qe::Vec2(10.f, 16.f));
    tickBoosts();
    EXPECT_EQ(items.back()->pulledBy, std::vector<Player*>{hero});
    EXPECT_TRUE(cellEmpty(layer, 10, 16));
}

// View scrolled to x = 540: the weight's area spans x 396 to 1020 (0.3
// screen widths more on the left) and y 0 to 480 (half a screen higher).
TEST_F(BoostTest, WeightDropsVisibleItemsOfTheWidenedViewOnce) {
    GameLayer* layer = playLevel("sweep.tmx");
    ASSERT_NE(layer, nullptr);
    // Scrolling the view right moves the layer left, hence the minus sign.
    layer->setPosition(-540.f, 0.f);
    placeHero(700.f, kHeroY);
    struct Cell {
        int col, row;
        bool dropped;
    };
    // Column 12 ends at x = 351, left of 396, and column 38 starts at 1026, right of 1020. Row 3
    // starts at y = 16 x 27 = 432, under the 480 limit, and row 0 at 513, over it. Column 20 is
    // inside the area and must still stay, so position alone does not decide.
    const std::vector<Cell> cells = {{12, 16, false}, {15, 16, true}, {17, 16, true}, {25, 16, true},
                                     {25, 3, true},   {38, 16, false}, {30, 0, false}, {20, 16, false}};
    std::vector<RecordingItem*> items;
    for (const Cell& cell : cells) items.push_back(linkRecorder(layer, cell.col, cell.row));

    hero->eatItem(ITEM_WEIGHT);
    // Three ticks sweep the same area repeatedly, while the count below allows a single drop per
    // item.
    tickBoosts(3);
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << cells[i].col << "," << cells[i].row);
        EXPECT_EQ(items[i]->drops, cells[i].dropped ? 1 : 0);
        EXPECT_TRUE(items[i]->pulledBy.empty());
        EXPECT_EQ(cellEmpty(layer, cells[i].col, cells[i].row), cells[i].dropped);
    }
}

// Away from the game layer there is no item layer to sweep.
TEST_F(BoostTest, SweepsNeedTheHeroInTheGameLayer) {
    GameLayer* layer = playLevel("sweep.tmx");
    ASSERT_NE(layer, nullptr);
    // Column 6 is within the magnet's reach from this hero position, so only his place in the node
    // tree can keep the item where it is.
    RecordingItem* item = linkRecorder(layer, 6, 16);
    // Holds a reference while the hero has no parent; without it, leaving the layer could destroy
    // him before he is added to the other node.
    qe::RefPtr<Player> keep = hero;
    qe::Node* elsewhere = qe::Node::create();
    layer->addChild(elsewhere);
    hero->removeFromParentAndCleanup(false);
    elsewhere->addChild(hero);
    placeHero(kHeroX, kHeroY);
    hero->eatItem(ITEM_MAGNET);
    hero->eatItem(ITEM_WEIGHT);
    tickBoosts(2);
    EXPECT_TRUE(item->pulledBy.empty());
    EXPECT_EQ(item->drops, 0);
    EXPECT_FALSE(cellEmpty(layer, 6, 16));
    EXPECT_NE(boost<BoostWeightComp>()->getWeightSprite(), nullptr);  // the pictures still show
}

// --- HUD -------------------------------------------------------------------------------------

struct IndicatorCase {
    const char* name;
    int item;
    int kind;  // BoostItemUINode kind; -1 for none
};
void PrintTo(const IndicatorCase& c, std::ostream* out) { *out << c.name; }

class BoostIndicatorTest : public BoostTest, public ::testing::WithParamInterface<IndicatorCase> {};

TEST_P(BoostIndicatorTest, TimedBoostStartsItsOwnCountdownOnly) {
    GameLayer* layer = playLevel("sweep.tmx");
    ASSERT_NE(layer, nullptr);
    HUDNode* hud = layer->getHud();
    ASSERT_NE(hud, nullptr);
    // The boosts reach the rings through the hero's own pointer, so it must be the HUD inspected
    // below.
    ASSERT_EQ(hero->hud, hud);
    hero->eatItem(GetParam().item);
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        BoostItemUINode* indicator = hud->getIndicator(kind);
        ASSERT_NE(indicator, nullptr);
        ASSERT_NE(indicator->getRing(), nullptr);
        // True for the matching ring and false for the other three. The weight's kind of -1
        // matches no ring, so there all four must be idle.
        EXPECT_EQ(indicator->getRing()->getActionByTag(BoostItemUINode::kCountdownActionTag) != nullptr,
                  kind == GetParam().kind);
    }
}

INSTANTIATE_TEST_SUITE_P(Boosts, BoostIndicatorTest,
                         ::testing::Values(IndicatorCase{"shield", ITEM_SHIELD, BoostItemUINode::SHIELD},
                                           IndicatorCase{"magnet", ITEM_MAGNET, BoostItemUINode::MAGNET},
                                           IndicatorCase{"speed", ITEM_SPEEDUP_SHOES, BoostItemUINode::SPEED},
                                           IndicatorCase{"jump", ITEM_SPRING_SHOES, BoostItemUINode::JUMP},
                                           IndicatorCase{"weight", ITEM_WEIGHT, -1}),
                         ByName());
