// Sprite geometry and frame handling, the renderer's clipping, solid colours
// and blend modes, and frame animations as data.
#include "tests/renderer/RenderTestSupport.h"

#include "engine/2d/Animation.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/Texture2D.h"

namespace qbtest {
namespace {

using qe::Rect;
using qe::Size;
using qe::Sprite;
using qe::Vec2;

// Puts the sheet's frames in the cache but makes no scene. Geometry tests need none, and the tests
// that draw build their own.
class SpriteTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist")) << log;
    }
};

// Every case places the sprite at (100, 100), so the expected boxes can be worked out by hand.
// Scales 2 and 0.5 turn the 8-point square into 16 by 4, centred: x from 92, y from 98. With scale
// -1 the box must still have a positive width, and a flip changes only the picture, not the box.
TEST_F(SpriteTest, BoundingBoxFollowsAnchorScaleRotationNotFlip) {
    const float h = 4.f * std::sqrt(2.f);  // half the diagonal of an 8-point square
    struct Case {
        const char* frame;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        bool flipX;
        Rect expected;
    } cases[] = {
        {"quad.png", Vec2::ANCHOR_MIDDLE, 1, 1, 0, false, Rect(96, 96, 8, 8)},
        {"quad.png", Vec2::ANCHOR_BOTTOM_LEFT, 1, 1, 0, false, Rect(100, 100, 8, 8)},
        {"quad.png", Vec2::ANCHOR_TOP_RIGHT, 1, 1, 0, false, Rect(92, 92, 8, 8)},
        {"quad.png", Vec2::ANCHOR_MIDDLE, 2, 0.5f, 0, false, Rect(92, 98, 16, 4)},
        {"quad.png", Vec2::ANCHOR_MIDDLE, -1, 1, 0, false, Rect(96, 96, 8, 8)},
        {"quad.png", Vec2::ANCHOR_MIDDLE, 1, 1, 0, true, Rect(96, 96, 8, 8)},
        {"quad.png", Vec2::ANCHOR_MIDDLE, 1, 1, 45, false, Rect(100 - h, 100 - h, 2 * h, 2 * h)},
        {"rot.png", Vec2::ANCHOR_MIDDLE, 1, 1, 0, false, Rect(96, 98, 8, 4)},
        {"rot.png", Vec2::ANCHOR_MIDDLE, 1, 1, 90, false, Rect(98, 96, 4, 8)},
        // Clockwise about the bottom-left corner: the box hangs below the position.
        {"rot.png", Vec2::ANCHOR_BOTTOM_LEFT, 1, 1, 90, false, Rect(100, 92, 4, 8)},
        // A trimmed frame keeps its untrimmed box.
        {"trim.png", Vec2::ANCHOR_MIDDLE, 1, 1, 0, true, Rect(92, 92, 16, 16)},
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithSpriteFrameName(c.frame);
        ASSERT_NE(s, nullptr);
        s->setPosition(100, 100);
        s->setAnchorPoint(c.anchor);
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(c.rotation);
        s->setFlippedX(c.flipX);
        Rect box = s->getBoundingBox();
        // The rotated boxes come from sines and cosines in float, so they match the expected edges
        // only approximately.
        const float tolerance = 1e-4f;
        EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), tolerance) << c.frame << " rotation " << c.rotation;
        EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), tolerance) << c.frame << " rotation " << c.rotation;
        EXPECT_NEAR(box.size.width, c.expected.size.width, tolerance) << c.frame << " rotation " << c.rotation;
        EXPECT_NEAR(box.size.height, c.expected.size.height, tolerance) << c.frame << " rotation " << c.rotation;
    }
}

// Follows one sprite through several frames. An unknown name gives no sprite at creation, and on
// an existing sprite it leaves the current frame in place, which is why the size is still 8 by 8
// after "missing.png".
TEST_F(SpriteTest, FramesAreSwappedAndReportedBack) {
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    Sprite* s = Sprite::createWithSpriteFrameName("quad.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    qe::SpriteFrame* trim = qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("trim.png");
    s->setSpriteFrame("missing.png");
    EXPECT_EQ(s->getContentSize(), Size(8, 8));
    s->setSpriteFrame(trim);
    // The content size is the untrimmed 16 by 16, not the size of the visible part.
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    EXPECT_TRUE(s->isFrameDisplayed(trim));
    EXPECT_FALSE(s->isFrameDisplayed(qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("quad.png")));
    // What getSpriteFrame reports puts the same picture back (the restore of a frame animation).
    qe::RefPtr<qe::SpriteFrame> shown = s->getSpriteFrame();
    EXPECT_TRUE(s->isFrameDisplayed(shown.get()));
    // Passing through a frame that is stored rotated changes the rotated flag, the size and the
    // offset, so putting the old frame back has to restore more than the texture rectangle.
    s->setSpriteFrame("rot.png");
    EXPECT_TRUE(s->isTextureRectRotated());
    s->setSpriteFrame(shown.get());
    EXPECT_TRUE(s->isFrameDisplayed(trim));
    // The offset of the visible part within the 16-point box, which must come back together with
    // the frame.
    EXPECT_EQ(s->getOffsetPosition(), Vec2(8, 9));
}

// Draws the same sprite through two views in turn. The texture was first used with the old view,
// so the second red sample shows that its picture is also available to the new one.
TEST_F(SpriteTest, TextureSurvivesAChangeOfView) {
    qe::Scene* scene = qe::Scene::create();
    Sprite* s = Sprite::createWithSpriteFrameName("quad.png");
    s->setPosition(40, 40);
    scene->addChild(s);
    renderFrame(scene);
    EXPECT_TRUE(colourNear(pixelAtPoint(38, 42), kRed));

    // The director owns the view, so the fixture's pointer has to move to the new one before
    // pixels are read again.
    view = qe::RenderView::createOffscreen(kFrameWidth, kFrameHeight);
    qe::Director::getInstance()->setRenderView(view);
    // The scene is already running, so the loop is stepped directly; renderFrame would ask the
    // director to replace the scene with itself.
    qe::Director::getInstance()->mainLoop(1.f / 60.f);
    ASSERT_TRUE(view->readPixels(pixels, width, height));
    EXPECT_TRUE(colourNear(pixelAtPoint(38, 42), kRed));
}

// --- Renderer -------------------------------------------------------------------

// A sprite whose corners land a hair less than 64 pixels apart was drawn 63
// pixels wide (SDL stretched the copy).
TEST_F(SpriteTest, SpriteAtAnAwkwardPositionKeepsItsWidth) {
    // The left edge at 104 + 2^-17 points: the right edge, past 128, cannot
    // hold that last bit, so the corners end up 32 - 2^-17 points apart.
    const float x = 120.f + 1.f / 131072.f;
    auto* white = new qe::Texture2D();
    // 64 by 8 pixels are 32 by 4 points at content scale 2, which gives the 64 frame pixels
    // counted below.
    ASSERT_TRUE(white->initWithData(std::vector<uint8_t>(64 * 8 * 4, 255), 64, 8));
    qe::Scene* scene = qe::Scene::create();
    Sprite* s = Sprite::createWithTexture(white);
    // The sprite has taken its own reference by now. Releasing before createWithTexture would drop
    // the only one and destroy the texture.
    white->release();
    s->setPosition(x, 100.f);
    scene->addChild(s);
    qe::AffineTransform t = s->getNodeToWorldTransform();
    // Checks that the rounding described above really happens. If the corners came out exactly 32
    // points apart, the count below would pass without trying the awkward case.
    ASSERT_LT(t.apply(Vec2(32.f, 0.f)).x - t.apply(Vec2(0.f, 0.f)).x, 32.f);
    renderFrame(scene);
    // Design y 100 is frame row 640 - 200 = 440, the middle of the sprite, which covers rows 436
    // to 444.
    int row = kFrameHeight - 200, covered = 0;
    for (int px = 0; px < kFrameWidth; ++px) covered += pixel(px, row) == kWhite;
    EXPECT_EQ(covered, 64) << "at x " << x;
}

// Builds an axis-aligned quad in design points, y up, with one colour at its four corners. Texture
// coordinates span the whole picture and v runs downwards, so the top corners have v 0 and the
// bottom ones v 1.
qe::V2F_C4B_T2F_Quad solidQuad(const Rect& r, const qe::Color4B& c) {
    qe::V2F_C4B_T2F_Quad q;
    q.bl = {Vec2(r.getMinX(), r.getMinY()), c, {0, 1}};
    q.br = {Vec2(r.getMaxX(), r.getMinY()), c, {1, 1}};
    q.tl = {Vec2(r.getMinX(), r.getMaxY()), c, {0, 0}};
    q.tr = {Vec2(r.getMaxX(), r.getMaxY()), c, {1, 0}};
    return q;
}

// Drives a renderer of its own instead of the director's, so the statistics count only what a test
// adds. A test calls beginFrame, adds its shapes and then calls draw, which renders them and reads
// the frame back for the samples.
class RendererTest : public RenderTest {
protected:
    void draw() {
        renderer.render(view);
        ASSERT_TRUE(view->readPixels(pixels, width, height));
    }
    qe::Renderer renderer;
};

TEST_F(RendererTest, ClipRectanglesNestAndEmptyOnesHideEverything) {
    const qe::Color4B white(255, 255, 255, 255);
    renderer.setClearColor(qe::Color4B(10, 20, 30, 255));
    renderer.beginFrame();
    renderer.pushClipRect(Rect(0, 0, 100, 100));
    renderer.pushClipRect(Rect(50, 50, 100, 100));  // leaves 50..100 on each axis
    renderer.addQuad(nullptr, solidQuad(Rect(0, 0, 200, 200), white));
    // Only the inner clip goes. The 0..100 one still applies, so the rectangle pushed next, at
    // 300, already leaves nothing visible.
    renderer.popClipRect();
    renderer.pushClipRect(Rect(300, 300, 10, 10));
    renderer.pushClipRect(Rect(0, 0, 10, 10));  // no overlap with the enclosing clip
    // Covers the whole design area, so any leak through the empty clip would show. The sample at
    // (5, 5) catches a renderer that clips the last rectangle against the 0..100 one and forgets
    // the empty clip between them.
    renderer.addQuad(nullptr, solidQuad(Rect(0, 0, 480, 320), white));
    renderer.popClipRect();
    renderer.popClipRect();
    // The fourth pop for four pushes: the quad that follows is drawn without a clip.
    renderer.popClipRect();
    renderer.addQuad(nullptr, solidQuad(Rect(400, 10, 10, 10), qe::Color4B(0, 255, 0, 128)));
    draw();
    const RGBA clear{10, 20, 30, 255};
    EXPECT_TRUE(colourNear(pixelAtPoint(75, 75), kWhite));
    EXPECT_TRUE(colourNear(pixelAtPoint(25, 75), clear));
    EXPECT_TRUE(colourNear(pixelAtPoint(75, 125), clear));
    EXPECT_TRUE(colourNear(pixelAtPoint(5, 5), clear));
    EXPECT_TRUE(colourNear(pixelAtPoint(305, 305), clear));
    // Green at 128/255 over the clear colour: red 10 x 127/255 = 5, green 128 + 10 = 138, blue 30
    // x 127/255 = 15.
    EXPECT_TRUE(colourNear(pixelAtPoint(405, 15), {5, 138, 15, 255}));
    // The clipped white quad and the unclipped green one. The quad hidden by the empty clip costs
    // no call.
    EXPECT_EQ(renderer.getLastFrameStats().drawCalls, 2u);
}

TEST_F(RendererTest, BlendModesAndTriangles) {
    qe::RefPtr<qe::Texture2D> halfRed = new qe::Texture2D();
    halfRed->release();  // the RefPtr holds the only reference
    ASSERT_TRUE(halfRed->initWithData(std::vector<uint8_t>{255, 0, 0, 128}, 1, 1));
    const qe::Color4B white(255, 255, 255, 255);
    renderer.setClearColor(qe::Color4B(0, 0, 200, 255));
    renderer.beginFrame();
    // Three blend modes on one texture over blue 200. ALPHA keeps 127/255 of the blue, giving
    // (128, 0, 100); NONE replaces it with plain red; ADDITIVE leaves it whole, giving (128, 0,
    // 200).
    renderer.addQuad(halfRed.get(), solidQuad(Rect(0, 0, 20, 20), white), qe::BlendMode::ALPHA);
    renderer.addQuad(halfRed.get(), solidQuad(Rect(20, 0, 20, 20), white), qe::BlendMode::NONE);
    renderer.addQuad(halfRed.get(), solidQuad(Rect(40, 0, 20, 20), white), qe::BlendMode::ADDITIVE);
    const qe::V2F_C4B_T2F corners[3] = {
        {Vec2(100, 100), white, {}}, {Vec2(140, 100), white, {}}, {Vec2(100, 140), white, {}}};
    const uint16_t indices[3] = {0, 1, 2};
    // Solid quads around the triangles join them in one call.
    renderer.addQuad(nullptr, solidQuad(Rect(200, 100, 20, 20), qe::Color4B(0, 255, 0, 255)));
    renderer.addTriangles(nullptr, corners, 3, indices, 3);
    renderer.addQuad(nullptr, solidQuad(Rect(250, 100, 20, 20), qe::Color4B(255, 0, 0, 255)));
    draw();
    EXPECT_TRUE(colourNear(pixelAtPoint(210, 110), kGreen));
    EXPECT_TRUE(colourNear(pixelAtPoint(260, 110), kRed));
    EXPECT_TRUE(colourNear(pixelAtPoint(10, 10), {128, 0, 100, 255}));
    // Without blending the texel's alpha may be written as it is or the frame may stay opaque, so
    // both 128 and 255 are accepted.
    EXPECT_TRUE(colourNear(pixelAtPoint(30, 10), {255, 0, 0, 255}, 1) ||
                colourNear(pixelAtPoint(30, 10), {255, 0, 0, 128}, 1));
    EXPECT_TRUE(colourNear(pixelAtPoint(50, 10), {128, 0, 200, 255}));
    EXPECT_TRUE(colourNear(pixelAtPoint(105, 105), kWhite));
    // Outside the triangle, whose long side runs along x + y = 240: this point sums to 270, the
    // white one at (105, 105) to 210.
    EXPECT_TRUE(colourNear(pixelAtPoint(135, 135), {0, 0, 200, 255}));
    const qe::Renderer::Stats& stats = renderer.getLastFrameStats();
    EXPECT_EQ(stats.quads, 5u);
    // Two for each of the five quads, plus the single one.
    EXPECT_EQ(stats.triangles, 11u);
    // One call per blend mode, then one for the untextured shapes. The texture changes only twice:
    // to the red one, then to none.
    EXPECT_EQ(stats.drawCalls, 4u);
    EXPECT_EQ(stats.textureSwitches, 2u);
}

// --- Animations ------------------------------------------------------------------

TEST_F(SpriteTest, AnimationTimingFromFramesAndUnits) {
    qe::SpriteFrameCache* cache = qe::SpriteFrameCache::getInstance();
    qe::Vector<qe::SpriteFrame*> frames;
    for (const char* name : {"quad.png", "rot.png", "trim.png"}) frames.pushBack(cache->getSpriteFrameByName(name));
    // 0.1 seconds per delay unit and two loops. Frames start at one unit each, so three of them
    // last 0.3 seconds; the duration covers a single loop.
    qe::Animation* a = qe::Animation::createWithSpriteFrames(frames, 0.1f, 2);
    ASSERT_EQ(a->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(a->getDuration(), 0.3f);
    // Changes the animation's own frame, not a copy: the units become 1 + 3 + 1 = 5, and the
    // duration 0.5 seconds.
    a->getFrames().at(1)->setDelayUnits(3.f);
    EXPECT_FLOAT_EQ(a->getTotalDelayUnits(), 5.f);
    EXPECT_FLOAT_EQ(a->getDuration(), 0.5f);
    a->setRestoreOriginalFrame(true);
    // Cloned after the settings were changed, so the copy has to carry the loops and the restore
    // flag. It refers to the same cached sprite frames.
    qe::Animation* copy = a->clone();
    EXPECT_EQ(copy->getLoops(), 2u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    EXPECT_EQ(copy->getFrames().at(2)->getSpriteFrame(), cache->getSpriteFrameByName("trim.png"));
    // A null frame is ignored and does not become an empty step in the animation.
    a->addSpriteFrame(nullptr);
    EXPECT_EQ(a->getFrames().size(), 3u);
}

} // namespace
} // namespace qbtest
