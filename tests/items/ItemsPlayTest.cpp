#include "tests/play/PlayTestSupport.h"

#include "actors/MovingItemSprite.h"
#include "actors/StaticItemSprite.h"
#include "actors/TreasureCoinSprite.h"
#include "map/Tile.h"
#include "map/TiledMap.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace playtest;

namespace {

const std::string kItemLevels = std::string(QB_TEST_FIXTURES) + "/items/";
constexpr int kBannerFrames = 300;  // more than the level-start banner stays
constexpr float kGroundTop = 2 * kTile;

class ItemsPlayTest : public PlayTest {
protected:
    std::string levelFolder() const override { return kItemLevels; }

    // A fixture level of tests/fixtures/items in a running scene, its level loop started.
    GameLayer* playItems(const std::string& name) {
        GameLayer* layer = playLevel(name);
        if (!layer) return nullptr;
        EXPECT_TRUE(startPlay(layer, kBannerFrames));
        return layer;
    }

    static StaticItemSprite* placedAt(GameLayer* layer, int column) {
        for (StaticItemSprite* item : layer->getStaticItems())
            if (item->column == column) return item;
        return nullptr;
    }

    static std::vector<qe::RefPtr<TreasureCoinSprite>> coinsOf(StaticItemSprite* treasure) {
        std::vector<qe::RefPtr<TreasureCoinSprite>> coins;
        for (TreasureCoinSprite* coin : treasure->treasureCoins) coins.emplace_back(coin);
        return coins;
    }

    static int coinsInLayer(GameLayer* layer) {
        int n = 0;
        for (qe::Node* child : layer->getChildren()) n += dynamic_cast<TreasureCoinSprite*>(child) ? 1 : 0;
        return n;
    }
};

// Two coins and a treasure on the way: the hero takes them through the item
// layer, the treasure's coins fly to him, and the level counts 2 + 15.
TEST_F(ItemsPlayTest, TheHeroRunsOverCoinsAndATreasureAndTheLevelCountsThem) {
    GameLayer* layer = playItems("items.tmx");
    ASSERT_NE(layer, nullptr);
    LevelData* level = LevelData::getInstance();
    EXPECT_EQ(level->totalCoins, 2 + 15 + 15);
    ASSERT_EQ(layer->getStaticItems().size(), 4u);
    EXPECT_EQ(coinsInLayer(layer), 30);

    // Culled to the screen: the high treasure beyond its right edge is hidden.
    step(1);
    StaticItemSprite* farTreasure = placedAt(layer, 20);
    ASSERT_NE(farTreasure, nullptr);
    EXPECT_EQ(layer->getStaticItemsInView().size(), 3u);
    EXPECT_FALSE(farTreasure->isVisible());
    EXPECT_FALSE(layer->getStaticItemsInView().contains(farTreasure));

    std::vector<qe::RefPtr<StaticItemSprite>> onTheWay = {placedAt(layer, 6), placedAt(layer, 8), placedAt(layer, 10)};
    std::vector<qe::RefPtr<TreasureCoinSprite>> coins = coinsOf(onTheWay.back().get());
    ASSERT_EQ(coins.size(), 15u);

    layer->onButtonRightEvent(true);
    ASSERT_TRUE(stepUntil([&] { return level->coins == 17; }, 600)) << "coins: " << level->coins;
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::PLAYING);  // counted in play, not by the win
    for (const auto& item : onTheWay) EXPECT_EQ(item->getParent(), nullptr);
    for (const auto& coin : coins) {
        EXPECT_TRUE(coin->collected);
        EXPECT_EQ(coin->getParent(), nullptr);
    }
    EXPECT_EQ(coinsInLayer(layer), 15);  // the high treasure's, still waiting
    step(60);
    EXPECT_EQ(level->coins, 17);
}

// The goal three tiles after the treasure: winning counts the coins already
// flying, while those still waiting to pop up stay hidden and uncounted.
TEST_F(ItemsPlayTest, WinningRightAfterATreasureCountsOnlyItsCoinsAlreadyShown) {
    GameLayer* layer = playItems("goal_after_treasure.tmx");
    ASSERT_NE(layer, nullptr);
    LevelData* level = LevelData::getInstance();
    StaticItemSprite* treasure = placedAt(layer, 10);
    ASSERT_NE(treasure, nullptr);
    std::vector<qe::RefPtr<TreasureCoinSprite>> coins = coinsOf(treasure);

    layer->onButtonRightEvent(true);
    ASSERT_TRUE(stepUntil([&] { return layer->getPlayState() == GameLayer::PlayState::COMPLETED; }, 600));
    int counted = 0, waiting = 0;
    for (const auto& coin : coins) {
        if (coin->collected) {
            ++counted;
            EXPECT_EQ(coin->getParent(), nullptr);
        } else {
            ++waiting;
            EXPECT_FALSE(coin->isVisible());
            EXPECT_EQ(coin->getParent(), layer);
        }
    }
    EXPECT_GT(counted, 0);
    EXPECT_GT(waiting, 0);
    EXPECT_EQ(level->coins, 2 + counted);
}

// The weight boost's step: the high treasure becomes a falling item, lands
// on the ground, the hero runs into it, and its coins fly to him.
TEST_F(ItemsPlayTest, ATreasureTurnedIntoAFallingItemLandsAndReleasesItsCoinsWhenTaken) {
    GameLayer* layer = playItems("items.tmx");
    ASSERT_NE(layer, nullptr);
    LevelData* level = LevelData::getInstance();
    qe::RefPtr<StaticItemSprite> treasure = placedAt(layer, 20);
    ASSERT_TRUE(treasure);
    std::vector<qe::RefPtr<TreasureCoinSprite>> coins = coinsOf(treasure.get());
    const qe::Vec2 corner = treasure->position;

    treasure->changeToMovingItemSprite();
    EXPECT_EQ(treasure->getParent(), nullptr);
    EXPECT_TRUE(treasure->treasureCoins.empty());
    ASSERT_EQ(layer->getMovingItems().size(), 1u);
    qe::RefPtr<MovingItemSprite> falling = layer->getMovingItems().at(0);
    EXPECT_EQ(falling->getParent(), layer);
    EXPECT_EQ(falling->getLocalZOrder(), GameLayer::Z_ITEM);
    EXPECT_EQ(falling->itemType, ITEM_TREASURE);
    EXPECT_EQ(falling->position, corner);
    EXPECT_EQ(falling->treasureCoins.size(), 15u);

    ASSERT_TRUE(stepUntil([&] { return falling->grounded; }, 120));
    EXPECT_FLOAT_EQ(falling->getBottom(), kGroundTop);
    EXPECT_EQ(falling->position.x, corner.x);  // flat ground: no drift

    layer->onButtonRightEvent(true);
    ASSERT_TRUE(stepUntil([&] { return falling->eaten; }, 600));
    layer->onButtonRightEvent(false);  // stop short of the goal
    EXPECT_TRUE(falling->dead);
    step(1);
    EXPECT_TRUE(falling->removed);
    EXPECT_EQ(falling->getParent(), nullptr);
    EXPECT_TRUE(layer->getMovingItems().empty());
    ASSERT_TRUE(stepUntil([&] { return level->coins == 2 + 15 + 15; }, 600)) << "coins: " << level->coins;
    for (const auto& coin : coins) EXPECT_TRUE(coin->collected);
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::PLAYING);
}

// A coin in a brick stays hidden in view until the hero smashes the brick
// from below; a coin behind a mask shows only while the hero is behind it.
// Neither is culled with the placed items.
TEST_F(ItemsPlayTest, ItemsInBlocksAndBehindMasksShowOnlyWhenUncovered) {
    GameLayer* layer = playItems("hidden.tmx");
    ASSERT_NE(layer, nullptr);
    LevelData* level = LevelData::getInstance();
    EXPECT_EQ(level->totalCoins, 2);
    EXPECT_TRUE(layer->getStaticItems().empty());
    qe::RefPtr<StaticItemSprite> inBrick, behindMask;
    for (qe::Node* child : layer->getChildren())
        if (auto* item = dynamic_cast<StaticItemSprite*>(child)) (item->column == 8 ? inBrick : behindMask) = item;
    ASSERT_TRUE(inBrick);
    ASSERT_TRUE(behindMask);
    EXPECT_FALSE(inBrick->alwaysActive);
    EXPECT_TRUE(behindMask->alwaysActive);
    step(1);
    EXPECT_TRUE(layer->getViewArea().intersectsRect(inBrick->getBoundingBox()));
    EXPECT_FALSE(inBrick->isVisible());
    EXPECT_FALSE(behindMask->isVisible());

    // Under the brick, and up into it.
    Player* hero = layer->getPlayer();
    const float boxWidth = hero->size.width - hero->insetLeft - hero->insetRight;
    hero->position.x = 8 * 27.f + (27.f - boxWidth) / 2 - hero->insetLeft;
    hero->syncPosition();
    TiledLayer* ground = layer->getTiledMap()->getGroundLayer();
    const qe::Vec2 brickCell(8, 7);
    layer->onButtonJumpTouched();
    ASSERT_TRUE(stepUntil([&] { return ground->getTileGIDAt(brickCell) == 0; }, 60)) << "the brick was not smashed";
    EXPECT_TRUE(inBrick->isVisible());
    EXPECT_EQ(level->coins, 0);
    ASSERT_TRUE(stepUntil([&] { return hero->grounded && !hero->isAirborne(); }, 120));
    layer->onButtonJumpReleased();
    layer->onButtonJumpTouched();
    ASSERT_TRUE(stepUntil([&] { return level->coins == 1; }, 60));
    step(1);
    EXPECT_EQ(inBrick->getParent(), nullptr);

    const float maskLeft = 14 * 27.f;
    bool hiddenOutside = true, shownBehind = false;
    layer->onButtonRightEvent(true);
    ASSERT_TRUE(stepUntil(
        [&] {
            if (hero->getPlatformCollisionBound().getMaxX() < maskLeft && behindMask->isVisible()) hiddenOutside = false;
            if (behindMask->getParent() && behindMask->isVisible()) shownBehind = true;
            return level->coins == 2;
        },
        300));
    EXPECT_TRUE(hiddenOutside);
    EXPECT_TRUE(shownBehind);
    step(1);
    EXPECT_EQ(behindMask->getParent(), nullptr);
}

} // namespace
