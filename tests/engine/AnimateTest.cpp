/*
 * Steps an animation action through a running scene and checks which picture the sprite shows at
 * sampled times, then checks that an animation without frames is refused.
 */
#include "engine/2d/Animation.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionInterval.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "tests/support/EngineFixture.h"

using namespace qe;
using qbtest::EngineTest;

namespace {

// Cuts one opaque white 12 x 4 image into three 4 x 4 frames at x = 0, 4 and 8. They share a
// texture, so only their rectangles tell them apart.
Vector<SpriteFrame*> threeFrames() {
    Image image;
    EXPECT_TRUE(image.initWithRawData(std::vector<uint8_t>(12 * 4 * 4, 255), 12, 4));
    Texture2D* texture = Texture2D::createWithImage(&image);
    Vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i) frames.pushBack(SpriteFrame::createWithTexture(texture, Rect(i * 4.f, 0, 4, 4)));
    return frames;
}

} // namespace

TEST_F(EngineTest, AnimateShowsEachFrameForItsDelayAndRestoresTheFirstPicture) {
    Scene* scene = runScene();
    Vector<SpriteFrame*> frames = threeFrames();
    Sprite* sprite = Sprite::createWithSpriteFrame(frames.at(2));
    scene->addChild(sprite);
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    // Three frames of 0.1 s, played twice: 3 * 0.1 * 2 = 0.6 s.
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    struct Probe {
        int frames;  // of 1/100 s
        int expected;
    };
    // The first probe lands about 0.05 s in, mid-frame, and the others follow 0.1 s apart, so
    // rounding can't tip a sample over a frame change. The fourth, near 0.35 s, is in the second
    // loop and sees frame 0 again.
    const Probe probes[] = {{5, 0}, {10, 1}, {10, 2}, {10, 0}, {10, 1}, {10, 2}};
    for (const Probe& p : probes) {
        step(p.frames, 0.01f);
        EXPECT_TRUE(sprite->isFrameDisplayed(frames.at(static_cast<size_t>(p.expected))))
            << "after " << p.frames << " more, expected frame " << p.expected;
    }
    step(20, 0.01f);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames.at(2)));  // back to the picture it had
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, AnimateRefusesAnEmptyAnimation) {
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
}
