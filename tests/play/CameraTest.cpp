#include "tests/play/PlayTestSupport.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "level/ParalaxBackgroundNode.h"
#include "level/PlayerCameraRef.h"

#include <cmath>
#include <memory>

using namespace playtest;

namespace {

const qe::Rect kBigMap(0.f, 0.f, 3000.f, 1000.f);

// A camera moving a plain node for a hero without pictures; the hero's
// collision box is 23 x 42 points, 8 above his position.
class CameraTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        layer = qe::Node::create();
        layer->retain();
    }
    void TearDown() override {
        camera.reset();
        hero.reset();
        layer->release();
        PlayTest::TearDown();
    }
    void makeCamera(const qe::Rect& bounds, float heroX, float heroY, bool facingLeft = false) {
        hero.reset(new BareHero(heroX, heroY));
        hero->setFlippedX(facingLeft);
        camera.reset(new PlayerCameraRef(hero.get(), layer, bounds));
    }
    // Where the hero's collision box centre is on the screen.
    qe::Vec2 heroOnScreen() const {
        const qe::Rect box = hero->getPlatformCollisionBound();
        return qe::Vec2(box.getMidX() + layer->getPositionX(), box.getMidY() + layer->getPositionY());
    }

    struct Releaser {
        void operator()(qe::Ref* r) const { r->release(); }
    };
    qe::Node* layer = nullptr;
    std::unique_ptr<BareHero, Releaser> hero;
    std::unique_ptr<PlayerCameraRef, Releaser> camera;
};

} // namespace

TEST_F(CameraTest, HoldsTheHeroOnTheAnchorOfHisFacing) {
    struct Case {
        bool facingLeft;
        float screenX;
    };
    for (Case c : {Case{false, 177.12f}, Case{true, 255.84f}}) {
        makeCamera(kBigMap, 1500.f, 400.f, c.facingLeft);
        camera->update(kStep);
        EXPECT_NEAR(heroOnScreen().x, c.screenX, 1e-3f) << (c.facingLeft ? "left" : "right");
        hero->position.x += 37.f;  // steady: the view follows exactly
        camera->update(kStep);
        EXPECT_NEAR(heroOnScreen().x, c.screenX, 1e-3f);
    }
}

// After a turn the view keeps the hero where he is and drifts by 0.1, 0.2,
// ... points a frame (never more than 1.5) until it has moved the 78.72
// points between the two anchors.
TEST_F(CameraTest, AfterTurningTheViewDriftsToTheNewAnchorWithRisingSpeed) {
    makeCamera(kBigMap, 1500.f, 400.f);
    camera->update(kStep);
    const float startX = layer->getPositionX();
    hero->setFlippedX(true);
    std::vector<float> moves;
    float last = startX;
    for (int frame = 0; frame < 200 && (frame == 0 || camera->isCatchingUp()); ++frame) {
        camera->update(kStep);
        moves.push_back(layer->getPositionX() - last);
        last = layer->getPositionX();
    }
    ASSERT_GE(moves.size(), 16u);
    EXPECT_NEAR(moves[0], 0.1f, 1e-4f);
    EXPECT_NEAR(moves[1], 0.2f, 1e-4f);
    EXPECT_NEAR(moves[2], 0.3f, 1e-4f);
    for (float m : moves) EXPECT_LE(m, 1.5f + 1e-4f);
    EXPECT_NEAR(moves[15], 1.5f, 1e-4f);
    EXPECT_FALSE(camera->isCatchingUp());
    EXPECT_NEAR(layer->getPositionX() - startX, 78.72f, 1e-3f);
    EXPECT_NEAR(heroOnScreen().x, 255.84f, 1e-3f);
}

TEST_F(CameraTest, TheHeroMovingDuringTheDriftStaysPutOnTheScreen) {
    makeCamera(kBigMap, 1500.f, 400.f);
    camera->update(kStep);
    hero->setFlippedX(true);
    const float before = heroOnScreen().x;
    hero->velocity.x = -3.f;
    hero->position.x -= 3.f;
    camera->update(kStep);
    EXPECT_NEAR(heroOnScreen().x, before + 0.1f, 1e-3f);
}

TEST_F(CameraTest, NeverShowsAnythingOutsideTheMap) {
    struct Case {
        const char* what;
        qe::Rect map;
        float heroX, heroY;
        float layerX, layerY;
    };
    const Case cases[] = {
        {"left and bottom end", kBigMap, 10.f, 20.f, 0.f, 0.f},
        {"right and top end", kBigMap, 2990.f, 980.f, -(3000.f - kViewWidth), -(1000.f - kViewHeight)},
        // The far-edge limit wins: the map's far edges on the screen's.
        {"map smaller than the view", qe::Rect(0.f, 0.f, 300.f, 200.f), 100.f, 50.f, -(300.f - kViewWidth),
         -(200.f - kViewHeight)},
    };
    for (const Case& c : cases) {
        makeCamera(c.map, c.heroX, c.heroY);
        layer->setPosition(0.f, 0.f);
        camera->update(kStep);
        EXPECT_FLOAT_EQ(layer->getPositionX(), c.layerX) << c.what;
        EXPECT_FLOAT_EQ(layer->getPositionY(), c.layerY) << c.what;
    }
}

// 320 points high at scale 2: a dead zone of 40.5 points around 176.
TEST_F(CameraTest, BeyondTheDeadZoneTheViewSnapsToItsEdge) {
    makeCamera(kBigMap, 1500.f, 0.f);
    EXPECT_FLOAT_EQ(camera->getDeadZoneY(), 40.5f);
    EXPECT_FLOAT_EQ(camera->getTargetY(), 176.f);
    const float line = 176.f;
    // The hero's centre 50 points below the line on the screen.
    layer->setPosition(0.f, -500.f);
    const float mid = hero->getPlatformCollisionBound().getMidY();
    hero->position.y += (line - 50.f) - (mid - 500.f);
    camera->update(kStep);
    EXPECT_NEAR(heroOnScreen().y, line - 40.5f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->getSpeedY(), 0.f);
}

TEST_F(CameraTest, InsideTheDeadZoneTheViewEasesOntoTheLine) {
    makeCamera(kBigMap, 1500.f, 0.f);
    layer->setPosition(0.f, -500.f);
    const float line = 176.f;
    const float mid = hero->getPlatformCollisionBound().getMidY();
    hero->position.y += (line - 30.f) - (mid - 500.f);  // 30 below: inside
    std::vector<float> moves;
    float last = layer->getPositionY();
    for (int frame = 0; frame < 100; ++frame) {
        camera->update(kStep);
        moves.push_back(layer->getPositionY() - last);
        last = layer->getPositionY();
        if (moves.back() == 0.f) break;
    }
    ASSERT_GE(moves.size(), 4u);
    EXPECT_NEAR(moves[0], 0.1f, 1e-4f);
    EXPECT_NEAR(moves[1], 0.2f, 1e-4f);
    for (float m : moves) EXPECT_LE(m, 2.f + 1e-4f);
    EXPECT_FLOAT_EQ(heroOnScreen().y, line);
    EXPECT_EQ(moves.back(), 0.f);  // on the line it stays
}

namespace {

// Strips of the first world's picture over a 3000-point map.
class ParallaxTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ASSERT_TRUE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("world1/decoration1.plist"));
    }
    ParalaxBackgroundNode* strip(float factorX, float factorY) {
        ParalaxBackgroundNode* node =
            ParalaxBackgroundNode::create("world1/bg_1.png", factorX, factorY, qe::Rect(0.f, 0.f, 3000.f, 600.f));
        EXPECT_NE(node, nullptr);
        return node;
    }
};

} // namespace

TEST_F(ParallaxTest, CoversItsTravelWithOverlappingCopies) {
    ParalaxBackgroundNode* node = strip(0.9f, 0.8f);
    ASSERT_NE(node, nullptr);
    const std::vector<qe::Sprite*>& copies = node->getStrips();
    ASSERT_FALSE(copies.empty());
    const float w = copies[0]->getBoundingBox().size.width;
    EXPECT_EQ(copies.size(), static_cast<size_t>(std::ceil(0.9f * 3000.f / w)));
    for (size_t i = 1; i < copies.size(); ++i)
        EXPECT_FLOAT_EQ(copies[i]->getPositionX(), copies[i - 1]->getBoundingBox().getMaxX() - 1.f);
    EXPECT_FLOAT_EQ(node->getContentSize().width, 3000.f);
}

TEST_F(ParallaxTest, AMissingPictureMakesNoStrip) {
    qe::setLogSink([](const std::string&) {});
    EXPECT_EQ(ParalaxBackgroundNode::create("world1/none.png", 0.9f, 0.8f, qe::Rect(0, 0, 100, 100)), nullptr);
}

// On the screen a strip moves by (1 - factor) of the level's movement.
TEST_F(ParallaxTest, MovesByTheRestOfItsFactorOnTheScreen) {
    struct Case {
        float factor;
        float screenMove;  // for the level moving 100 points left
    };
    for (Case c : {Case{0.9f, -10.f}, Case{0.98f, -2.f}, Case{1.f, 0.f}, Case{0.f, -100.f}}) {
        ParalaxBackgroundNode* node = strip(c.factor, c.factor);
        ASSERT_NE(node, nullptr);
        const qe::Vec2 layer(-100.f, 0.f);
        node->subjectNotifyUpdate(nullptr, layer);
        EXPECT_NEAR(node->getPositionX() + layer.x, c.screenMove, 1e-3f) << c.factor;
    }
}

// Once it has left y 0, a strip whose bottom lies above the screen's bottom
// edge is put back onto that edge.
TEST_F(ParallaxTest, TheStripsBottomIsPulledDownToTheScreensBottom) {
    ParalaxBackgroundNode* node = strip(0.9f, 0.85f);
    ASSERT_NE(node, nullptr);
    node->subjectNotifyUpdate(nullptr, qe::Vec2(0.f, -100.f));  // from y 0: no pull yet
    EXPECT_FLOAT_EQ(node->getPositionY(), 85.f);
    // Back up by 50: the screen's bottom edge is now at level height 50 and
    // the strip's bottom (85) above it, so it goes onto the edge, not to 42.5.
    node->subjectNotifyUpdate(nullptr, qe::Vec2(0.f, -50.f));
    EXPECT_FLOAT_EQ(node->getPositionY(), 50.f);
    node->subjectNotifyUpdate(nullptr, qe::Vec2(0.f, -50.f));  // the same position: nothing
    EXPECT_FLOAT_EQ(node->getPositionY(), 50.f);
}
