#include "actors/CollisionFlags.h"
#include "actors/MovingItemSprite.h"
#include "actors/StaticItemSprite.h"
#include "actors/TreasureCoinSprite.h"
#include "engine/event/EventDispatcher.h"
#include "level/GameLayer.h"
#include "level/MoveToTargetComp.h"
#include "map/Tile.h"
#include "tests/actors/ActorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace qbtest;
using F = CollisionFlags;

namespace {

// Cases print as their names in failure messages.
using qbtest::operator<<;

constexpr float kItemSide = 20.f;     // points: the 40-pixel test pictures
constexpr float kMaxFall = 12.f / kScale;
constexpr float kSlopeStick = 10.f / kScale;

const char* const kItemFrames[] = {
    "images/tile/coin_1.png",          "images/tile/item_bullet.png",       "images/tile/item_extratime.png",
    "images/tile/item_life.png",       "images/tile/item_magnet.png",       "images/tile/item_shield.png",
    "images/tile/item_springshoes.png", "images/tile/item_speedupshoes.png", "images/tile/item_treasure.png",
    "images/tile/item_wieght_1.png",
};

class ItemTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        for (const char* name : kItemFrames) addFrame(name, 40, 40);
        for (int i = 2; i <= 6; ++i) addFrame("images/tile/coin_" + std::to_string(i) + ".png", 40, 40);
        LevelData::getInstance()->totalCoins = 100;
    }

    qe::RefPtr<MovingItemSprite> fallingItem(float x, float y, int rows = 8, int cols = 8) {
        qe::RefPtr<MovingItemSprite> item =
            MovingItemSprite::create(ITEM_BULLET, x, y, qe::Size(kTile, kTile), rows, cols);
        EXPECT_TRUE(item);
        return item;
    }

    void stepItem(MovingItemSprite* item, TiledLayer* ground, std::vector<TiledLayer*> masks = {}) {
        item->update(kStep, ground, masks, gravity);
    }

    // A running scene with a plain layer holding the hero sprite at `at`.
    qe::Node* sceneWithHero(const qe::Vec2& at) {
        qe::Scene* scene = runScene();
        qe::Node* layer = qe::Node::create();
        scene->addChild(layer);
        hero = makeHero(0, 0, 20, 40);
        hero->setPosition(at);
        layer->addChild(hero.get(), GameLayer::Z_HERO);
        return layer;
    }

    qe::RefPtr<TreasureCoinSprite> coinIn(qe::Node* layer, const qe::Vec2& at) {
        qe::RefPtr<TreasureCoinSprite> coin = TreasureCoinSprite::create(hero.get());
        EXPECT_TRUE(coin);
        coin->setVisible(false);
        coin->setPosition(at);
        layer->addChild(coin.get(), GameLayer::Z_TREASURE_COIN);
        return coin;
    }

    static void dispatchLevelCompleted() {
        qe::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameLayer::EVENT_LEVEL_COMPLETED);
    }

    qe::RefPtr<Player> hero;
};

// --- Creation ----------------------------------------------------------------------------

TEST_F(ItemTest, ItemsTakeTheirPicturesBoxAndCellAndUnknownKindsAreNotMade) {
    qe::RefPtr<StaticItemSprite> placed = StaticItemSprite::create(ITEM_TREASURE, 3, 4, qe::Vec2(100, 50));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->getPosition(), qe::Vec2(100, 50));
    EXPECT_EQ(placed->position, qe::Vec2(100 - kItemSide / 2, 50 - kItemSide / 2));
    EXPECT_EQ(placed->size, qe::Size(kItemSide, kItemSide));
    EXPECT_EQ(placed->column, 3);
    EXPECT_EQ(placed->row, 4);
    EXPECT_EQ(placed->itemType, ITEM_TREASURE);

    // The size given to a falling item is replaced by its picture's.
    qe::RefPtr<MovingItemSprite> falling = MovingItemSprite::create(ITEM_LIFE, 10, 20, 99, 99, 0, 0, 0, 0,
                                                                    qe::Vec2(1, 2), qe::Size(kTile, kTile), 8, 8);
    ASSERT_TRUE(falling);
    EXPECT_EQ(falling->size, qe::Size(kItemSide, kItemSide));
    EXPECT_EQ(falling->getPosition(), qe::Vec2(20, 30));
    EXPECT_EQ(falling->velocity, qe::Vec2(1, 2));
    EXPECT_EQ(falling->moveState, MOVE_FALL);

    for (int type : {int(ITEM_NONE), 10}) {
        EXPECT_FALSE(StaticItemSprite::create(type, 0, 0, qe::Vec2())) << type;
        EXPECT_FALSE(MovingItemSprite::create(type, 0, 0, qe::Size(kTile, kTile), 8, 8)) << type;
    }
    qe::SpriteFrameCache::getInstance()->removeSpriteFrameByName("images/tile/item_magnet.png");
    EXPECT_FALSE(StaticItemSprite::create(ITEM_MAGNET, 0, 0, qe::Vec2()));
    EXPECT_FALSE(MovingItemSprite::create(ITEM_MAGNET, 0, 0, qe::Size(kTile, kTile), 8, 8));
}

// --- Falling items: slopes ------------------------------------------------------------

// Ground on the bottom row (or only left of the slope, which then ends over
// a drop); one full-height slope on the row above it.
Grid slopeGrid(int col, int slopeId, bool groundBeyond = true) {
    Grid rows(8, std::vector<int>(8, 0));
    for (int c = 0; c < 8; ++c)
        if (groundBeyond || c < col) rows[7][size_t(c)] = 9;
    rows[6][size_t(col)] = slopeId;
    return rows;
}

struct SlideCase {
    std::string name;
    int slopeId;
    int col;
    float direction;
};

class SlideOnSlope : public ItemTest, public ::testing::WithParamInterface<SlideCase> {};

// Down the slope the item gains one point a frame up to three; the frame
// after its box clears the slope it stands still, without slowing first.
TEST_P(SlideOnSlope, DriftsDownhillUpToThreePointsAFrameAndStopsAtOnceOnTheFlat) {
    const SlideCase& c = GetParam();
    qe::RefPtr<TiledLayer> ground = gridLayer(slopeGrid(c.col, c.slopeId));
    const float slopeLeft = float(c.col) * kTile, slopeRight = slopeLeft + kTile;
    qe::RefPtr<MovingItemSprite> item = fallingItem(slopeLeft + kTile / 2 - kItemSide / 2, 60);
    ASSERT_TRUE(item);

    std::vector<float> speeds;
    int clearedAt = -1;
    float restX = 0.f;
    for (int frame = 0; frame < 40; ++frame) {
        stepItem(item.get(), ground.get());
        float vx = item->velocity.x * c.direction;
        if (vx != 0.f) speeds.push_back(vx);
        if (clearedAt >= 0) {
            EXPECT_EQ(item->velocity.x, 0.f) << "frame " << frame;
            EXPECT_EQ(item->position.x, restX) << "frame " << frame;
        }
        bool clear = item->getRight() <= slopeLeft || item->getLeft() >= slopeRight;
        if (clearedAt < 0 && !speeds.empty() && clear) {
            clearedAt = frame;
            restX = item->position.x;
        }
    }
    ASSERT_GE(speeds.size(), 4u);
    EXPECT_EQ(speeds[0], 1.f);
    EXPECT_EQ(speeds[1], 2.f);
    EXPECT_EQ(speeds[2], 3.f);
    EXPECT_EQ(*std::max_element(speeds.begin(), speeds.end()), 3.f);
    EXPECT_GE(clearedAt, 0) << "never left the slope";
    EXPECT_TRUE(item->grounded);
    EXPECT_FLOAT_EQ(item->getBottom(), kTile);
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlideOnSlope,
                         ::testing::Values(SlideCase{"FallingToTheRight", 16, 2, 1.f},
                                           SlideCase{"RisingToTheRight", 11, 5, -1.f}),
                         ByName());

struct StickCase {
    std::string name;
    float gravityY;
};

class SlopeStick : public ItemTest, public ::testing::WithParamInterface<StickCase> {};

// While on the slope the item is pulled down by slopeStick every frame, so
// even a weak gravity keeps it on the surface as it speeds up; in the frame
// its middle passes the slope's lower end over a drop, the pull is given back.
TEST_P(SlopeStick, HoldsTheItemOnTheSlopeAndIsGivenBackWhenItLeaves) {
    gravity = qe::Vec2(0.f, GetParam().gravityY);
    qe::RefPtr<TiledLayer> ground = gridLayer(slopeGrid(2, 16, false));
    const float slopeRight = 3 * kTile;
    // Resting on the surface, its middle halfway down the slope.
    qe::RefPtr<MovingItemSprite> item = fallingItem(2 * kTile + kTile / 2 - kItemSide / 2, kTile + kTile / 2);
    ASSERT_TRUE(item);

    bool left = false;
    for (int frame = 0; frame < 30 && !left; ++frame) {
        const float yBefore = item->position.y;
        stepItem(item.get(), ground.get());
        const float middle = item->getPlatformCollisionBound().getMidX();
        if (middle <= slopeRight) {
            EXPECT_EQ(item->slopeKind, 2) << "frame " << frame << ": came off the surface";
            continue;
        }
        left = true;
        const float fall = std::max(-kMaxFall, gravity.y - kSlopeStick);
        EXPECT_EQ(item->slopeKind, 0);
        EXPECT_FALSE(item->grounded);
        EXPECT_FLOAT_EQ(item->velocity.y, fall + kSlopeStick);
        EXPECT_FLOAT_EQ(item->position.y, yBefore + fall + kSlopeStick);
    }
    EXPECT_TRUE(left) << "never reached the slope's end";
}

INSTANTIATE_TEST_SUITE_P(Gravities, SlopeStick,
                         ::testing::Values(StickCase{"LevelGravity", -80.f / kScale}, StickCase{"WeakGravity", -0.5f}),
                         ByName());

// --- Falling items: walls, landing, masks, leaving the level ------------------------------

struct WallCase {
    std::string name;
    float x;  // of the item's box, at y 110 (inside one wall tile's row)
    std::vector<float> pushes;
};

class WallPush : public ItemTest, public ::testing::WithParamInterface<WallCase> {};

// A wall column (x 108 to 135) from the ground to the top. The item is
// pushed out by at most four points a frame and goes on falling at full speed.
TEST_P(WallPush, PushesAFallingItemOutAtMostFourPointsAFrameKeepingItsFall) {
    const WallCase& c = GetParam();
    Grid rows(8, std::vector<int>(8, 0));
    rows[7] = std::vector<int>(8, 9);
    for (int r = 0; r < 7; ++r) rows[size_t(r)][4] = 9;
    qe::RefPtr<TiledLayer> ground = gridLayer(rows);
    qe::RefPtr<MovingItemSprite> item = fallingItem(c.x, 110);
    ASSERT_TRUE(item);
    for (size_t frame = 0; frame < c.pushes.size(); ++frame) {
        const float xBefore = item->position.x;
        stepItem(item.get(), ground.get());
        EXPECT_FLOAT_EQ(item->position.x - xBefore, c.pushes[frame]) << "frame " << frame;
        EXPECT_EQ(item->hitWall, c.pushes[frame] != 0.f) << "frame " << frame;
        EXPECT_EQ(item->velocity.y, -kMaxFall) << "frame " << frame;
        EXPECT_EQ(item->velocity.x, 0.f) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, WallPush,
                         ::testing::Values(WallCase{"TenPointsIntoItsLeftFace", 98, {-4, -4, -2, 0}},
                                           WallCase{"TenPointsIntoItsRightFace", 125, {4, 4, 2, 0}},
                                           WallCase{"ThreePointsIn", 91, {-3, 0}}),
                         ByName());

struct LandingCase {
    std::string name;
    uint16_t flags;
    float prevY;  // the surface is at 27
    bool lands;
    bool oneWay;
};

class Landing : public ItemTest, public ::testing::WithParamInterface<LandingCase> {};

// A face that is only a top (no bottom, not a ledge) holds the item only if
// it was on or above the surface before the step; every other face holds it.
TEST_P(Landing, ATopOnlyFaceHoldsOnlyAnItemThatCameFromAbove) {
    const LandingCase& c = GetParam();
    qe::RefPtr<MovingItemSprite> item = fallingItem(5, 24);  // 3 points into a tile at (0, 0)
    ASSERT_TRUE(item);
    item->collidableTiles.clear();
    item->collidableTiles.tiles.emplace_back(qe::Vec2(0, 0), qe::Size(kTile, kTile));
    item->collidableTiles.flags.push_back(c.flags);
    item->collidableTiles.gids.push_back(1);
    item->prevPosition = qe::Vec2(5, c.prevY);
    item->velocity = qe::Vec2(0, -1);
    item->resolveTileCollisions(false, nullptr);
    EXPECT_EQ(item->grounded, c.lands);
    EXPECT_EQ(item->onOneWay, c.oneWay);
    EXPECT_FLOAT_EQ(item->position.y, c.lands ? kTile : 24.f);
    EXPECT_EQ(item->velocity.y, c.lands ? 0.f : -1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, Landing,
    ::testing::Values(LandingCase{"TopOnlyFromAbove", F::SOLID_TOP, 30, true, false},
                      LandingCase{"TopOnlyFromTheSurfaceItself", F::SOLID_TOP, 27, true, false},
                      LandingCase{"TopOnlyFromBelowTheSurface", F::SOLID_TOP, 26.5f, false, false},
                      LandingCase{"LedgeFromBelowTheSurface", F::LEDGE, 26.5f, true, true},
                      LandingCase{"TopAndBottomFromBelowTheSurface", F::SOLID_TOP | F::SOLID_BOTTOM, 26.5f, true,
                                  false},
                      LandingCase{"BlockFromBelowTheSurface", F::SOLID, 26.5f, true, false}),
    ByName());

// Behind a shown mask the item is hidden and joins the mask's list; a
// hidden mask shows it; out of the mask it leaves the list and is shown.
TEST_F(ItemTest, AMaskHidesTheItemExactlyWhileItIsShownAndReleasesItWhenItLeaves) {
    Grid cells(8, std::vector<int>(8, 0));
    cells[1][1] = 1;  // x 27 to 54, y 162 to 189
    qe::RefPtr<TiledLayer> mask = gridLayer(cells, "mask");
    mask->setMask(true);
    qe::RefPtr<MovingItemSprite> item = fallingItem(30, 185);
    ASSERT_TRUE(item);

    mask->setVisible(true);
    stepItem(item.get(), nullptr, {mask.get()});
    EXPECT_TRUE(mask->isMasking(item.get()));
    EXPECT_FALSE(item->isVisible());

    mask->setVisible(false);
    stepItem(item.get(), nullptr, {mask.get()});
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(mask->getMaskedNodes().size(), 1u);  // listed once

    mask->setVisible(true);
    for (int i = 0; i < 10 && mask->isMasking(item.get()); ++i) stepItem(item.get(), nullptr, {mask.get()});
    EXPECT_FALSE(mask->isMasking(item.get()));
    EXPECT_TRUE(item->isVisible());
    EXPECT_LE(item->getTop(), 6 * kTile);  // below the masked row
}

// It dies once more than half of it is below the level or left of it.
TEST_F(ItemTest, AnItemDiesWhenHalfOfItHasLeftTheLevelDownwardsOrToTheLeft) {
    struct Case {
        const char* name;
        float x, y;
        bool dead;
    };
    Grid flat(8, std::vector<int>(8, 0));
    flat[7] = {9, 9, 9, 9, 9, 9, 9, 0};  // a hole in the last column, x 189 to 216
    qe::RefPtr<TiledLayer> ground = gridLayer(flat);
    for (const Case& c : {Case{"StandingHalfOutOnTheLeft", -kItemSide / 2 + 0.25f, kTile, false},
                          Case{"StandingMoreThanHalfOutOnTheLeft", -kItemSide / 2 - 0.25f, kTile, true},
                          Case{"FallingBelowTheBottom", 195, -kItemSide / 2 + kMaxFall - 0.25f, true},
                          Case{"FallingToJustAboveHalfBelowTheBottom", 195, -kItemSide / 2 + kMaxFall + 0.25f, false}}) {
        SCOPED_TRACE(c.name);
        qe::RefPtr<MovingItemSprite> item = fallingItem(c.x, c.y);
        ASSERT_TRUE(item);
        stepItem(item.get(), ground.get());
        EXPECT_EQ(item->dead, c.dead);
        const bool deadBefore = item->dead;
        const qe::Vec2 at = item->position;
        stepItem(item.get(), ground.get());
        if (deadBefore) {
            EXPECT_EQ(item->position, at) << "a dead item moved";
        }
    }
}

// --- Treasure coins -----------------------------------------------------------------------

// The treasure leaves: its coins start 0.1 s apart, the last of the list
// first; each flies to the hero and counts once.
TEST_F(ItemTest, ATreasureReleasesItsFifteenCoinsATenthOfASecondApartAndEachCountsOnce) {
    qe::Node* layer = sceneWithHero(qe::Vec2(260, 100));
    qe::RefPtr<StaticItemSprite> treasure = StaticItemSprite::create(ITEM_TREASURE, 0, 0, qe::Vec2(200, 100));
    ASSERT_TRUE(treasure);
    std::vector<qe::RefPtr<TreasureCoinSprite>> coins;
    for (int i = 0; i < TreasureCoinSprite::COINS_PER_TREASURE; ++i) {
        coins.push_back(coinIn(layer, qe::Vec2(0, 0)));
        treasure->treasureCoins.push_back(coins.back().get());
    }
    layer->addChild(treasure.get(), GameLayer::Z_ITEM);
    step(1);
    treasure->removeFromParent();
    EXPECT_TRUE(treasure->treasureCoins.empty());

    const size_t n = coins.size();
    std::vector<int> shownAt(n, -1);
    for (int frame = 1; frame <= 600; ++frame) {
        step(1);
        for (size_t i = 0; i < n; ++i)
            if (shownAt[i] < 0 && coins[i]->isVisible()) shownAt[i] = frame;
    }
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("coin " + std::to_string(i));
        const int launch = int(n - 1 - i);  // the last coin goes first
        ASSERT_GE(shownAt[i], 0);
        EXPECT_NEAR(shownAt[i] - shownAt[n - 1], launch * 6, 1);
        EXPECT_TRUE(coins[i]->collected);
        EXPECT_EQ(coins[i]->getParent(), nullptr);
    }
    EXPECT_EQ(shownAt[n - 1], 1);
    EXPECT_EQ(LevelData::getInstance()->coins, 15);
}

// A falling treasure launches its coins only when the hero took it; one
// that fell out of the level takes them nowhere.
TEST_F(ItemTest, AFallingTreasureReleasesItsCoinsOnlyWhenEaten) {
    for (bool eaten : {true, false}) {
        SCOPED_TRACE(eaten ? "eaten" : "fell out");
        qe::Node* layer = sceneWithHero(qe::Vec2(300, 100));
        qe::RefPtr<MovingItemSprite> treasure =
            MovingItemSprite::create(ITEM_TREASURE, 90, 90, qe::Size(kTile, kTile), 8, 8);
        ASSERT_TRUE(treasure);
        qe::RefPtr<TreasureCoinSprite> coin = coinIn(layer, qe::Vec2(0, 0));
        treasure->treasureCoins.push_back(coin.get());
        layer->addChild(treasure.get(), GameLayer::Z_ITEM);
        step(1);
        treasure->dead = true;
        treasure->eaten = eaten;
        treasure->removeFromParentAndCleanup(true);
        step(1);
        EXPECT_EQ(treasure->treasureCoins.empty(), eaten);
        EXPECT_EQ(coin->isVisible(), eaten);
        // Launched from where the treasure was (it rises straight up from there).
        EXPECT_EQ(coin->getPositionX(), eaten ? treasure->getPositionX() : 0.f);
        qe::Director::getInstance()->reset();
    }
}

// A coin in flight touching the hero in the frame the level is won counts
// once, whichever comes first.
TEST_F(ItemTest, ACoinTouchedInTheFrameTheLevelIsWonCountsOnce) {
    for (bool eventFirst : {true, false}) {
        SCOPED_TRACE(eventFirst ? "event first" : "touch first");
        LevelData::getInstance()->coins = 0;
        qe::Node* layer = sceneWithHero(qe::Vec2(300, 100));
        qe::RefPtr<TreasureCoinSprite> coin = coinIn(layer, qe::Vec2(100, 100));
        coin->moveToPlayer(0.f);
        for (int i = 0; i < 120 && !coin->moving; ++i) step(1);
        ASSERT_TRUE(coin->moving);
        ASSERT_FALSE(coin->collected);
        coin->setPosition(hero->getPosition());
        if (eventFirst) dispatchLevelCompleted();
        coin->update(kStep);
        if (!eventFirst) dispatchLevelCompleted();
        EXPECT_EQ(LevelData::getInstance()->coins, 1);
        EXPECT_EQ(coin->getParent(), nullptr);
        step(2);
        EXPECT_EQ(LevelData::getInstance()->coins, 1);
        qe::Director::getInstance()->reset();
    }
}

// Winning counts the coins already shown; those still waiting to pop up,
// and those never launched, stay uncounted.
TEST_F(ItemTest, WinningCountsShownCoinsAtOnceButNotHiddenOnes) {
    qe::Node* layer = sceneWithHero(qe::Vec2(400, 300));
    qe::RefPtr<TreasureCoinSprite> idle = coinIn(layer, qe::Vec2(100, 100));
    qe::RefPtr<TreasureCoinSprite> waiting = coinIn(layer, qe::Vec2(100, 100));
    qe::RefPtr<TreasureCoinSprite> shown = coinIn(layer, qe::Vec2(100, 100));
    waiting->moveToPlayer(1.f);
    shown->moveToPlayer(0.f);
    step(10);
    ASSERT_TRUE(shown->isVisible());
    ASSERT_FALSE(waiting->isVisible());
    dispatchLevelCompleted();
    EXPECT_EQ(LevelData::getInstance()->coins, 1);
    EXPECT_TRUE(shown->collected);
    EXPECT_FALSE(waiting->collected);
    EXPECT_FALSE(idle->collected);
    EXPECT_EQ(waiting->getParent(), layer);
    EXPECT_EQ(idle->getParent(), layer);
}

// --- Magnet -------------------------------------------------------------------------------

// The hero eats the item only within one point of his sprite's position;
// the item leaves its parent a tenth of a second later.
TEST_F(ItemTest, TheMagnetDeliversWithinOnePointAndTheItemGoesATenthOfASecondLater) {
    struct Case {
        const char* name;
        float distance;
        bool eaten;
    };
    for (const Case& c : {Case{"OnTheHero", 0.f, true}, Case{"OnePointAway", 1.f, true},
                          Case{"JustBeyondOnePoint", 1.01f, false}}) {
        SCOPED_TRACE(c.name);
        LevelData::getInstance()->coins = 0;
        qe::Node* layer = sceneWithHero(qe::Vec2(100, 100));
        qe::RefPtr<StaticItemSprite> item = StaticItemSprite::create(ITEM_COIN, 0, 0, qe::Vec2(100 + c.distance, 100));
        ASSERT_TRUE(item);
        layer->addChild(item.get(), GameLayer::Z_ITEM);
        item->magnetTarget = hero.get();
        item->scheduleMoveToPlayer(kStep);
        EXPECT_EQ(LevelData::getInstance()->coins, c.eaten ? 1 : 0);
        EXPECT_EQ(item->magnetTarget == nullptr, c.eaten);
        if (c.eaten) {
            step(5);
            EXPECT_EQ(item->getParent(), layer) << "gone before 0.1 s";
            step(2);
            EXPECT_EQ(item->getParent(), nullptr) << "still there after 0.1 s";
        }
        qe::Director::getInstance()->reset();
    }
}

TEST_F(ItemTest, TheMagnetPullsTheItemOntoTheHeroWhoEatsItOnce) {
    qe::Node* layer = sceneWithHero(qe::Vec2(100, 100));
    qe::RefPtr<StaticItemSprite> item = StaticItemSprite::create(ITEM_COIN, 0, 0, qe::Vec2(160, 140));
    ASSERT_TRUE(item);
    layer->addChild(item.get(), GameLayer::Z_ITEM);
    item->moveToPlayerByMagnet(hero.get());
    auto* pull = dynamic_cast<MoveToTargetComp*>(item->getComponent(MoveToTargetComp::COMPONENT_NAME));
    ASSERT_NE(pull, nullptr);
    EXPECT_FLOAT_EQ(pull->getAcceleration(), 0.1f);
    int frames = 0;
    while (item->getParent() && frames < 300) {
        step(1);
        ++frames;
    }
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(LevelData::getInstance()->coins, 1);
    EXPECT_EQ(item->magnetTarget, nullptr);
    // 72 points away, speed growing by 0.2 a frame: about 27 frames, then 0.1 s.
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 45);
}

// Outside the game layer there is nothing to fall in: the item only goes.
TEST_F(ItemTest, ChangingToAFallingItemOutsideTheGameLayerOnlyRemovesTheItem) {
    qe::Node* layer = sceneWithHero(qe::Vec2(100, 100));
    qe::RefPtr<StaticItemSprite> item = StaticItemSprite::create(ITEM_COIN, 0, 0, qe::Vec2(160, 140));
    ASSERT_TRUE(item);
    layer->addChild(item.get(), GameLayer::Z_ITEM);
    const size_t children = layer->getChildrenCount();
    item->changeToMovingItemSprite();
    EXPECT_EQ(item->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), children - 1);
}

} // namespace
