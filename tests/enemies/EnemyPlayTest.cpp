// Enemies met by the hero in small levels played headless through the game
// layer: he falls from high above into a trench holding one enemy.
#include "actors/Enemy.h"
#include "tests/play/PlayTestSupport.h"

#include "engine/2d/SpriteFrameCache.h"

#include <gtest/gtest.h>

using namespace playtest;

namespace {

constexpr int kBannerFrames = 170;  // nothing moves before the level-start banner has gone
constexpr int kFallLimit = 120;

class EnemyPlayTest : public PlayTest {
protected:
    std::string levelFolder() const override { return std::string(QB_TEST_FIXTURES) + "/enemies/"; }

    // The level's one enemy, kept alive past its removal.
    qe::RefPtr<Enemy> playTrench(const std::string& level, int type) {
        layer = playLevel(level);
        EXPECT_NE(layer, nullptr);
        if (!layer) return nullptr;
        EXPECT_EQ(layer->getEnemies().size(), 1u);
        if (layer->getEnemies().size() != 1u) return nullptr;
        qe::RefPtr<Enemy> enemy = layer->getEnemies().at(0);
        EXPECT_EQ(enemy->enemyType, type);
        EXPECT_EQ(enemy->getParent(), layer);
        step(kBannerFrames);
        EXPECT_TRUE(layer->hasPlayStarted());
        return enemy;
    }

    // Frames until `done` holds, at most `limit`; -1 when it never did.
    template <typename Done>
    int framesUntil(Done done, int limit = kFallLimit) {
        for (int i = 1; i <= limit; ++i) {
            step(1);
            if (done()) return i;
        }
        return -1;
    }

    GameLayer* layer = nullptr;
};

TEST_F(EnemyPlayTest, AStompKillsAWalkerAndBouncesTheHero) {
    qe::RefPtr<Enemy> walker = playTrench("trench_walker.tmx", ENEMY_WALKER);
    ASSERT_TRUE(walker);
    Player* hero = layer->getPlayer();
    const float startY = hero->position.y;
    ASSERT_GT(framesUntil([&] { return walker->dead; }), 0);
    EXPECT_GT(hero->velocity.y, 0.f);  // bounced
    EXPECT_LT(hero->position.y, startY);
    EXPECT_EQ(LevelData::getInstance()->lives, 3);
    EXPECT_EQ(hero->invulnerableTime, 0);

    step(1);  // the next step takes it out of play
    EXPECT_TRUE(walker->removed);
    EXPECT_TRUE(layer->getEnemies().empty());
    EXPECT_TRUE(walker->isFrameDisplayed(
        qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("images/enemies/enemy0_treaded.png")));
    EXPECT_EQ(walker->getParent(), layer);  // fading
    step(62);
    EXPECT_EQ(walker->getParent(), nullptr);
    EXPECT_FALSE(hero->dead);
}

TEST_F(EnemyPlayTest, ASpikyEnemyHurtsTheHeroFromAbove) {
    qe::RefPtr<Enemy> spiky = playTrench("trench_spiky.tmx", ENEMY_SPIKY);
    ASSERT_TRUE(spiky);
    Player* hero = layer->getPlayer();
    ASSERT_GT(framesUntil([&] { return hero->invulnerableTime != 0; }), 0);
    EXPECT_LT(hero->velocity.y, 0.f);  // no bounce
    EXPECT_GT(hero->position.y + hero->insetBottom, spiky->position.y);  // it was a landing, not a side hit
    EXPECT_EQ(LevelData::getInstance()->lives, 2);
    EXPECT_EQ(hero->lives, 2);
    EXPECT_FALSE(spiky->dead);
    step(60);
    EXPECT_EQ(LevelData::getInstance()->lives, 2);  // blinking: no second hurt
    EXPECT_EQ(layer->getEnemies().size(), 1u);
}

// The first stomp turns it into a shell and bounces him; he comes down on
// it again once it is no longer harmless, and that stomp ends it.
TEST_F(EnemyPlayTest, AShellTakesTwoStomps) {
    qe::RefPtr<Enemy> shell = playTrench("trench_shell.tmx", ENEMY_SHELL);
    ASSERT_TRUE(shell);
    Player* hero = layer->getPlayer();
    ASSERT_GT(framesUntil([&] { return shell->shellTime != 0.f; }), 0);
    EXPECT_FALSE(shell->dead);
    EXPECT_GT(hero->velocity.y, 0.f);
    EXPECT_EQ(shell->velocity.x, 0.f);
    const int second = framesUntil([&] { return shell->dead; });
    ASSERT_GT(second, 13);  // harmless for 0.2 s first
    EXPECT_GT(hero->velocity.y, 0.f);
    EXPECT_EQ(LevelData::getInstance()->lives, 3);
    step(1);
    EXPECT_EQ(shell->getParent(), nullptr);  // no death animation for this kind
}

// An enemy out of view is hidden and waits; it walks from the step it is
// first seen, and keeps walking once the hero has gone again.
TEST_F(EnemyPlayTest, AnEnemyWaitsOutOfViewUntilFirstSeen) {
    layer = playLevel("far_walker.tmx");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getEnemies().size(), 1u);
    qe::RefPtr<Enemy> walker = layer->getEnemies().at(0);
    const float spawnX = walker->position.x;
    step(kBannerFrames + 60);
    EXPECT_FALSE(walker->activated);
    EXPECT_FALSE(walker->isVisible());
    EXPECT_EQ(walker->position.x, spawnX);

    layer->onButtonRightEvent(true);
    ASSERT_GT(framesUntil([&] { return walker->activated; }, 600), 0);
    EXPECT_TRUE(walker->isVisible());
    EXPECT_TRUE(walker->getBoundingBox().intersectsRect(layer->getViewArea()));
    EXPECT_LT(walker->position.x, spawnX);  // its first step ran in the step it was seen
    EXPECT_LE(spawnX - walker->position.x, 1.f);

    layer->onButtonRightEvent(false);
    layer->onButtonLeftEvent(true);
    ASSERT_GT(framesUntil([&] { return !walker->inViewArea; }, 600), 0);
    const float x = walker->position.x;
    step(10);
    EXPECT_LT(walker->position.x, x);
}

} // namespace
