#include "tests/hazards/HazardTestSupport.h"

#include "actors/SpiderWeb.h"
#include "engine/2d/SpriteFrameCache.h"

using namespace hazardtest;

namespace {

class HazardPlayTest : public HazardTest {
protected:
    // The level's one stationary enemy.
    StaticEnemy* onlyHazard(GameLayer* layer) {
        EXPECT_EQ(layer->getStaticEnemies().size(), 1u);
        return layer->getStaticEnemies().empty() ? nullptr : layer->getStaticEnemies().at(0);
    }
    // The layer's children at local z-order `z`.
    static std::vector<qe::Node*> childrenAt(GameLayer* layer, int z) {
        std::vector<qe::Node*> out;
        for (qe::Node* child : layer->getChildren())
            if (child->getLocalZOrder() == z) out.push_back(child);
        return out;
    }
};

// The spike stands on the ground at column 8; the hero runs right from
// column 2 and is hurt once, on reaching it, and the spike stays.
TEST_F(HazardPlayTest, TheHeroRunningIntoAFixedSpikeIsHurt) {
    GameLayer* layer = playLevel("spike_run.tmx");
    ASSERT_NE(layer, nullptr);
    Player* hero = layer->getPlayer();
    ASSERT_NE(hero, nullptr);
    qe::RefPtr<StaticEnemy> spike = onlyHazard(layer);
    ASSERT_TRUE(spike);
    EXPECT_EQ(spike->enemyType, STATIC_SPIKE);
    EXPECT_FLOAT_EQ(spike->position.x, 8 * kTile);
    ASSERT_TRUE(startPlay(layer));
    layer->onButtonRightEvent(true);
    int frames = 0;
    for (; frames < 300 && hero->invulnerableTime == 0; ++frames) step(1);
    ASSERT_NE(hero->invulnerableTime, 0) << "never hurt";
    EXPECT_EQ(LevelData::getInstance()->lives, 2);
    EXPECT_EQ(hero->lives, 2);
    EXPECT_FALSE(hero->dead);
    // Hurt where the boxes meet, not before.
    const qe::Rect heroBox = hero->getPlatformCollisionBound();
    EXPECT_GE(heroBox.getMaxX(), spike->getPlatformCollisionBound().getMinX());
    EXPECT_LT(heroBox.getMinX(), spike->getPlatformCollisionBound().getMinX());
    EXPECT_FALSE(spike->dead);
    step(10);
    EXPECT_EQ(layer->getStaticEnemies().size(), 1u);
}

// The hero starts four rows over a spider hanging mid-air and falls onto
// it: the spider dies, he is not hurt and bounces off; the spider turns
// over, fades and goes, taking its web.
TEST_F(HazardPlayTest, StompingTheSpiderKillsIt) {
    GameLayer* layer = playLevel("spider_stomp.tmx");
    ASSERT_NE(layer, nullptr);
    Player* hero = layer->getPlayer();
    ASSERT_NE(hero, nullptr);
    qe::RefPtr<StaticEnemy> spider = onlyHazard(layer);
    ASSERT_TRUE(spider);
    ASSERT_EQ(spider->enemyType, STATIC_SPIDER);
    qe::RefPtr<SpiderWeb> web = spider->web;
    ASSERT_TRUE(web);
    EXPECT_EQ(web->getParent(), layer);
    EXPECT_EQ(web->getLocalZOrder(), GameLayer::Z_ACTOR - 1);
    EXPECT_EQ(spider->getLocalZOrder(), GameLayer::Z_STATIC_ENEMY);
    ASSERT_EQ(spider->getObservers().size(), 1u);
    EXPECT_EQ(spider->getObservers()[0], web.get());
    EXPECT_FLOAT_EQ(web->getPositionY(), spider->getBoundingBox().getMaxY() - 5.f);

    ASSERT_TRUE(startPlay(layer));
    int frames = 0;
    for (; frames < 120 && !spider->dead; ++frames) {
        step(1);
        if (!spider->dead) {
            ASSERT_NEAR(web->webTargetY, spider->getBoundingBox().getMidY() - 5.f, 1e-4f);
        }
    }
    ASSERT_TRUE(spider->dead) << "never stomped";
    EXPECT_LT(spider->position.y, 5 * kTile);  // it had come down to meet him
    EXPECT_FALSE(spider->killedByBullet);
    EXPECT_EQ(hero->invulnerableTime, 0);
    EXPECT_EQ(LevelData::getInstance()->lives, 3);
    EXPECT_GT(hero->velocity.y, 0.f);  // bounced off it
    EXPECT_FLOAT_EQ(hero->velocity.y, float(2.0 * double(hero->jumpAccel)));
    step(1);
    EXPECT_TRUE(spider->removed);
    EXPECT_TRUE(layer->getStaticEnemies().empty());
    EXPECT_TRUE(spider->isFlippedY());
    step(30);  // the 0.3 s fall is over
    EXPECT_EQ(spider->getParent(), nullptr);
    EXPECT_EQ(web->getParent(), nullptr);
}

// The riser sits two design points right of its cell, with its wall in
// front of it at z 6, bottom-centred 1.85 design points right of the
// riser's middle; it climbs out while the wall stays.
TEST_F(HazardPlayTest, TheRiserClimbsOutOfItsWallPicture) {
    GameLayer* layer = playLevel("riser_wall.tmx");
    ASSERT_NE(layer, nullptr);
    qe::RefPtr<StaticEnemy> riser = onlyHazard(layer);
    ASSERT_TRUE(riser);
    ASSERT_EQ(riser->enemyType, STATIC_RISER);
    const float cellX = 10 * kTile, cellY = 2 * kTile;
    EXPECT_FLOAT_EQ(riser->position.x, cellX + 2.f / kScale);
    EXPECT_FLOAT_EQ(riser->position.y, cellY);
    const std::vector<qe::Node*> walls = childrenAt(layer, GameLayer::Z_ENEMY_WALL);
    ASSERT_EQ(walls.size(), 1u);
    auto* wall = dynamic_cast<qe::Sprite*>(walls[0]);
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->isFrameDisplayed(
        qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("images/enemies/enemy5_wall.png")));
    EXPECT_EQ(wall->getAnchorPoint(), qe::Vec2::ANCHOR_MIDDLE_BOTTOM);
    EXPECT_FLOAT_EQ(wall->getPositionX(), riser->getBoundingBox().getMidX() + 1.85f / kScale);
    EXPECT_FLOAT_EQ(wall->getPositionY(), cellY);
    EXPECT_GT(wall->getLocalZOrder(), riser->getLocalZOrder());

    ASSERT_TRUE(startPlay(layer));
    step(30);
    EXPECT_GT(riser->position.y, cellY + 20.f);
    EXPECT_LE(riser->position.y, cellY + 30.f);
    EXPECT_FLOAT_EQ(wall->getPositionY(), cellY);
}

} // namespace
