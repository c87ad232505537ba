/*
 * Puts a slider built from generated frames under simulated fingers and checks its percentage,
 * ball, progress width and events. The fixture's listener stores each event together with the
 * percentage at that moment, so the two lists run in parallel and show the order of changes as
 * well as the outcome.
 */
#include "engine/2d/Sprite.h"
#include "engine/ui/Slider.h"
#include "tests/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qe;

namespace {

using Events = std::vector<Slider::EventType>;
constexpr auto DOWN = Slider::EventType::ON_SLIDEBALL_DOWN;
constexpr auto CHANGED = Slider::EventType::ON_PERCENTAGE_CHANGED;
constexpr auto UP = Slider::EventType::ON_SLIDEBALL_UP;
constexpr auto CANCEL = Slider::EventType::ON_SLIDEBALL_CANCEL;

// A 200 x 10 bar centred at (240, 160): x 140..340, y 155..165; a 20 x 20 ball.
class SliderTest : public qbtest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The frames must exist before the slider is created, since creation looks them up by name
        // and returns null if one is missing.
        addFrame("bar", 200, 10);
        addFrame("progress", 200, 10);
        addFrame("ball", 20, 20);
        slider = Slider::create("bar", "ball", "progress", "ball");
        ASSERT_NE(slider, nullptr);
        slider->setPosition(240.f, 160.f);
        slider->addEventListener([this](Ref* sender, Slider::EventType type) {
            EXPECT_EQ(sender, slider);
            events.push_back(type);
            percents.push_back(slider->getPercent());
        });
        scene->addChild(slider);
    }

    // The bar is 200 points wide, so one percent is 2 points: 25 percent lies at x 190.
    static Vec2 atPercent(float p) { return Vec2(140.f + 2.f * p, 160.f); }
    // Measures the progress picture's parent, whose width follows the percentage.
    float progressWidth() const { return slider->getProgressBar()->getParent()->getContentSize().width; }

    Slider* slider = nullptr;
    Events events;
    std::vector<int> percents;
};

TEST_F(SliderTest, TouchingTheBarMovesTheBallThereAndDraggingFollows) {
    down(atPercent(25.f));
    EXPECT_EQ(slider->getPercent(), 25);
    EXPECT_TRUE(slider->getPressedBall()->isVisible());
    EXPECT_FALSE(slider->getBall()->isVisible());
    move(atPercent(75.f));
    EXPECT_FLOAT_EQ(slider->getBall()->getPositionX(), 150.f);
    EXPECT_FLOAT_EQ(progressWidth(), 150.f);
    up(atPercent(75.f));
    EXPECT_EQ(events, (Events{DOWN, CHANGED, CHANGED, UP}));
    // The first 0 shows that the down event arrives before the ball jumps to the finger.
    EXPECT_EQ(percents, (std::vector<int>{0, 25, 75, 75}));
    EXPECT_TRUE(slider->getBall()->isVisible());
}

TEST_F(SliderTest, DragBeyondTheEndsClamps) {
    struct Case {
        Vec2 to;
        int percent;
    };
    // Once pressed, the slider follows the finger far off the bar: x 500 would be 180 percent and
    // is held at 100.
    for (const Case& c : {Case{Vec2(500.f, 300.f), 100}, Case{Vec2(-50.f, 0.f), 0}}) {
        down(atPercent(50.f));
        move(c.to);
        up(c.to);
        EXPECT_EQ(slider->getPercent(), c.percent);
    }
}

TEST_F(SliderTest, GrabbingTheBallOffCentreDoesNotJump) {
    slider->setPercent(50);  // the ball spans x 230..250
    // The finger is 6 points right of the ball's centre and that distance is kept: 266 - 6 = 260,
    // which is 60 percent. Nothing changes on the press, so no change event follows it.
    down(Vec2(246.f, 168.f));  // above the bar, on the ball
    EXPECT_EQ(slider->getPercent(), 50);
    move(Vec2(266.f, 168.f));
    EXPECT_EQ(slider->getPercent(), 60);
    up(Vec2(266.f, 168.f));
    EXPECT_EQ(events, (Events{DOWN, CHANGED, UP}));
}

TEST_F(SliderTest, ValueMapsTheRangeAndCodeChangesTellNobody) {
    slider->setMinimumValue(10.f);
    slider->setMaximumValue(20.f);
    // (12.5 - 10) / (20 - 10) is 25 percent; values outside the range end at its limits.
    slider->setValue(12.5f);
    EXPECT_EQ(slider->getPercent(), 25);
    slider->setPercent(130);
    EXPECT_FLOAT_EQ(slider->getValue(), 20.f);
    slider->setValue(-4.f);
    EXPECT_FLOAT_EQ(slider->getValue(), 10.f);
    EXPECT_TRUE(events.empty());
    tap(atPercent(40.f));
    EXPECT_FLOAT_EQ(slider->getValue(), 14.f);
}

TEST_F(SliderTest, FingersOffTheSliderOrOnADisabledOnePassBelow) {
    addListenerBeneath();
    tap(Vec2(240.f, 200.f));  // above the ball's reach
    // At 0 percent the ball is centred on x 140 and reaches left to 130, so 125 misses it.
    tap(Vec2(125.f, 160.f));  // left of the bar, beyond half a ball
    slider->setEnabled(false);
    tap(atPercent(50.f));
    EXPECT_EQ(fingersBeneath, 3);
    EXPECT_TRUE(events.empty());
    slider->setEnabled(true);
    tap(atPercent(50.f));
    EXPECT_EQ(fingersBeneath, 3);
}

TEST_F(SliderTest, CancelledFingerReportsCancel) {
    down(atPercent(30.f));
    cancel(atPercent(30.f));
    EXPECT_EQ(events, (Events{DOWN, CHANGED, CANCEL}));
    EXPECT_FALSE(slider->isPressed());
}

TEST_F(SliderTest, MissingFramesFailCreation) {
    EXPECT_EQ(Slider::create("no-such-bar", "ball"), nullptr);
    EXPECT_EQ(Slider::create("bar", "no-such-ball"), nullptr);
    // The progress frame may be left out, but one that is named has to exist.
    EXPECT_EQ(Slider::create("bar", "ball", "no-such-progress"), nullptr);
}

} // namespace
