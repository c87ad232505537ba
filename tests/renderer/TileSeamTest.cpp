// Abutting quads (the tiles of a map layer, the parts of a nine-slice
// sprite) under the fractional view scales of common screens: every frame
// pixel inside the block they cover shows a quad, none keeps the clear
// colour between two of them, whether SDL draws them or the direct copies do.
#include "tests/renderer/RenderTestSupport.h"

#include "engine/base/Ref.h"
#include "engine/renderer/Texture2D.h"
#include "tests/support/CaseName.h"

#include <cmath>

namespace qbtest {
namespace {

using qe::Color4B;
using qe::Vec2;

constexpr int kTilePixels = 54;
constexpr float kTilePoints = 27.f;
constexpr int kColumns = 14;  // inside the narrowest screen, 426 points
constexpr int kRows = 6;
const Color4B kClear(20, 40, 160, 255);

struct Screen {
    const char* name;
    int width, height;
};
using qbtest::operator<<;

// Scales 2.25, 2.4 and 3.375 pixels per point.
const Screen kScreens[] = {{"w1280x720", 1280, 720}, {"w1024x768", 1024, 768}, {"w2340x1080", 2340, 1080}};

class TileSeamTest : public RenderTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        view = qe::RenderView::createOffscreen(GetParam().width, GetParam().height);
        ASSERT_NE(view, nullptr) << qe::RenderView::getLastError();
        view->setDesignResolutionSize(480.f, 320.f, qe::ResolutionPolicy::FIXED_HEIGHT);
        qe::Director::getInstance()->setRenderView(view);
        texture = new qe::Texture2D();
        texture->release();  // the RefPtr holds the only reference
        std::vector<uint8_t> texels(static_cast<size_t>(kTilePixels) * kTilePixels * 4);
        for (size_t i = 0; i < texels.size(); i += 4) {
            texels[i] = 200;
            texels[i + 1] = 120;
            texels[i + 2] = 60;
            texels[i + 3] = 255;
        }
        ASSERT_TRUE(texture->initWithData(std::move(texels), kTilePixels, kTilePixels));
    }

    // The block of tiles, its bottom-left corner at `origin` (points), as a
    // layer scrolled by the camera puts it.
    void drawTiles(bool direct, const Vec2& origin) {
        renderer.setDirectCopies(direct);
        renderer.setClearColor(kClear);
        renderer.beginFrame();
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                const float x0 = origin.x + static_cast<float>(col) * kTilePoints;
                const float y0 = origin.y + static_cast<float>(row) * kTilePoints;
                const float x1 = x0 + kTilePoints, y1 = y0 + kTilePoints;
                qe::V2F_C4B_T2F_Quad q;
                q.bl = {Vec2(x0, y0), Color4B::WHITE, {0.f, 1.f}};
                q.br = {Vec2(x1, y0), Color4B::WHITE, {1.f, 1.f}};
                q.tl = {Vec2(x0, y1), Color4B::WHITE, {0.f, 0.f}};
                q.tr = {Vec2(x1, y1), Color4B::WHITE, {1.f, 0.f}};
                renderer.addQuad(texture.get(), q);
            }
        renderer.render(view);
        ASSERT_TRUE(view->readPixels(pixels, width, height));
    }

    qe::RefPtr<qe::Texture2D> texture;
    qe::Renderer renderer;
};

} // namespace

TEST_P(TileSeamTest, AbuttingTilesLeaveNoPixelUncovered) {
    const float scale = view->getScaleY();
    // Whole points, and the fractions a scrolling camera leaves.
    for (const Vec2 origin : {Vec2(20.f, 30.f), Vec2(20.37f, 30.61f), Vec2(33.9f, 41.25f)})
        for (bool direct : {true, false}) {
            SCOPED_TRACE(testing::Message() << "origin " << origin.x << "," << origin.y << (direct ? " direct" : " SDL"));
            drawTiles(direct, origin);
            // Pixels whose centres lie inside the block, a pixel in from its edges.
            const int x0 = static_cast<int>(std::ceil(origin.x * scale)) + 1;
            const int x1 = static_cast<int>(std::floor((origin.x + kColumns * kTilePoints) * scale)) - 1;
            const int yTop = static_cast<int>(std::ceil(height - (origin.y + kRows * kTilePoints) * scale)) + 1;
            const int yBottom = static_cast<int>(std::floor(height - origin.y * scale)) - 1;
            int uncovered = 0, firstX = -1, firstY = -1;
            for (int y = yTop; y < yBottom; ++y)
                for (int x = x0; x < x1; ++x)
                    if (pixel(x, y) == RGBA{kClear.r, kClear.g, kClear.b, 255}) {
                        if (uncovered++ == 0) firstX = x, firstY = y;
                    }
            EXPECT_EQ(uncovered, 0) << "first at (" << firstX << "," << firstY << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, TileSeamTest, ::testing::ValuesIn(kScreens), qbtest::ByName());

} // namespace qbtest
