// Quads copied straight into the offscreen surface against the same quads
// drawn by SDL (direct copies off): the frames must be equal to the bit, and
// the quads that must not take the shortcut (tinted, faded, additive,
// mirrored, turned) must not. Colours that follow from a small made
// texture pin the blend itself.
#include "tests/renderer/RenderTestSupport.h"

#include "engine/2d/Sprite.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/ClippingRectangleNode.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace qbtest {
namespace {

using qe::Color4B;
using qe::Rect;
using qe::Vec2;

// 64x24 texels: columns 0..19 opaque, 20..39 with alphas through 0..255
// (0 and 255 included), 40..63 clear; colours vary with x and y.
constexpr int kTexW = 64;
constexpr int kTexH = 24;
constexpr int kOpaqueColumns = 20;
constexpr int kClearFrom = 40;

uint8_t alphaAt(int x, int y) {
    if (x < kOpaqueColumns) return 255;
    if (x >= kClearFrom) return 0;
    // Gives 0 to 299 and folds the excess onto the two ends: 256 to 280 become 255 and 281 to 299
    // become 0. Texel (20,0) gives 740 % 300 = 140, (23,1) gives 262 and so 255, and (24,0) gives
    // 288 and so 0. Clear and opaque texels thus turn up in the middle of translucent ones.
    int a = (x * 37 + y * 11) % 300;
    return static_cast<uint8_t>(a > 255 ? (a > 280 ? 0 : 255) : a);
}

std::vector<uint8_t> madeTexels() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kTexW) * kTexH * 4);
    for (int y = 0; y < kTexH; ++y)
        for (int x = 0; x < kTexW; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kTexW + x) * 4];
            // Wraps past 255 from column 52 on (52 * 5 = 260 becomes 4). The clear columns keep
            // colours of their own, so blending them in by mistake would show.
            p[0] = static_cast<uint8_t>(x * 5);
            p[1] = static_cast<uint8_t>(y * 10);
            p[2] = static_cast<uint8_t>(255 - x * 2 - y);
            p[3] = alphaAt(x, y);
        }
    return rgba;
}

// White with full alpha leaves the texel as it is, so a quad in this colour counts as neither
// tinted nor faded.
const Color4B kPlain(255, 255, 255, 255);

// A quad placed in frame pixels (y down) showing texels [tx, tx+tw) x [ty, ty+th).
struct PixelQuad {
    float x, y, w, h;
    // A negative width or height walks the texels backwards, which is how the mirrored and
    // upside-down cases are written.
    int tx = 0, ty = 0, tw = 0, th = 0;  // none for fills
};

// Turns pixels with y down into world units with y up. In the 640-pixel-high frame a quad at y 100
// and 24 high has its top at 540 and its bottom at 516, each then divided by the content scale.
// The lower corners take v1 because v runs down the texture. A mirrored quad with tx 48 and tw -48
// gets u0 = 0.75 and u1 = 0.
qe::V2F_C4B_T2F_Quad toWorldQuad(const PixelQuad& p, const Color4B& color = kPlain) {
    float x0 = p.x / kContentScale, x1 = (p.x + p.w) / kContentScale;
    float top = (kFrameHeight - p.y) / kContentScale, bottom = (kFrameHeight - p.y - p.h) / kContentScale;
    float u0 = static_cast<float>(p.tx) / kTexW, u1 = static_cast<float>(p.tx + p.tw) / kTexW;
    float v0 = static_cast<float>(p.ty) / kTexH, v1 = static_cast<float>(p.ty + p.th) / kTexH;
    qe::V2F_C4B_T2F_Quad q;
    q.bl = {Vec2(x0, bottom), color, {u0, v1}};
    q.br = {Vec2(x1, bottom), color, {u1, v1}};
    q.tl = {Vec2(x0, top), color, {u0, v0}};
    q.tr = {Vec2(x1, top), color, {u1, v0}};
    return q;
}

// A Rect starts at its lower left corner, so the height is taken off as well: a clip at y 104 and
// 10 high starts at 640 - 104 - 10 = 526 before scaling.
Rect pixelsToWorld(float x, float y, float w, float h) {
    return Rect(x / kContentScale, (kFrameHeight - y - h) / kContentScale, w / kContentScale, h / kContentScale);
}

// Draws one list twice through the same renderer, with direct copies on and off, and compares the
// two frames byte by byte. The count of direct quads is checked beside the pixels, since equal
// pixels alone would not tell which path drew them.
class DirectCopyTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        texture = new qe::Texture2D();
        texture->release();  // the RefPtr holds the only reference
        ASSERT_TRUE(texture->initWithData(madeTexels(), kTexW, kTexH));
    }

    // Holds its own pixels and counts, because the next draw reuses the same view and renderer.
    struct Frame {
        std::vector<uint8_t> pixels;
        qe::Renderer::Stats stats;
    };

    // A grey frame first, so a clear wrongly left out shows; then the list.
    Frame draw(bool direct, const std::function<void(qe::Renderer&)>& build) {
        // Set before the grey frame, so both frames of a draw run in the same mode.
        renderer.setDirectCopies(direct);
        renderer.setClearColor(Color4B(90, 90, 90, 255));
        renderer.beginFrame();
        renderer.render(view);
        renderer.setClearColor(Color4B(20, 40, 160, 255));
        renderer.beginFrame();
        build(renderer);
        renderer.render(view);
        Frame frame;
        EXPECT_TRUE(view->readPixels(frame.pixels, width, height));
        // These are the counts of the last frame, so the grey one adds nothing to them.
        frame.stats = renderer.getLastFrameStats();
        return frame;
    }

    // Where the two frames first differ, or nothing.
    static std::optional<std::string> firstDifference(const Frame& direct, const Frame& sdl) {
        // Runs over the size of the first frame and indexes both, so the two must be equally
        // large, as frames read from one view are.
        for (size_t i = 0; i + 3 < direct.pixels.size(); i += 4) {
            if (std::equal(&direct.pixels[i], &direct.pixels[i] + 4, &sdl.pixels[i])) continue;
            // Four bytes make a pixel: in a frame 960 wide, byte 3844 is pixel 961, reported as
            // (1,1).
            size_t at = i / 4;
            char text[160];
            std::snprintf(text, sizeof text, "pixel (%zu,%zu): direct (%d,%d,%d,%d) SDL (%d,%d,%d,%d)", at % kFrameWidth,
                          at / kFrameWidth, direct.pixels[i], direct.pixels[i + 1], direct.pixels[i + 2],
                          direct.pixels[i + 3], sdl.pixels[i], sdl.pixels[i + 1], sdl.pixels[i + 2], sdl.pixels[i + 3]);
            return std::string(text);
        }
        return std::nullopt;
    }

    qe::RefPtr<qe::Texture2D> texture;
    qe::Renderer renderer;
};

TEST_F(DirectCopyTest, CopiesGiveSDLsPixelsAndOnlyPlainQuadsTakeThem) {
    using qe::BlendMode;
    // Each row is drawn by itself, and its direct flag says whether the quad must be counted as a
    // direct copy. The sizes set the scale: 48 texels over 96 pixels is a stretch by two, and 40
    // by 20 texels over 71 by 17 pixels stretches across while it shrinks down. Rows marked
    // untextured pass no texture and are plain fills.
    struct Case {
        const char* what;
        PixelQuad quad;
        Color4B color;
        BlendMode blend;
        std::optional<Rect> clip;  // in frame pixels: x, y down, w, h
        bool direct;
        bool untextured = false;
    } cases[] = {
        {"whole pixels", {100, 100, 48, 24, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"fractional pixels", {100 + 17 / 64.f, 100 + 45 / 64.f, 48, 24, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"out over the left and top edges", {-17.5f, -9.25f, 48, 24, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"out over the right and bottom edges", {930.75f, 627.5f, 48, 24, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"opaque texels copied", {300, 50, 20, 24, 0, 0, 20, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"opaque but for the last column", {300.5f, 50, 21, 24, 0, 0, 21, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"clear texels", {350, 50, 40, 24, 24, 0, 40, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"clear texels stretched", {350, 150, 81, 50, 24, 0, 40, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"stretched twice, inside", {200.25f, 300, 96, 48, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"stretched twice, out over the edge", {-30.5f, 400, 96, 48, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"stretched twice from halfway through a pixel", {-31.f, 400, 94, 46, 1, 1, 47, 23}, kPlain, BlendMode::ALPHA,
         {}, true},
        {"stretched unevenly", {400, 300, 71, 17, 3, 2, 40, 20}, kPlain, BlendMode::ALPHA, {}, true},
        {"shrunk", {500, 300, 13, 7, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA, {}, true},
        {"opaque mode keeps texel alpha", {600, 300, 48, 24, 0, 0, 48, 24}, kPlain, BlendMode::NONE, {}, true},
        {"opaque mode stretched", {600, 350, 60, 30, 0, 0, 48, 24}, kPlain, BlendMode::NONE, {}, true},
        {"clipped", {100, 100, 48, 24, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA, Rect(110, 104, 20, 10), true},
        {"stretched out over the edge, clipped", {-30, 400, 96, 48, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA,
         Rect(3, 410, 40, 20), true},
        // SDL moves the source of a clipped stretch by its own rounding.
        {"stretched inside, cut by the clip", {200, 300, 96, 48, 0, 0, 48, 24}, kPlain, BlendMode::ALPHA,
         Rect(210, 310, 33, 17), false},
        {"tinted", {100, 100, 48, 24, 0, 0, 48, 24}, Color4B(255, 128, 0, 255), BlendMode::ALPHA, {}, false},
        {"faded", {100, 100, 48, 24, 0, 0, 48, 24}, Color4B(255, 255, 255, 128), BlendMode::ALPHA, {}, false},
        {"additive", {100, 100, 48, 24, 0, 0, 48, 24}, kPlain, BlendMode::ADDITIVE, {}, false},
        {"mirrored", {100, 100, 48, 24, 48, 0, -48, 24}, kPlain, BlendMode::ALPHA, {}, false},
        {"upside down", {100, 100, 48, 24, 0, 24, 48, -24}, kPlain, BlendMode::ALPHA, {}, false},
        {"translucent fill", {100.5f, 100.25f, 48, 24}, Color4B(200, 90, 30, 100), BlendMode::ALPHA, {}, true, true},
        {"opaque fill", {100, 100, 48, 24}, Color4B(200, 90, 30, 255), BlendMode::ALPHA, {}, true, true},
        {"fill out over the edges", {-5.5f, 630.5f, 980, 24}, Color4B(0, 0, 0, 128), BlendMode::ALPHA, {}, true, true},
        {"clipped fill", {100, 100, 48, 24}, Color4B(0, 0, 0, 128), BlendMode::ALPHA, Rect(110, 104, 20, 10), true,
         true},
        {"fill less than a pixel high", {100, 100.25f, 48, 0.5f}, Color4B(250, 250, 0, 200), BlendMode::ALPHA, {}, true,
         true},
        {"additive fill", {100, 100, 48, 24}, Color4B(0, 0, 90, 128), BlendMode::ADDITIVE, {}, false, true},
        {"opaque-mode fill", {100, 100, 48, 24}, Color4B(0, 0, 90, 128), BlendMode::NONE, {}, false, true},
    };
    for (const Case& c : cases) {
        auto build = [&](qe::Renderer& r) {
            // Clip rectangles are pushed in world units, and the push is matched by the pop below
            // so that the clip covers this one quad.
            if (c.clip) r.pushClipRect(pixelsToWorld(c.clip->origin.x, c.clip->origin.y, c.clip->size.width,
                                                     c.clip->size.height));
            r.addQuad(c.untextured ? nullptr : texture.get(), toWorldQuad(c.quad, c.color), c.blend);
            if (c.clip) r.popClipRect();
        };
        Frame direct = draw(true, build), sdl = draw(false, build);
        // Fails both when a plain quad misses the shortcut and when an unsuitable one takes it,
        // even if the pixels happen to agree.
        EXPECT_EQ(direct.stats.directQuads, c.direct ? 1u : 0u) << c.what;
        EXPECT_EQ(sdl.stats.directQuads, 0u) << c.what;
        std::optional<std::string> difference = firstDifference(direct, sdl);
        EXPECT_FALSE(difference) << c.what << ": " << difference.value_or("");
    }
}

// Corners turned a quarter, as rotated atlas frames are, and turned quads keep SDL's path.
TEST_F(DirectCopyTest, TurnedQuadsKeepSDLsPath) {
    qe::V2F_C4B_T2F_Quad atlasTurned = toWorldQuad({100, 100, 24, 48, 0, 0, 48, 24});
    // Three swaps move the texture corners round by one place: top left ends with the old top
    // right, top right with the old bottom right, bottom right with the old bottom left and bottom
    // left with the old top left. The quad is 24 by 48 for 48 by 24 texels, so the turned picture
    // fits without stretching.
    std::swap(atlasTurned.tl.texCoord, atlasTurned.tr.texCoord);
    std::swap(atlasTurned.tr.texCoord, atlasTurned.br.texCoord);
    std::swap(atlasTurned.br.texCoord, atlasTurned.bl.texCoord);
    qe::V2F_C4B_T2F_Quad tilted = toWorldQuad({300, 100, 48, 24, 0, 0, 48, 24});
    // Moving just the upper corners sideways makes a slanted shape that no upright rectangle copy
    // could draw.
    tilted.tl.position.x += 5.f;
    tilted.tr.position.x += 5.f;
    for (const qe::V2F_C4B_T2F_Quad& quad : {atlasTurned, tilted}) {
        auto build = [&](qe::Renderer& r) { r.addQuad(texture.get(), quad); };
        Frame direct = draw(true, build), sdl = draw(false, build);
        EXPECT_EQ(direct.stats.directQuads, 0u);
        EXPECT_FALSE(firstDifference(direct, sdl)) << firstDifference(direct, sdl).value_or("");
    }
}

// Overlapping quads of every kind in one list: direct copies and SDL's draws
// must land in list order.
TEST_F(DirectCopyTest, RandomOverlappingQuadsMatchSDLInOrder) {
    // A fixed seed gives the same quads on every run, so a failure can be repeated.
    unsigned seed = 20261223;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the range is applied. The result is 0 to range - 1.
        return (seed >> 8) % range;
    };
    auto build = [&](qe::Renderer& r) {
        for (int i = 0; i < 300; ++i) {
            int tw = 1 + static_cast<int>(next(kTexW)), th = 1 + static_cast<int>(next(kTexH));
            // Keeps the texel rectangle inside the texture: a width of 40 allows a start from 0 to
            // 24.
            int tx = static_cast<int>(next(static_cast<unsigned>(kTexW - tw + 1)));
            int ty = static_cast<int>(next(static_cast<unsigned>(kTexH - th + 1)));
            // About a third of the quads are unscaled; the others run from 0.25 to 0.25 + 47/16 =
            // 3.1875, so shrinking and stretching both occur.
            float scale = next(3) == 0 ? 1.f : 0.25f + static_cast<float>(next(48)) / 16.f;
            // x runs from -40 to just under 1000 and y from -40 to just under 680, in steps of
            // 1/64, so quads hang over all four edges of the 960 by 640 frame.
            float x = static_cast<float>(next(1040)) - 40.f + static_cast<float>(next(64)) / 64.f;
            float y = static_cast<float>(next(720)) - 40.f + static_cast<float>(next(64)) / 64.f;
            float w = std::round(tw * scale * 64.f) / 64.f, h = std::round(th * scale * 64.f) / 64.f;
            // Kinds 0 to 4 are tinted, faded, opaque mode, additive and clipped, 5 and 6 are
            // fills, and 7 to 9 are plain alpha quads.
            unsigned kind = next(10);
            Color4B color = kind == 0 ? Color4B(200, 255, 90, 255) : kind == 1 ? Color4B(255, 255, 255, 100) : kPlain;
            qe::BlendMode blend = kind == 2 ? qe::BlendMode::NONE : kind == 3 ? qe::BlendMode::ADDITIVE : qe::BlendMode::ALPHA;
            bool clipped = kind == 4;
            bool untextured = kind == 5 || kind == 6;
            if (untextured) color = Color4B(static_cast<uint8_t>(next(256)), 90, 200, static_cast<uint8_t>(next(256)));
            // The clip is as large as the quad but moved by 5 and 3 pixels, so it cuts strips off
            // the left and the top.
            if (clipped) r.pushClipRect(pixelsToWorld(x + 5.f, y + 3.f, w, h));
            r.addQuad(untextured ? nullptr : texture.get(), toWorldQuad({x, y, w, h, tx, ty, tw, th}, color), blend);
            if (clipped) r.popClipRect();
        }
    };
    for (int round = 0; round < 3; ++round) {
        unsigned start = seed;
        Frame direct = draw(true, build);
        // Building the list uses up the seed, so it is wound back for the second draw to get the
        // same quads. It then stands further on, which gives the next round a new list.
        seed = start;
        Frame sdl = draw(false, build);
        // Over a third of the 300 quads must have been copied directly; otherwise the comparison
        // could pass with SDL drawing nearly everything.
        EXPECT_GT(direct.stats.directQuads, 100u);
        EXPECT_FALSE(firstDifference(direct, sdl)) << "round " << round << ": " << firstDifference(direct, sdl).value_or("");
    }
}

// A first quad or fill over the whole frame makes the clear pointless only
// when it replaces every pixel.
TEST_F(DirectCopyTest, FrameCoveringFirstQuadSkipsTheClearOnlyWhenOpaque) {
    // The first row spans -10 to 970 by -10 to 650 and hides the whole frame. The third starts at
    // x = 1 and leaves column 0 to the clear, and a fill with alpha 254 still lets a trace of the
    // background through. Skipping the clear in such rows would leave the grey of the frame
    // before.
    struct Case {
        const char* what;
        PixelQuad quad;
        Color4B color = kPlain;
        bool untextured = false;
    } cases[] = {
        {"opaque texels over the frame", {-10, -10, 980, 660, 0, 0, kOpaqueColumns, kTexH}},
        {"translucent texels over the frame", {-10, -10, 980, 660, 0, 0, kTexW, kTexH}},
        {"opaque texels a pixel short", {1, 0, 959, 640, 0, 0, kOpaqueColumns, kTexH}},
        {"opaque fill over the frame", {0, 0, 960, 640}, Color4B(0, 0, 64, 255), true},
        {"translucent fill over the frame", {0, 0, 960, 640}, Color4B(0, 0, 64, 254), true},
    };
    for (const Case& c : cases) {
        auto build = [&](qe::Renderer& r) {
            r.addQuad(c.untextured ? nullptr : texture.get(), toWorldQuad(c.quad, c.color));
        };
        Frame direct = draw(true, build), sdl = draw(false, build);
        // Each quad goes the direct way, covering or not, so the rows differ in the clear alone.
        EXPECT_EQ(direct.stats.directQuads, 1u) << c.what;
        EXPECT_FALSE(firstDifference(direct, sdl)) << c.what << ": " << firstDifference(direct, sdl).value_or("");
    }
}

// Colours that follow from the texels: SDL's blend of an unscaled copy
// works in 1/256 steps, so even an opaque background comes out a little
// translucent; a stretch inside the frame blends in exact 1/255 steps.
TEST_F(DirectCopyTest, BlendedColoursFollowFromTheTexels) {
    // SDL's unscaled blend: its MMX code on x86, its C code elsewhere (one
    // channel here, so without the borrow between red and blue).
#if defined(__x86_64__) || defined(__i386__)
    auto fixedPoint = [](int s, int a, int d) { return (s * a >> 8) + (d * (255 - a) >> 8); };
    // For a = 128 over an opaque pixel this gives 127 + 126 = 253, which is how the background
    // loses some of its alpha.
    auto fixedPointAlpha = [](int a, int d) { return (255 * a >> 8) + (d * (255 - a) >> 8); };
#else
    // floor rounds down for a negative difference too, as an arithmetic shift does: s = 20, d = 21
    // and a = 100 give -0.39, so -1 and a result of 20. Plain integer division would give 21.
    auto fixedPoint = [](int s, int a, int d) { return d + static_cast<int>(std::floor((s - d) * a / 256.0)); };
    auto fixedPointAlpha = [](int a, int d) { return a + (d * (255 - a) >> 8); };
#endif
    // Each product is cut off by itself: s = 200, a = 128 and d = 40 give 100 + 19 = 119.
    auto exact = [](int s, int a, int d) { return s * a / 255 + (255 - a) * d / 255; };
    // Must equal the clear colour of the second frame in draw, since the expected blends start
    // from it.
    const RGBA background{20, 40, 160, 255};
    auto build = [&](qe::Renderer& r) {
        r.addQuad(texture.get(), toWorldQuad({100, 100, 48, 24, 0, 0, 48, 24}));
        r.addQuad(texture.get(), toWorldQuad({300, 100, 96, 48, 0, 0, 48, 24}));
    };
    Frame frame = draw(true, build);
    // pixel() reads the fixture's own buffer, so the frame is put there first.
    pixels = frame.pixels;
    ASSERT_EQ(frame.stats.directQuads, 2u);
    const std::vector<uint8_t> texels = madeTexels();
    // Column 5 is opaque, 47 is clear, and 21 and 30 lie in the mixed range: (21,0) has alpha 177,
    // while (30,7) comes to 287 and so is clear.
    for (int x : {5, 21, 30, 47})
        for (int y : {0, 7, 23}) {
            const uint8_t* t = &texels[(static_cast<size_t>(y) * kTexW + x) * 4];
            int a = t[3];
            // The two ends do not go through the formula: a clear texel leaves the background
            // alone and an opaque one is copied. The x86 formula would turn an opaque 200 into
            // 51000 >> 8 = 199.
            RGBA unscaled = a == 0     ? background
                            : a == 255 ? RGBA{t[0], t[1], t[2], 255}
                                       : RGBA{fixedPoint(t[0], a, background[0]), fixedPoint(t[1], a, background[1]),
                                              fixedPoint(t[2], a, background[2]), fixedPointAlpha(a, 255)};
            // The alpha stays 255 because in exact steps a + (255 - a) adds up to the whole.
            RGBA stretched{exact(t[0], a, background[0]), exact(t[1], a, background[1]),
                           exact(t[2], a, background[2]), 255};
            EXPECT_TRUE(colourNear(pixel(100 + x, 100 + y), unscaled, 0)) << "texel " << x << "," << y;
            // At twice the size a texel covers two pixels each way: column 21 fills pixels 342 and
            // 343, and the second is read. The tolerance is 0, so a rounding difference of one
            // step fails.
            EXPECT_TRUE(colourNear(pixel(300 + 2 * x + 1, 100 + 2 * y), stretched, 0)) << "texel " << x << "," << y;
        }
}

// Sprites of the sheet in a clipping node, plain, faded and tinted, through the director.
TEST_F(DirectCopyTest, ClippingNodeSpritesMatchSDL) {
    ASSERT_TRUE(qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist")) << log;
    auto frameOf = [&](bool direct) {
        // The sprites are drawn by the director's renderer, not by the fixture's own, so the
        // switch has to be set there.
        qe::Director::getInstance()->getRenderer()->setDirectCopies(direct);
        // A new scene for each call, so both modes draw the same nodes from the same starting
        // state.
        qe::Scene* scene = qe::Scene::create();
        qe::ClippingRectangleNode* clip = qe::ClippingRectangleNode::create(qe::Size(30.f, 20.f));
        // A position off the whole pixels, so the clip edges and the sprites get rounded in both
        // modes.
        clip->setPosition(100.3f, 50.7f);
        scene->addChild(clip);
        const char* names[] = {"quad.png", "trim.png", "white.png", "quad.png"};
        for (int i = 0; i < 4; ++i) {
            qe::Sprite* s = qe::Sprite::createWithSpriteFrameName(names[i]);
            // Steps from (2,3) to (29,18), so the sprites climb across the 30 by 20 clip and the
            // last is placed just inside its upper right corner.
            s->setPosition(2.f + 9.f * i, 3.f + 5.f * i);
            if (i == 2) s->setOpacity(120);
            if (i == 3) s->setColor(qe::Color3B(255, 60, 0));
            clip->addChild(s);
        }
        renderFrame(scene);
        // Returned by value, because the second call draws over the fixture's pixels and the
        // renderer's counts.
        return std::make_pair(pixels, qe::Director::getInstance()->getRenderer()->getLastFrameStats());
    };
    auto [directPixels, directStats] = frameOf(true);
    auto [sdlPixels, sdlStats] = frameOf(false);
    EXPECT_EQ(directStats.directQuads, 2u);  // the faded and the tinted sprite go through SDL
    EXPECT_EQ(sdlStats.directQuads, 0u);
    EXPECT_TRUE(directPixels == sdlPixels);
    // The second call left the switch off, and the director's renderer is shared, so it is turned
    // on again for whatever draws next.
    qe::Director::getInstance()->getRenderer()->setDirectCopies(true);
}

} // namespace
} // namespace qbtest
