// Progress timers over a picture with four coloured quadrants, checked at
// sample points around the centre: a point shows its quadrant's colour
// exactly when the sector has swept past it.
#include "tests/ui/SheetBuilder.h"

#include "engine/2d/Sprite.h"
#include "engine/actions/ActionColor.h"
#include "engine/ui/ProgressTimer.h"

#include <cmath>

namespace qbtest {

namespace {

using qe::ProgressTimer;
using qe::Vec2;

constexpr int kSide = 64;  // picture pixels
// Less than half the 64-pixel picture, so every sample lands inside it; at 10 degrees it is still
// 3 pixels off the vertical quadrant border.
constexpr float kSampleRadius = 20.f;  // frame pixels from the centre
constexpr float kDegrees = static_cast<float>(M_PI / 180.0);
// The timer's centre in the frame (design point 240,160).
constexpr int kCentreX = 480, kCentreY = 320;

class ProgressTimerTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The four fills cover the whole picture, so no black is left in it and a black sample
        // means the timer drew nothing there.
        Picture ring(kSide, kSide, kBlack);
        ring.fill(0, 0, kSide / 2, kSide / 2, kRed);
        ring.fill(kSide / 2, 0, kSide / 2, kSide / 2, kGreen);
        ring.fill(kSide / 2, kSide / 2, kSide / 2, kSide / 2, kBlue);
        ring.fill(0, kSide / 2, kSide / 2, kSide / 2, kYellow);
        // Magenta occurs nowhere in the picture; seeing it in the frame means that texels outside
        // the sprite frame were drawn.
        SheetBuilder sheet(160, 80, kMagenta);
        sheet.place("ring.png", ring, 8, 8);
        sheet.placeRotated("ring_rotated.png", ring, 88, 8);
        sheet.build("progress_sheet.png");
    }

    // Returns null after recording the failure, as a gtest ASSERT cannot stand in a function that
    // returns a value; callers assert on the result.
    ProgressTimer* show(const char* frame, float percentage, bool reverse) {
        ProgressTimer* timer = ProgressTimer::create(qe::Sprite::createWithSpriteFrameName(frame));
        EXPECT_NE(timer, nullptr) << frame;
        if (!timer) return nullptr;
        timer->setReverseDirection(reverse);
        timer->setPercentage(percentage);
        timer->setPosition(240.f, 160.f);
        qe::Scene* scene = qe::Scene::create();
        scene->addChild(timer);
        renderFrame(scene);
        return timer;
    }

    // The frame pixel at `degrees` clockwise from straight up.
    RGBA sampleAt(float degrees) const {
        // Zero is up and angles run clockwise, so x takes the sine and y subtracts the cosine
        // because rows count downwards: 90 degrees gives pixel (500, 320).
        float a = degrees * kDegrees;
        return pixel(kCentreX + static_cast<int>(std::lround(kSampleRadius * std::sin(a))),
                     kCentreY - static_cast<int>(std::lround(kSampleRadius * std::cos(a))));
    }
};

RGBA quadrantColour(float degrees) {
    if (degrees < 90) return kGreen;
    if (degrees < 180) return kBlue;
    if (degrees < 270) return kYellow;
    return kRed;
}

// Samples stay at least 5 degrees away from every sweep end below.
const float kSampleAngles[] = {10, 40, 80, 100, 170, 190, 260, 280, 350};

struct SweepCase {
    const char* frame;
    float percentage;
    bool reverse;
};

TEST_F(ProgressTimerTest, RadialSectorCoversTheSweptPixelsAndReverseMirrorsIt) {
    std::vector<SweepCase> cases;
    for (const char* frame : {"ring.png", "ring_rotated.png"})
        for (float percentage : {0.f, 12.5f, 25.f, 50.f, 75.f, 100.f})
            for (bool reverse : {false, true}) cases.push_back({frame, percentage, reverse});
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame << " at " << c.percentage << "%"
                                          << (c.reverse ? " reversed" : ""));
        ASSERT_NE(show(c.frame, c.percentage, c.reverse), nullptr);
        // 100 percent is 360 degrees, so 12.5 percent sweeps 45.
        const float sweep = c.percentage * 3.6f;
        for (float angle : kSampleAngles) {
            // A reversed sweep runs anticlockwise from the top, so 350 degrees is reached after
            // 10. At 12.5 percent reversed, 350 shows red while 280, reached after 80, stays
            // black.
            float swept = c.reverse ? 360.f - angle : angle;
            RGBA expected = swept < sweep ? quadrantColour(angle) : kBlack;
            EXPECT_TRUE(colourNear(sampleAt(angle), expected)) << "sample at " << angle << " degrees";
        }
        EXPECT_EQ(findColour(pixels, width, height, kMagenta).count, 0);
    }
}

TEST_F(ProgressTimerTest, ProgressActionsDriveThePercentage) {
    ProgressTimer* timer = show("ring.png", 100.f, true);
    ASSERT_NE(timer, nullptr);
    timer->runAction(qe::ProgressTo::create(1.f, 0.f));
    // Thirty frames are half of the one-second action, so 100 falling to 0 stands at 50. The
    // tolerance is smaller than one frame's change of about 1.67.
    for (int i = 0; i < 30; ++i) qe::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_NEAR(timer->getPercentage(), 50.f, 0.5f);
    timer->runAction(qe::ProgressFromTo::create(0.5f, 0.f, 250.f));
    // Forty frames outlast the half-second action; its target of 250 is held at 100.
    for (int i = 0; i < 40; ++i) qe::Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100.f) << "clamped";
}

TEST_F(ProgressTimerTest, BarGrowsOutOfTheMidpointAndReverseFlipsTheSide) {
    struct BarCase {
        bool reverse;
        int shownFrom, shownTo;  // frame columns
    };
    // The picture spans frame columns 448..511; a quarter is 16 columns.
    for (const BarCase& c : {BarCase{false, 448, 463}, BarCase{true, 496, 511}}) {
        SCOPED_TRACE(c.reverse ? "reversed" : "forward");
        ProgressTimer* timer = ProgressTimer::create(qe::Sprite::createWithSpriteFrameName("ring.png"));
        ASSERT_NE(timer, nullptr);
        timer->setType(ProgressTimer::Type::BAR);
        // With the left edge as midpoint and change along x alone, the bar keeps its full height
        // and grows from the left, or from the right when reversed.
        timer->setMidpoint(Vec2(0.f, 0.5f));
        timer->setBarChangeRate(Vec2(1.f, 0.f));
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(25.f);
        timer->setPosition(240.f, 160.f);
        qe::Scene* scene = qe::Scene::create();
        scene->addChild(timer);
        renderFrame(scene);
        // The pairs 463/464 and 495/496 straddle the two bar ends, so an edge off by one column
        // fails.
        for (int x : {448, 456, 463, 464, 480, 495, 496, 504, 511}) {
            bool shown = x >= c.shownFrom && x <= c.shownTo;
            EXPECT_TRUE(colourNear(pixel(x, 300), shown ? (x < 480 ? kRed : kGreen) : kBlack)) << "column " << x;
            EXPECT_TRUE(colourNear(pixel(x, 340), shown ? (x < 480 ? kYellow : kBlue) : kBlack)) << "column " << x;
        }
    }
}

} // namespace
} // namespace qbtest
