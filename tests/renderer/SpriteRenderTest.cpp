// Headless frames of sprites from the fixture sheet, checked at sample points
// whose colours follow from the sheet's layout (see make_fixtures.py).
#include "tests/renderer/RenderTestSupport.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qbtest {
namespace {

using qe::Sprite;
using qe::Vec2;

// Loads the fixture sheet and lays a dark blue layer behind the sprites. Where a sprite is
// transparent or missing, the frame shows that blue and not the black clear colour, so a sample
// can tell "nothing drawn here" from a scene that never ran.
class SpriteRenderTest : public RenderTest {
protected:
    // The base set-up has to come first: it points the resource root at the fixture folder, which
    // is how the bare name "sheet.plist" is found. It also starts capturing the log that is
    // printed when loading fails.
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_TRUE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist")) << log;
        scene = qe::Scene::create();
        scene->addChild(qe::LayerColor::create(qe::Color4B(0, 0, 64, 255)));
    }

    // Places a named frame with its centre at a design point. An unknown frame fails the test but
    // still returns an empty sprite, outside the scene, so chained calls such as
    // add(...)->setRotation(90.f) do not go through a null pointer.
    Sprite* add(const char* frame, float x, float y) {
        Sprite* s = Sprite::createWithSpriteFrameName(frame);
        EXPECT_NE(s, nullptr) << frame;
        if (!s) return Sprite::create();
        s->setPosition(x, y);
        scene->addChild(s);
        return s;
    }

    struct Sample {
        float x, y;  // design points
        RGBA colour;
        const char* what;
    };

    // Reads the pixels kept by the last renderFrame, so it must run after it. A wrong colour does
    // not stop the loop, and one run reports the remaining samples too.
    void expectSamples(const std::vector<Sample>& samples) {
        for (const Sample& s : samples)
            EXPECT_TRUE(colourNear(pixelAtPoint(s.x, s.y), s.colour)) << s.what << " at (" << s.x << "," << s.y << ")";
    }

    qe::Scene* scene = nullptr;
};

// Must stay equal to the colour of the layer added in SetUp.
const RGBA kBackground{0, 0, 64, 255};

TEST_F(SpriteRenderTest, FramesFlipsTrimsRotationsAndOpacityLandOnTheirPixels) {
    // The frame is 8 points square with a 4-point quadrant per colour: red and green above, blue
    // and yellow below. Centred on (40, 40) it covers 36 to 44, so samples 2 points from the
    // centre fall in the middle of a quadrant, away from filtered edges.
    add("quad.png", 40, 40);
    add("quad.png", 60, 40)->setFlippedX(true);
    add("quad.png", 80, 40)->setFlippedY(true);
    Sprite* both = add("quad.png", 460, 40);
    both->setFlippedX(true);
    both->setFlippedY(true);
    // A negative scale has to mirror the picture just as a flip does, here on a frame stored
    // rotated in the sheet. Left and right swap, so green is expected at the top left.
    Sprite* mirrored = add("rot.png", 460, 60);
    mirrored->setScaleX(-1.f);
    add("rot.png", 100, 40);
    // The untrimmed box is 16 points square, 132 to 148 on both axes here, and the visible part
    // sits off its centre: (142, 43) is magenta while (139, 39) shows the layer.
    add("trim.png", 140, 40);
    // The flip mirrors the offset inside the box as well as the picture. The visible part moves to
    // the left of the centre at 180, so 178 is magenta and 182 is background.
    add("trim.png", 180, 40)->setFlippedX(true);
    // Positive angles turn clockwise: the red quadrant goes from top left to top right.
    add("quad.png", 220, 40)->setRotation(90.f);
    Sprite* turned = add("quad.png", 280, 60);
    turned->setRotation(45.f);
    // Scaled by 4 the square is 32 points wide, and at 45 degrees its quadrants point up, right,
    // down and left. Samples 9 points from the centre then lie well inside a single colour.
    turned->setScale(4.f);
    add("rot.png", 320, 40)->setRotation(180.f);
    // White at 128/255 gives 128 per channel, and the layer keeps 127/255 of its blue: 64 becomes
    // 32, so the sum is (128, 128, 160).
    add("white.png", 360, 40)->setOpacity(128);
    add("white.png", 380, 40)->setColor(qe::Color3B(255, 0, 0));
    Sprite* glow = add("white.png", 400, 40);
    // Additive blending keeps the layer's blue whole: 128 + 64 = 192, against 160 for the faded
    // sprite above.
    glow->setBlendMode(qe::BlendMode::ADDITIVE);
    glow->setOpacity(128);
    renderFrame(scene);

    expectSamples({
        {10, 10, kBackground, "colour layer"},
        {38, 42, kRed, "plain top-left"}, {42, 42, kGreen, "plain top-right"},
        {38, 38, kBlue, "plain bottom-left"}, {42, 38, kYellow, "plain bottom-right"},
        {58, 42, kGreen, "flipped x top-left"}, {62, 38, kBlue, "flipped x bottom-right"},
        {78, 42, kBlue, "flipped y top-left"}, {82, 38, kGreen, "flipped y bottom-right"},
        {98, 41, kRed, "atlas-rotated top-left"}, {102, 41, kGreen, "atlas-rotated top-right"},
        {98, 39, kBlue, "atlas-rotated bottom-left"}, {102, 39, kYellow, "atlas-rotated bottom-right"},
        {142, 43, kMagenta, "trimmed picture at its offset"},
        {139, 39, kBackground, "trimmed picture not centred"},
        {178, 43, kMagenta, "flipped trim offset mirrored"}, {182, 43, kBackground, "flipped trim left side"},
        {222, 42, kRed, "rotated 90 top-right"}, {222, 38, kGreen, "rotated 90 bottom-right"},
        {218, 38, kYellow, "rotated 90 bottom-left"}, {218, 42, kBlue, "rotated 90 top-left"},
        {280, 69, kRed, "rotated 45 up"}, {289, 60, kGreen, "rotated 45 right"},
        {280, 51, kYellow, "rotated 45 down"}, {271, 60, kBlue, "rotated 45 left"},
        {322, 39, kRed, "atlas-rotated turned 180 bottom-right"},
        {318, 41, kYellow, "atlas-rotated turned 180 top-left"},
        {360, 40, {128, 128, 160, 255}, "half faded over the layer"},
        {380, 40, kRed, "tinted"},
        {400, 40, {128, 128, 192, 255}, "additive at half opacity"},
        {458, 42, kYellow, "flipped both top-left"}, {462, 38, kRed, "flipped both bottom-right"},
        {458, 61, kGreen, "atlas-rotated mirrored top-left"}, {462, 59, kBlue, "atlas-rotated mirrored bottom-right"},
    });
}

// The growing spikes show a changing band of their picture through the texture rectangle.
TEST_F(SpriteRenderTest, TextureRectShowsOnlyThatBandAndSizesTheSprite) {
    Sprite* up = add("quad.png", 40, 40);
    qe::Rect full = up->getTextureRect();
    // The rectangle is in points with y running down the sheet, so keeping the origin and halving
    // the height leaves the red and green band. The sprite becomes 8 by 4 and stays centred on its
    // position, covering y 38 to 42; the sample at 43 must therefore show the layer.
    up->setTextureRect(qe::Rect(full.origin.x, full.origin.y, full.size.width, 4.f));
    Sprite* down = add("quad.png", 60, 40);
    down->setTextureRect(qe::Rect(full.origin.x, full.origin.y + 4.f, full.size.width, 4.f));
    EXPECT_EQ(up->getContentSize(), qe::Size(8.f, 4.f));
    EXPECT_EQ(up->getTextureRect(), qe::Rect(0.f, 0.f, 8.f, 4.f));
    renderFrame(scene);

    expectSamples({
        {38, 41, kRed, "top band left"}, {42, 39, kGreen, "top band right"},
        {40, 43, kBackground, "nothing above the band"},
        {58, 41, kBlue, "bottom band left"}, {62, 39, kYellow, "bottom band right"},
    });
}

TEST_F(SpriteRenderTest, WholePictureFileAndTextureSprites) {
    Sprite* file = Sprite::create("sheet.png");
    ASSERT_NE(file, nullptr) << log;
    // Sizes are in points: at content scale 2, 32 by 16 points stand for a picture of 64 by 32
    // pixels.
    EXPECT_EQ(file->getContentSize(), qe::Size(32.f, 16.f));
    file->setPosition(240, 200);
    scene->addChild(file);
    // The rectangle is in points too. It picks the yellow quadrant of the picture at the sheet's
    // top left corner.
    Sprite* part = Sprite::createWithTexture(file->getTexture(), qe::Rect(4.f, 4.f, 4.f, 4.f));
    part->setPosition(300, 200);
    scene->addChild(part);
    renderFrame(scene);

    expectSamples({
        {226, 206, kRed, "sheet top-left"},
        {250, 194, kBackground, "transparent part of the sheet"},
        {301, 201, kYellow, "rectangle of a texture"},
    });
}

TEST_F(SpriteRenderTest, ScreenshotRoundTripsThroughPng) {
    add("quad.png", 40, 40);
    renderFrame(scene);
    std::filesystem::create_directories(QB_TEST_OUTPUT);
    std::string path = std::string(QB_TEST_OUTPUT) + "/sprite_frame.png";
    ASSERT_TRUE(qe::captureFrameToPNG(view, path));

    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    qe::Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size(), path)) << log;
    ASSERT_EQ(image.getWidth(), kFrameWidth);
    ASSERT_EQ(image.getHeight(), kFrameHeight);
    // PNG is lossless, so the bytes must match exactly, with no tolerance. That also pins the
    // channel order and the row order, top row first.
    EXPECT_EQ(image.getData(), pixels);
}

// Frames of one sheet drawn one after another share one draw call however
// they are flipped or tinted; rotated ones are separate calls on the same texture.
TEST_F(SpriteRenderTest, OneSheetKeepsTextureSwitchesLow) {
    for (int i = 0; i < 40; ++i) {
        Sprite* s = add(i % 2 ? "quad.png" : "trim.png", 10.f + i * 10.f, 100.f);
        s->setFlippedX(i % 3 == 0);
        s->setOpacity(static_cast<uint8_t>(100 + i));
    }
    add("rot.png", 100, 200)->setRotation(30.f);
    add("quad.png", 120, 200);
    renderFrame(scene);
    const qe::Renderer::Stats& stats = qe::Director::getInstance()->getRenderer()->getLastFrameStats();
    EXPECT_EQ(stats.quads, 43u);  // with the colour layer
    // Layer, the 40 sprites, the rotated copy, the last sprite.
    EXPECT_EQ(stats.drawCalls, 4u);
    // The untextured layer counts as the first switch and the sheet as the second. The rotated
    // copy costs a draw call but no switch.
    EXPECT_EQ(stats.textureSwitches, 2u);
}

TEST_F(SpriteRenderTest, TexturesFromTwoFilesAlternatingSwitchEveryQuad) {
    Sprite* sheet = Sprite::create("sheet.png");
    ASSERT_NE(sheet, nullptr);
    std::ifstream in(kRenderFixtures + "/gray8.png", std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    qe::Texture2D* other = qe::TextureCache::getInstance()->addImageFromMemory("gray", bytes.data(), bytes.size());
    ASSERT_NE(other, nullptr);
    for (int i = 0; i < 6; ++i) {
        // Odd sprites use the gray picture and even ones the sheet, so neighbours in drawing order
        // never share a texture and cannot be joined.
        Sprite* s = i % 2 ? Sprite::createWithTexture(other) : Sprite::createWithTexture(sheet->getTexture());
        s->setPosition(20.f + 40.f * i, 100.f);
        scene->addChild(s);
    }
    renderFrame(scene);
    const qe::Renderer::Stats& stats = qe::Director::getInstance()->getRenderer()->getLastFrameStats();
    // One for the layer and one for each of the six sprites.
    EXPECT_EQ(stats.drawCalls, 7u);
    EXPECT_EQ(stats.textureSwitches, 7u);
}

} // namespace
} // namespace qbtest
