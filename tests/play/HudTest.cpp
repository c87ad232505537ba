#include "tests/play/PlayTestSupport.h"

#include "engine/2d/Sprite.h"
#include "engine/ui/Label.h"
#include "ui/BeginLevelBanner.h"

using namespace playtest;

namespace {

class BannerTest : public PlayTest {
protected:
    // The banner as the game layer shows it: centred on the screen.
    BeginLevelBanner* showBanner(int* exits) {
        qe::Scene* scene = qe::Scene::create();
        qe::Director::getInstance()->runWithScene(scene);
        BeginLevelBanner* banner = BeginLevelBanner::create();
        if (!banner) return nullptr;
        banner->setPosition(kViewWidth * 0.5f, kViewHeight * 0.5f);
        banner->setOnExitCallback([exits] { ++*exits; });
        scene->addChild(banner);
        return banner;
    }
    template <typename T>
    static std::vector<T*> childrenOf(qe::Node* node) {
        std::vector<T*> found;
        for (qe::Node* child : node->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
};

} // namespace

// In window coordinates (the banner fills the window): 100 px of shade at
// the top, a clear band of 165 px, the rest shaded; "TIME" ends on the
// centre line and the counts come from the level state.
TEST_F(BannerTest, LaysOutTheLevelNumberTimeLivesAndBullets) {
    LevelData* level = LevelData::getInstance();
    level->reset(2, 3);
    level->levelTime = 95;
    level->lives = 4;
    level->bullets = 7;
    int exits = 0;
    BeginLevelBanner* banner = showBanner(&exits);
    ASSERT_NE(banner, nullptr);
    std::vector<qe::LayerColor*> shades = childrenOf<qe::LayerColor>(banner);
    ASSERT_EQ(shades.size(), 2u);
    EXPECT_FLOAT_EQ(shades[0]->getPositionY(), kViewHeight - 50.f);
    EXPECT_FLOAT_EQ(shades[1]->getBoundingBox().getMaxY(), kViewHeight - 50.f - 82.5f);
    EXPECT_EQ(shades[0]->getOpacity(), 128);
    std::vector<qe::Label*> labels = childrenOf<qe::Label>(banner);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0]->getString(), "23");
    EXPECT_EQ(labels[1]->getString(), "01 : 35");
    EXPECT_EQ(labels[2]->getString(), "4");
    EXPECT_EQ(labels[3]->getString(), "7");
    std::vector<qe::Sprite*> pictures = childrenOf<qe::Sprite>(banner);
    ASSERT_EQ(pictures.size(), 5u);  // time title, level title, level mark, heart, bullet
    const qe::Rect time = pictures[0]->getBoundingBox();
    EXPECT_FLOAT_EQ(time.getMaxX(), kViewWidth * 0.5f);
    EXPECT_FLOAT_EQ(pictures[1]->getBoundingBox().getMaxX(), time.getMinX() - 32.5f);
    EXPECT_FLOAT_EQ(pictures[4]->getScale(), 0.65f);
    EXPECT_FLOAT_EQ(labels[2]->getBoundingBox().getMaxX(), pictures[3]->getBoundingBox().getMinX() - 2.5f);
}

TEST_F(BannerTest, FadesOutAfterTwoSecondsAndLeavesItsParent) {
    int exits = 0;
    BeginLevelBanner* banner = showBanner(&exits);
    ASSERT_NE(banner, nullptr);
    banner->retain();
    step(119);
    EXPECT_FALSE(banner->isCascadeOpacityEnabled());
    EXPECT_EQ(banner->getOpacity(), 255);
    step(16);  // 2.25 s: half-way through the fade
    EXPECT_TRUE(banner->isCascadeOpacityEnabled());
    EXPECT_LT(banner->getOpacity(), 200);
    EXPECT_NE(banner->getParent(), nullptr);
    EXPECT_EQ(exits, 0);
    step(17);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_EQ(exits, 1);
    banner->release();
}
