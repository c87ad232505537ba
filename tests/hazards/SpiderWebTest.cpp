#include "tests/hazards/HazardTestSupport.h"

#include "actors/SpiderWeb.h"

using namespace hazardtest;

namespace {

class SpiderWebTest : public HazardTest {
protected:
    // A spider in the shaft of StaticEnemyTest, with its web hung the way the
    // game layer hangs it: middle-top, 10 design points under the spider's top.
    void SetUp() override {
        HazardTest::SetUp();
        ground = gridLayer({{9, 9, 9}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                            {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {9, 9, 9}});
        ASSERT_TRUE(ground);
        spider = activeHazard(STATIC_SPIDER, 27.f, 108.f, 10, 3);
        ASSERT_TRUE(spider);
        parent = qe::Node::create();
        web = SpiderWeb::create(spider.get());
        ASSERT_TRUE(web);
        const qe::Rect box = spider->getBoundingBox();
        web->setAnchorPoint(qe::Vec2::ANCHOR_MIDDLE_TOP);
        web->setPosition(box.getMidX(), box.getMaxY() - 10.f / kScale);
        parent->addChild(web.get());
        parent->addChild(spider.get());
        spider->attachWeb(web.get());
        spider->syncPosition();
    }

    float webBottom() const { return web->getPositionY() - web->getScaleY() * web->getContentSize().height; }
    float spiderMiddle() const { return spider->getBoundingBox().getMidY(); }

    qe::RefPtr<TiledLayer> ground;
    qe::RefPtr<StaticEnemy> spider;
    qe::RefPtr<qe::Node> parent;
    qe::RefPtr<SpiderWeb> web;
};

TEST_F(SpiderWebTest, HangsFromAboveTheSpiderDownToFiveAboveItsMiddle) {
    EXPECT_FLOAT_EQ(web->getPositionY(), 108.f + 32.f - 5.f);
    EXPECT_FLOAT_EQ(web->webTargetY, spiderMiddle() - 5.f);
    EXPECT_FLOAT_EQ(webBottom(), spiderMiddle() - 5.f);
    EXPECT_TRUE(web->isVisible());
}

// Over two whole trips: sinking, the thread's bottom stays on the spider;
// rising past its top, the thread hides and its top follows the spider up,
// so on the next trip down it hangs from higher up. A change of 5 design
// points or less leaves the length as it was.
TEST_F(SpiderWebTest, FollowsTheSpiderDownAndMovesItsTopUpWhenTheSpiderClimbsAboveIt) {
    const float firstTop = web->getPositionY();
    bool hid = false;
    float highestTop = firstTop;
    for (int i = 0; i < 1000; ++i) {
        const float scaleBefore = web->getScaleY();
        spider->update(kStep, ground.get());
        const float target = spiderMiddle() - 5.f;
        ASSERT_FLOAT_EQ(web->webTargetY, target) << i;
        const float top = web->getPositionY();
        ASSERT_GE(top, highestTop) << i;  // the top never comes down
        highestTop = top;
        if (!web->isVisible()) {
            hid = true;
            ASSERT_FLOAT_EQ(top, target) << i;
        } else if (top - target > 5.f / kScale) {
            ASSERT_NEAR(webBottom(), target, 1e-3f) << i;
        } else {
            ASSERT_FLOAT_EQ(web->getScaleY(), scaleBefore) << i;
        }
    }
    EXPECT_TRUE(hid);
    // At its highest the spider's middle is at 222 + 16.
    EXPECT_FLOAT_EQ(highestTop, 222.f + 16.f - 5.f);
    EXPECT_GT(highestTop, firstTop);
}

TEST_F(SpiderWebTest, AShortMoveLeavesTheLengthAsItWas) {
    web->setScaleY(7.f);
    web->setPositionY(spiderMiddle() - 5.f + 2.f);  // 4 design points above the target
    spider->syncPosition();
    EXPECT_FLOAT_EQ(web->getScaleY(), 7.f);
    EXPECT_TRUE(web->isVisible());
}

TEST_F(SpiderWebTest, RemovingTheSpiderTakesItsWebWithIt) {
    spider->removeFromParentAndCleanup(true);
    EXPECT_EQ(spider->getParent(), nullptr);
    EXPECT_EQ(web->getParent(), nullptr);
    EXPECT_EQ(spider->web, nullptr);
    EXPECT_TRUE(spider->getObservers().empty());
}

TEST_F(SpiderWebTest, NoSpiderNoWeb) { EXPECT_EQ(SpiderWeb::create(nullptr), nullptr); }

} // namespace
