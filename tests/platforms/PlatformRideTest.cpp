#include "tests/play/PlayTestSupport.h"

#include "actors/Platform.h"
#include "engine/2d/SpriteFrameCache.h"

using namespace playtest;

namespace {

const std::string kPlatformLevels = std::string(QB_TEST_FIXTURES) + "/platforms/";
constexpr float kPitLeft = 12 * kTile, kPitRight = 24 * kTile;  // ride.tmx
constexpr int kBannerFrames = 200;                              // at most, until play starts

class PlatformRideTest : public PlayTest {
protected:
    std::string levelFolder() const override { return kPlatformLevels; }
};

} // namespace

// The polyline becomes a platform on its first point, heading for the second.
TEST_F(PlatformRideTest, ThePolylineOfTheMapBecomesAPathPlatform) {
    GameLayer* layer = playLevel("ride.tmx");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getPlatforms().size(), 1u);
    Platform* p = layer->getPlatforms().at(0);
    EXPECT_EQ(p->platformType, 139);
    EXPECT_EQ(p->getParent(), layer);
    EXPECT_EQ(p->getLocalZOrder(), GameLayer::Z_PLATFORM);
    EXPECT_EQ(p->position, qe::Vec2(kPitLeft, 3 * kTile - p->size.height));
    EXPECT_FLOAT_EQ(p->getTop(), 3 * kTile);  // a tile above the ground
    ASSERT_EQ(p->pathPoints.size(), 2u);
    EXPECT_EQ(p->pathIndex, 1);
    EXPECT_EQ(p->pathTarget, qe::Vec2(kPitRight + kTile / 2, p->position.y));
}

// The hero drops onto the platform and stands still while it carries him
// over the pit; at its far end, over the ground, he walks off and reaches
// the goal.
TEST_F(PlatformRideTest, ARideCarriesTheHeroOverThePitToTheFarSide) {
    GameLayer* layer = playLevel("ride.tmx");
    ASSERT_NE(layer, nullptr);
    startPlay(layer, kBannerFrames);
    ASSERT_EQ(layer->getPlayState(), GameLayer::PlayState::PLAYING);
    Player* hero = layer->getPlayer();
    Platform* p = layer->getPlatforms().at(0);
    const qe::Vec2 farEnd = p->pathTarget;

    int carriedFrames = 0;
    float heroMoved = 0.f, platformMoved = 0.f;  // while he stood on it
    for (int frame = 0; frame < 400 && p->position != farEnd; ++frame) {
        const float heroX = hero->position.x, platformX = p->position.x;
        step(1);
        ASSERT_FALSE(hero->dead) << frame;
        if (!hero->onPlatform) continue;
        ++carriedFrames;
        EXPECT_TRUE(p->heroStanding) << frame;
        EXPECT_FLOAT_EQ(hero->position.y + hero->insetBottom, p->getTop()) << frame;
        heroMoved += hero->position.x - heroX;
        platformMoved += p->position.x - platformX;
    }
    ASSERT_EQ(p->position, farEnd);  // exactly
    EXPECT_TRUE(hero->onPlatform);
    EXPECT_GT(carriedFrames, 180);  // of the 195 steps the ride takes
    EXPECT_NEAR(heroMoved, platformMoved, 0.01f);
    EXPECT_GT(platformMoved, kPitRight - kPitLeft);
    EXPECT_GT(hero->getPlatformCollisionBound().getMinX(), kPitRight);  // over the far ground

    layer->onButtonRightEvent(true);
    for (int i = 0; i < 300 && layer->getPlayState() == GameLayer::PlayState::PLAYING; ++i) {
        step(1);
        ASSERT_FALSE(hero->dead) << i;
        EXPECT_GT(hero->getPlatformCollisionBound().getMinX(), kPitRight) << i;
    }
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::COMPLETED);
    EXPECT_EQ(LevelData::getInstance()->lives, 3);
}

// A breaking ledge over a pit: the hero lands on it, it breaks on the 42nd
// step he stood on it (0.7 s), its halves fall in the layer and the game
// layer drops it. It still holds him in the step it breaks and in the next,
// whose view list was taken before the layer dropped it; then he falls.
TEST_F(PlatformRideTest, ABreakingLedgeDropsTheHeroIntoThePit) {
    GameLayer* layer = playLevel("break.tmx");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getPlatforms().size(), 1u);
    qe::RefPtr<Platform> p = layer->getPlatforms().at(0);
    EXPECT_EQ(p->platformType, 136);
    startPlay(layer, kBannerFrames);
    Player* hero = layer->getPlayer();

    int landed = -1, broke = -1, lastCarried = -1;
    for (int frame = 0; frame < 200 && layer->getPlayState() == GameLayer::PlayState::PLAYING; ++frame) {
        step(1);
        if (hero->onPlatform) {
            if (landed < 0) landed = frame;
            lastCarried = frame;
        }
        if (p->removed && broke < 0) {
            broke = frame;
            EXPECT_EQ(p->getParent(), nullptr);
            int halves = 0;
            for (qe::Node* child : layer->getChildren()) {
                auto* sprite = dynamic_cast<qe::Sprite*>(child);
                if (!sprite || child->getLocalZOrder() != GameLayer::Z_PLATFORM) continue;
                for (const char* frameName : {"images/platforms/platform_broken_left.png",
                                              "images/platforms/platform_broken_right.png"})
                    if (sprite->isFrameDisplayed(
                            qe::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)))
                        ++halves;
            }
            EXPECT_EQ(halves, 2);
        }
        if (broke >= 0 && frame == broke + 1) {
            EXPECT_TRUE(layer->getPlatforms().empty());
        }
    }
    ASSERT_GE(landed, 0);
    EXPECT_EQ(broke, landed + 42);
    EXPECT_EQ(lastCarried, broke + 1);
    EXPECT_TRUE(hero->dead);
    EXPECT_EQ(layer->getPlayState(), GameLayer::PlayState::DYING);
}

// A hiding ledge over a pit: it holds the hero while it shakes and fades
// (1.38 s after he landed), lets him fall through when it stops being solid,
// and stays in the level.
TEST_F(PlatformRideTest, AHidingLedgeLetsTheHeroFallThroughWhileNotSolid) {
    GameLayer* layer = playLevel("hide.tmx");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getPlatforms().size(), 1u);
    Platform* p = layer->getPlatforms().at(0);
    startPlay(layer, kBannerFrames);
    Player* hero = layer->getPlayer();

    int landed = -1, dropped = -1, lastCarried = -1;
    for (int frame = 0; frame < 300 && layer->getPlayState() == GameLayer::PlayState::PLAYING; ++frame) {
        step(1);
        if (hero->onPlatform) {
            if (landed < 0) landed = frame;
            lastCarried = frame;
        }
        if (landed >= 0 && !p->solid && dropped < 0) dropped = frame;
    }
    ASSERT_GE(landed, 0);
    ASSERT_GE(dropped, 0);
    EXPECT_NEAR(dropped - landed, 83, 1);  // 1.38 s
    EXPECT_EQ(lastCarried, dropped - 1);   // he falls from the step it stops being solid
    EXPECT_TRUE(hero->dead);
    EXPECT_FALSE(p->removed);
    EXPECT_EQ(layer->getPlatforms().size(), 1u);
}
