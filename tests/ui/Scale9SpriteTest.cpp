// Nine-slice sprites drawn from a painted sheet: each of the frame's nine
// 8x8 cells has its own colour, so the frame shows where every slice went.
#include "tests/ui/SheetBuilder.h"

#include "engine/ui/Scale9Sprite.h"

namespace qbtest {
namespace {

using qe::Rect;
using qe::Scale9Sprite;
using qe::Size;

constexpr int kCell = 8;  // pixels
// Frame cells, top row first.
const RGBA kCells[3][3] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
    {{255, 255, 0, 255}, {255, 255, 255, 255}, {0, 255, 255, 255}},
    {{255, 128, 0, 255}, {128, 0, 255, 255}, {0, 128, 64, 255}},
};
const char* const kCellNames[3][3] = {
    {"top-left", "top", "top-right"}, {"left", "middle", "right"}, {"bottom-left", "bottom", "bottom-right"}};

class Scale9SpriteTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Picture panel(3 * kCell, 3 * kCell, kBlack);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) panel.fill(col * kCell, row * kCell, kCell, kCell, kCells[row][col]);
        SheetBuilder sheet(64, 40, kMagenta);
        sheet.place("panel.png", panel, 4, 4);
        sheet.placeRotated("panel_rotated.png", panel, 36, 4);
        sheet.build("nine_slice_sheet.png");
    }

    Scale9Sprite* show(const char* frame, const Rect& insets, const Size& size) {
        Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName(frame, insets);
        EXPECT_NE(sprite, nullptr) << frame;
        if (!sprite) return nullptr;
        sprite->setContentSize(size);
        sprite->setAnchorPoint(qe::Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setPosition(100.f, 100.f);  // frame pixel (200, 440) is the box's bottom-left
        qe::Scene* scene = qe::Scene::create();
        scene->addChild(sprite);
        renderFrame(scene);
        return sprite;
    }
};

struct SliceCase {
    const char* name;
    const char* frame;
    Rect insets;       // points
    Size size;         // points
    int caps[4];       // expected drawn caps in pixels: left, right, top, bottom
};

TEST_F(Scale9SpriteTest, CornersKeepTheirPixelsWhileEdgesAndMiddleStretch) {
    const std::vector<SliceCase> cases = {
        {"insets at the cells", "panel.png", Rect(4, 4, 4, 4), Size(60, 40), {8, 8, 8, 8}},
        {"zero insets mean the middle third", "panel.png", Rect::ZERO, Size(60, 40), {8, 8, 8, 8}},
        {"frame rotated in its sheet", "panel_rotated.png", Rect(4, 4, 4, 4), Size(60, 40), {8, 8, 8, 8}},
        {"narrow box: caps shrink in proportion", "panel.png", Rect(4, 4, 4, 4), Size(6, 30), {6, 6, 8, 8}},
    };
    for (const SliceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(show(c.frame, c.insets, c.size), nullptr);
        const int w = static_cast<int>(c.size.width * 2), h = static_cast<int>(c.size.height * 2);
        const int left = 200, top = 440 - h;
        const int xs[4] = {0, c.caps[0], w - c.caps[1], w};
        const int ys[4] = {0, c.caps[2], h - c.caps[3], h};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                int cw = xs[col + 1] - xs[col], ch = ys[row + 1] - ys[row];
                ColourBox expected = cw > 0 && ch > 0 ? solidBox(left + xs[col], top + ys[row], cw, ch) : ColourBox();
                EXPECT_EQ(findColour(pixels, width, height, kCells[row][col]), expected) << kCellNames[row][col];
            }
        EXPECT_EQ(findColour(pixels, width, height, kMagenta).count, 0);
    }
}

TEST_F(Scale9SpriteTest, SingleInsetsChangeOneCapAndKeepTheOthers) {
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("panel.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getOriginalSize(), Size(12, 12));
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 4.f);
    sprite->setInsetLeft(2.f);
    sprite->setInsetBottom(3.f);
    EXPECT_EQ(sprite->getCapInsets(), Rect(2, 4, 6, 5));
    EXPECT_EQ(std::vector<float>({sprite->getInsetLeft(), sprite->getInsetRight(), sprite->getInsetTop(),
                                  sprite->getInsetBottom()}),
              std::vector<float>({2, 4, 4, 3}));
    // A new frame keeps the stretched box.
    sprite->setPreferredSize(Size(50, 20));
    sprite->setSpriteFrame("panel_rotated.png");
    EXPECT_EQ(sprite->getContentSize(), Size(50, 20));
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
}

TEST_F(Scale9SpriteTest, ColourAndOpacityTintEverySlice) {
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrameName("panel.png", Rect(4, 4, 4, 4));
    ASSERT_NE(sprite, nullptr);
    sprite->setContentSize(Size(40, 40));
    sprite->setColor(qe::Color3B(255, 0, 0));
    sprite->setOpacity(128);
    sprite->setPosition(240.f, 160.f);
    qe::Scene* scene = qe::Scene::create();
    scene->addChild(sprite);
    renderFrame(scene);
    // Middle white and top-left red both come out half red; top green goes black.
    EXPECT_TRUE(colourNear(pixelAtPoint(240, 160), RGBA{128, 0, 0, 255}));
    EXPECT_TRUE(colourNear(pixelAtPoint(222, 178), RGBA{128, 0, 0, 255}));
    EXPECT_TRUE(colourNear(pixelAtPoint(240, 178), kBlack));
    EXPECT_EQ(qe::Director::getInstance()->getRenderer()->getLastFrameStats().quads, 9u);
}

// At some window sizes and positions the slice edges fall between pixels:
// a 26.5-pixel cap used to end at pixel 148 while the middle started at 149,
// leaving a one-pixel column of background through the whole board.
TEST_F(Scale9SpriteTest, SlicesMeetWithoutAGapAtFractionalPixelEdges) {
    const std::vector<std::pair<qe::Vec2, Size>> placements = {
        {{100.25f, 100.25f}, Size(60.25f, 40.25f)}, {{100.5f, 99.75f}, Size(33.3f, 21.7f)}, {{101.f, 100.f}, Size(50.f, 30.f)}};
    for (const auto& placement : placements) {
        SCOPED_TRACE(::testing::Message() << placement.first.x << "," << placement.first.y << " size "
                                          << placement.second.width << "x" << placement.second.height);
        Scale9Sprite* sprite = show("panel.png", Rect(4, 4, 4, 4), placement.second);
        ASSERT_NE(sprite, nullptr);
        sprite->setScale(0.75f);  // caps of 6 pixels at 3/4 size: edges at quarter pixels
        sprite->setPosition(placement.first);
        renderFrame(qe::Director::getInstance()->getRunningScene());
        // Every frame row and column that the board touches is covered from
        // its first board pixel to its last.
        int minX = width, maxX = -1, minY = height, maxY = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pixel(x, y) != kBlack) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        ASSERT_LE(minX, maxX);
        int holes = 0;
        for (int y = minY; y <= maxY; ++y)
            for (int x = minX; x <= maxX; ++x) holes += pixel(x, y) == kBlack ? 1 : 0;
        EXPECT_EQ(holes, 0);
    }
}

} // namespace
} // namespace qbtest
