// Levels played through the director's loop with a boost on the hero's way.
// What is checked is what the boost does to the item layer and the hero;
// the items' own flight and fall belong to the items' checks.

#include "tests/boosts/BoostFixture.h"

#include "actors/BoostMagnetComp.h"
#include "actors/BoostMoveSpeedComp.h"
#include "actors/BoostWeightComp.h"

#include <algorithm>

using namespace boosttest;

namespace {

constexpr int kBannerFrames = 170;  // the level-start banner, then play
constexpr int kCoinRow = 3;

class BoostPlayTest : public BoostTest {
protected:
    // Plays the level, starts running right and steps until the hero carries
    // the boost T; null if he has not met it within two seconds.
    template <typename T>
    T* runIntoBoost(const std::string& level) {
        layer = playLevel(level);
        if (!layer) return nullptr;
        step(kBannerFrames);
        EXPECT_TRUE(layer->hasPlayStarted());
        layer->onButtonRightEvent(true);
        for (int i = 0; i < 120 && !boost<T>(); ++i) step(1);
        return boost<T>();
    }

    GameLayer* layer = nullptr;
};

} // namespace

TEST_F(BoostPlayTest, MagnetTakesTheCoinsOverHisHeadOutOfTheLayer) {
    BoostMagnetComp* magnet = runIntoBoost<BoostMagnetComp>("magnet_walk.tmx");
    ASSERT_NE(magnet, nullptr);
    EXPECT_TRUE(cellEmpty(layer, 5, 9));
    ASSERT_NE(magnet->getEffectSprite(), nullptr);
    step(2);
    for (int col = 8; col <= 12; ++col) EXPECT_TRUE(cellEmpty(layer, col, kCoinRow)) << col;
    EXPECT_FALSE(cellEmpty(layer, 30, kCoinRow));
    EXPECT_LT(magnet->getEffectSprite()->getPosition().distance(hero->getPosition()), 5.f);

    layer->onButtonRightEvent(false);
    step(300);
    EXPECT_FALSE(magnet->isEnabled());
    EXPECT_EQ(magnet->getEffectSprite(), nullptr);
    // The five pulled coins flew to him and were eaten on arrival; the far one waits.
    EXPECT_EQ(LevelData::getInstance()->coins, 5);
    EXPECT_FALSE(cellEmpty(layer, 30, kCoinRow));
}

TEST_F(BoostPlayTest, WeightDropsTheCoinsAndHangsOverTheRunningHero) {
    BoostWeightComp* weight = runIntoBoost<BoostWeightComp>("weight_walk.tmx");
    ASSERT_NE(weight, nullptr);
    step(2);
    for (int col = 8; col <= 12; ++col) EXPECT_TRUE(cellEmpty(layer, col, kCoinRow)) << col;
    EXPECT_FALSE(cellEmpty(layer, 30, kCoinRow));
    step(30);
    ASSERT_NE(weight->getWeightSprite(), nullptr);
    EXPECT_NEAR(weight->getWeightSprite()->getPositionX(), hero->getBoundingBox().getMidX(), 5.f);
    EXPECT_GT(weight->getWeightSprite()->getPositionY(), hero->getBoundingBox().getMaxY());
    step(300);
    EXPECT_FALSE(weight->isEnabled());
    EXPECT_EQ(weight->getWeightSprite(), nullptr);
}

// The hero's own step applies the multiplier: he runs up to 1.5 times his
// limit while the shoes last, and is back at the limit the step they end.
TEST_F(BoostPlayTest, SpeedShoesLetTheHeroRunFasterForFiveSeconds) {
    BoostMoveSpeedComp* shoes = runIntoBoost<BoostMoveSpeedComp>("speed_walk.tmx");
    ASSERT_NE(shoes, nullptr);
    const float limit = hero->maxRunSpeed;
    float fastest = 0.f;
    int onSteps = 0;
    while (shoes->isEnabled() && onSteps < 400) {
        step(1);
        ++onSteps;
        fastest = std::max(fastest, hero->velocity.x);
    }
    EXPECT_FLOAT_EQ(fastest, 1.5f * limit);
    EXPECT_NEAR(onSteps, 300, 2);
    EXPECT_LE(hero->velocity.x, limit);
    step(30);
    EXPECT_FLOAT_EQ(hero->velocity.x, limit);
    EXPECT_FALSE(hero->dead);
}
