/*
 * Steps the director frame by frame to check how scenes follow one another, when textures leave
 * the cache, how frame pixels map to design points, and what a frame does with drawing off. The
 * scene tests queue a replacement and then step, because the running scene changes only once a
 * frame begins. A transition is queued the same way, as a scene that stands between the old one
 * and the new one until its time is up.
 */
#include "engine/2d/Director.h"
#include "engine/2d/Transition.h"
#include "engine/platform/RenderView.h"
#include "engine/2d/Sprite.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

#include <vector>
#include "tests/support/EngineFixture.h"

using namespace qe;
using qbtest::EngineTest;

TEST_F(EngineTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame) {
    Director* d = Director::getInstance();
    Scene* first = runScene();
    Scene* second = Scene::create();
    d->replaceScene(second);
    EXPECT_EQ(d->getRunningScene(), first);
    step(1);
    EXPECT_EQ(d->getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
}

TEST_F(EngineTest, FadeTransitionSwapsAtHalfTimeAndHandsOverWhenDone) {
    Director* d = Director::getInstance();
    Scene* first = runScene();
    // The fade lets go of this scene, and the test still asks it isRunning() afterwards, so it
    // holds a reference of its own until the release at the end.
    first->retain();
    Scene* second = Scene::create();
    d->replaceScene(TransitionFade::create(0.5f, second));
    step(1);  // the transition starts
    EXPECT_TRUE(first->isRunning());
    EXPECT_FALSE(second->isRunning());
    step(15, 1.f / 60.f);  // 0.25 s in: swapped
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    // 15 + 17 steps of 1/60 s come to about 0.53 s, just past the 0.5 s fade. The transition was
    // itself the scene given to the director, so the running scene is the second one only after
    // the handover.
    step(17, 1.f / 60.f);
    EXPECT_EQ(d->getRunningScene(), second);
    EXPECT_TRUE(second->isRunning());
    first->release();
}

TEST_F(EngineTest, APictureLeavesTheTextureCacheWithTheLastSceneUsingIt) {
    TextureCache* cache = TextureCache::getInstance();
    auto picture = [cache](const char* key) {
        Image image;
        EXPECT_TRUE(image.initWithRawData(std::vector<uint8_t>(4 * 4 * 4, 200), 4, 4));
        return cache->addImage(key, &image);
    };
    Director* d = Director::getInstance();
    Scene* first = runScene();
    first->addChild(Sprite::createWithTexture(picture("left_behind")));
    first->addChild(Sprite::createWithTexture(picture("carried_on")));
    step(1);
    Scene* second = Scene::create();
    // Looks the texture up by key instead of adding it again, so both scenes use the same cached
    // one.
    second->addChild(Sprite::createWithTexture(cache->getTextureForKey("carried_on")));
    d->replaceScene(TransitionFade::create(0.2f, second));
    step(3);
    EXPECT_NE(cache->getTextureForKey("left_behind"), nullptr) << "still on stage during the fade";
    // Enough frames to end the fade and drop the first scene. The picture only it used goes, while
    // the one the second scene also shows stays.
    step(20);
    ASSERT_EQ(d->getRunningScene(), second);
    EXPECT_EQ(cache->getTextureForKey("left_behind"), nullptr);
    EXPECT_NE(cache->getTextureForKey("carried_on"), nullptr);
    d->replaceScene(Scene::create());
    step(2);
    EXPECT_EQ(cache->getTextureForKey("carried_on"), nullptr);
}

TEST_F(EngineTest, FixedHeightPolicyWidensTheDesignOnWideFrames) {
    struct Case {
        int w, h;
        float designW, designH, scale;
    };
    // The height stays at 320 points, so scale = h / 320 and width = w / scale. For 2340 x 1080
    // that is 1080 / 320 = 3.375 and 2340 / 3.375 = 693.333.
    const Case cases[] = {
        {960, 640, 480.f, 320.f, 2.f},
        {1280, 640, 640.f, 320.f, 2.f},
        {480, 320, 480.f, 320.f, 1.f},
        {2340, 1080, 693.333f, 320.f, 3.375f},
    };
    for (const Case& c : cases) {
        RenderView* view = RenderView::createOffscreen(c.w, c.h);
        ASSERT_NE(view, nullptr) << RenderView::getLastError();
        view->setDesignResolutionSize(480, 320, ResolutionPolicy::FIXED_HEIGHT);
        EXPECT_NEAR(view->getVisibleSize().width, c.designW, 1e-2);
        EXPECT_FLOAT_EQ(view->getVisibleSize().height, c.designH);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        // Frame pixels count down from the top while points count up from the bottom, so y = h in
        // pixels becomes 0.
        Vec2 p = view->convertFramePixelToPoint(0.f, static_cast<float>(c.h));
        EXPECT_FLOAT_EQ(p.y, 0.f);  // the bottom-left pixel is the origin
    }
}

// Searches step levels without pictures: the scene still updates, nothing is drawn.
TEST_F(EngineTest, WithDrawingOffAFrameUpdatesTheSceneAndDrawsNothing) {
    Director* d = Director::getInstance();
    RenderView* view = RenderView::createOffscreen(480, 320);
    ASSERT_NE(view, nullptr) << RenderView::getLastError();
    d->setRenderView(view);
    Scene* scene = runScene();
    step(1);
    ASSERT_EQ(d->getRenderer()->getLastFrameStats().quads, 0u);
    // One plain colour layer makes one quad, so the quad count shows whether a frame was drawn.
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 100.f, 100.f));
    int updates = 0;
    // The callback writes to a local by reference, so it must not run after this function returns.
    scene->schedule([&updates](float) { ++updates; }, "count");
    d->setDrawing(false);
    step(2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(d->getRenderer()->getLastFrameStats().quads, 0u);
    d->setDrawing(true);
    step(1);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(d->getRenderer()->getLastFrameStats().quads, 1u);
    d->end();
}
