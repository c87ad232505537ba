// Each single interval action: where it ends (exactly, after steps that do
// not divide its duration, overshooting steps, or one big step) and where it
// is halfway.

#include "tests/actions/ActionTestSupport.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace qe;
using qbtest::ActionTest;
using qbtest::PercentNode;

namespace {

// The properties actions change, with builders for the ones a case sets.
struct State {
    // The defaults matter as much as the set fields: a case names only what its action changes,
    // and the comparison then also proves that the other properties kept their values.
    Vec2 position;
    float scaleX = 1.f, scaleY = 1.f;
    float rotation = 0.f;
    uint8_t opacity = 255;
    Color3B color;
    float percentage = 0.f;

    // Each builder returns a changed copy, so calls chain and kStart stays as it is: kStart.at(2,
    // 3).faded(9) sets position and opacity and leaves the rest at the defaults.
    State at(float x, float y) const { State s = *this; s.position = Vec2(x, y); return s; }
    State scaled(float x, float y) const { State s = *this; s.scaleX = x; s.scaleY = y; return s; }
    State turned(float degrees) const { State s = *this; s.rotation = degrees; return s; }
    State faded(uint8_t o) const { State s = *this; s.opacity = o; return s; }
    State tinted(Color3B c) const { State s = *this; s.color = c; return s; }
    State percent(float p) const { State s = *this; s.percentage = p; return s; }
};

// A property added to State must be added here, in apply and in describe as well, or the cases
// pass without checking it.
State capture(const PercentNode* node) {
    State s;
    s.position = node->getPosition();
    s.scaleX = node->getScaleX();
    s.scaleY = node->getScaleY();
    s.rotation = node->getRotation();
    s.opacity = node->getOpacity();
    s.color = node->getColor();
    s.percentage = node->getPercentage();
    return s;
}

// Writes each property, also those a case leaves alone, so that no start value depends on what a
// new PercentNode happens to have.
void apply(PercentNode* node, const State& s) {
    node->setPosition(s.position);
    node->setScale(s.scaleX, s.scaleY);
    node->setRotation(s.rotation);
    node->setOpacity(s.opacity);
    node->setColor(s.color);
    node->setPercentage(s.percentage);
}

// Nine significant digits tell any two floats apart, so equal text means
// equal values; fewer digits compare approximately.
std::string describe(const State& s, int digits = 9) {
    char text[256];
    // Each %.*g takes two arguments, the digit count and then the value, hence digits before each
    // of the six floats. The comparison is a little stricter than ==, since a negative zero prints
    // as -0.
    std::snprintf(text, sizeof text, "pos(%.*g, %.*g) scale(%.*g, %.*g) rot %.*g opacity %d rgb(%d,%d,%d) pct %.*g",
                  digits, s.position.x, digits, s.position.y, digits, s.scaleX, digits, s.scaleY, digits, s.rotation,
                  s.opacity, s.color.r, s.color.g, s.color.b, digits, s.percentage);
    return text;
}

// The action is held as a function that makes it, so it is created only when its own case runs.
struct EndCase {
    const char* name;
    State start;
    std::function<FiniteTimeAction*()> make;
    // Must not be empty, as the test reads back(). After each step but the last the action has to
    // be still running.
    std::vector<float> steps;  // the last one reaches the end
    State end;
};

// 1/60 has no exact float. Fifteen of these steps should make 0.25 s and twelve 0.2 s, but the
// running sum may land slightly beside that, and the action must still end on the right step.
const float kFrame = 1.f / 60.f;
const State kStart;

std::vector<float> repeated(float dt, int n) { return std::vector<float>(static_cast<size_t>(n), dt); }

// Expected ends are written as the float sums themselves, 3.3f + 10.7f and not 14.f, because the
// comparison leaves no room for a rounding difference. Some cases overshoot: four steps of 0.3 s
// make 1.2 s for a jump of 1 s, which is still running at 0.9 s. In the tint case the channels
// give 120 - 100 = 20, 120 + 50 = 170 and 120 + 300 = 420, held at 255.
std::vector<EndCase> endCases() {
    return {
        {"MoveToAfterStepsSummingToItsDuration", kStart.at(0.1f, 0.7f),
         [] { return MoveTo::create(0.3f, Vec2(0.7f, 0.3f)); }, repeated(0.1f, 3), kStart.at(0.7f, 0.3f)},
        {"MoveByAfterFifteenFrames", kStart.at(3.3f, -1.1f),
         [] { return MoveBy::create(0.25f, Vec2(10.7f, 0.2f)); }, repeated(kFrame, 15),
         kStart.at(3.3f + 10.7f, -1.1f + 0.2f)},
        {"JumpToWithTwoHops", kStart.at(4.f, 8.f),
         [] { return JumpTo::create(1.f, Vec2(100.3f, 20.1f), 50.f, 2); }, repeated(0.3f, 4),
         kStart.at(100.3f, 20.1f)},
        {"JumpByOnTheSpotLandsWhereItStarted", kStart.at(7.f, 9.f),
         [] { return JumpBy::create(0.3f, Vec2(0.f, 0.f), 50.f, 1); }, repeated(0.1f, 3), kStart.at(7.f, 9.f)},
        {"BezierToInOneBigStep", kStart.at(1.f, 1.f),
         [] { return BezierTo::create(3.f, BezierConfig{{10.f, 50.f}, {40.f, 60.f}, {55.5f, -3.3f}}); }, {5.f},
         kStart.at(55.5f, -3.3f)},
        {"BezierByEndsOnStartPlusEnd", kStart.at(1.1f, 2.2f),
         [] { return BezierBy::create(3.f, BezierConfig{{10.f, 50.f}, {40.f, 60.f}, {5.5f, -3.3f}}); },
         {1.f, 1.f, 1.5f}, kStart.at(1.1f + 5.5f, 2.2f - 3.3f)},
        {"ScaleTo", kStart.scaled(1.1f, 1.1f), [] { return ScaleTo::create(0.15f, 0.1f); }, repeated(0.05f, 3),
         kStart.scaled(0.1f, 0.1f)},
        {"ScaleByMultipliesEachAxis", kStart.scaled(0.5f, 0.7f), [] { return ScaleBy::create(0.2f, 2.f, 3.f); },
         repeated(kFrame, 12), kStart.scaled(0.5f * 2.f, 0.7f * 3.f)},
        {"RotateToTurnsThePlainDifference", kStart, [] { return RotateTo::create(0.7f, 900.f); },
         repeated(0.1f, 7), kStart.turned(900.f)},
        {"RotateByCountsFromTheStartAngle", kStart.turned(30.5f), [] { return RotateBy::create(0.5f, -180.f); },
         repeated(0.125f, 4), kStart.turned(30.5f - 180.f)},
        {"FadeInWithAnOvershootingStep", kStart.faded(0), [] { return FadeIn::create(0.2f); }, {0.15f, 0.15f},
         kStart.faded(255)},
        {"FadeOut", kStart.faded(200), [] { return FadeOut::create(0.3f); }, repeated(0.1f, 3), kStart.faded(0)},
        {"FadeToAfterSixteenShortSteps", kStart, [] { return FadeTo::create(0.48f, 128); }, repeated(0.03f, 16),
         kStart.faded(128)},
        {"TintTo", kStart, [] { return TintTo::create(0.3f, Color3B::RED); }, repeated(0.1f, 3),
         kStart.tinted(Color3B::RED)},
        {"TintByClampsEachChannel", kStart.tinted(Color3B(120, 120, 120)),
         [] { return TintBy::create(0.3f, -100, 50, 300); }, repeated(0.1f, 3), kStart.tinted(Color3B(20, 170, 255))},
        {"ProgressToFromTheCurrentPercentage", kStart.percent(100.f), [] { return ProgressTo::create(2.f, 0.f); },
         {1.f, 1.f}, kStart.percent(0.f)},
        {"ProgressFromToIgnoresTheCurrentPercentage", kStart.percent(3.f),
         [] { return ProgressFromTo::create(1.f, 25.f, 75.f); }, repeated(0.25f, 4), kStart.percent(75.f)},
        {"DelayTimeChangesNothing", kStart.at(2.f, 3.f).faded(9), [] { return DelayTime::create(0.1f); },
         repeated(0.05f, 2), kStart.at(2.f, 3.f).faded(9)},
        {"ZeroDurationFinishesOnAZeroStep", kStart, [] { return MoveTo::create(0.f, Vec2(5.f, 5.f)); }, {0.f},
         kStart.at(5.f, 5.f)},
    };
}

} // namespace

TEST_F(ActionTest, EveryIntervalActionEndsExactlyOnItsEndValueOnTheStepThatReachesItsDuration) {
    for (const EndCase& c : endCases()) {
        SCOPED_TRACE(c.name);
        auto* node = PercentNode::create();
        _scene->addChild(node);
        apply(node, c.start);
        // Keeps the action alive for the isDone() check after the last step, when the node has
        // already dropped it.
        RefPtr<FiniteTimeAction> action(c.make());
        node->runAction(action.get());
        // Runs all steps but the last. Writing i + 1 < size avoids size - 1, which would wrap
        // around for an empty list; a case with one big step skips the loop.
        for (size_t i = 0; i + 1 < c.steps.size(); ++i) {
            tick(c.steps[i]);
            EXPECT_FALSE(action->isDone()) << "done early, after step " << i;
        }
        tick(c.steps.back());
        EXPECT_TRUE(action->isDone());
        // The finished action must be gone after the same tick that ended it, not one tick later.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(describe(capture(node)), describe(c.end));
    }
}

// Worked values at half time: one hop is at its full height of 50, while two hops have just
// finished the first and are back on the ground. The Bezier weights are 0.375, 0.375 and 0.125, so
// x = 11.25 + 3.75 = 15 and y = 11.25 + 11.25 = 22.5. Fades and tints reach 127.5 and round to
// 128. Turning to 900 degrees passes 450, where the short way would pass 90.
TEST_F(ActionTest, IntervalActionsHalfwayFollowTheirCurve) {
    struct Case {
        const char* name;
        State start;
        std::function<FiniteTimeAction*()> make;  // all last 1 s
        State halfway;
    } cases[] = {
        {"MoveToIsLinear", kStart, [] { return MoveTo::create(1.f, Vec2(10.f, 20.f)); }, kStart.at(5.f, 10.f)},
        {"OneHopPeaksAtItsHeight", kStart, [] { return JumpBy::create(1.f, Vec2(10.f, 0.f), 50.f, 1); },
         kStart.at(5.f, 50.f)},
        {"TwoHopsLandHalfway", kStart.at(0.f, 3.f), [] { return JumpTo::create(1.f, Vec2(10.f, 3.f), 50.f, 2); },
         kStart.at(5.f, 3.f)},
        {"BezierIsCubic", kStart,
         [] { return BezierBy::create(1.f, BezierConfig{{0.f, 30.f}, {30.f, 30.f}, {30.f, 0.f}}); },
         kStart.at(15.f, 22.5f)},
        {"RotateToDoesNotTakeTheShortWay", kStart, [] { return RotateTo::create(1.f, 900.f); }, kStart.turned(450.f)},
        {"FadeRoundsToTheNearestStep", kStart.faded(0), [] { return FadeIn::create(1.f); }, kStart.faded(128)},
        {"TintRoundsEachChannel", kStart, [] { return TintTo::create(1.f, Color3B::BLACK); },
         kStart.tinted(Color3B(128, 128, 128))},
        {"ScaleToIsLinearPerAxis", kStart, [] { return ScaleTo::create(1.f, 3.f, 0.f); }, kStart.scaled(2.f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* node = PercentNode::create();
        _scene->addChild(node);
        apply(node, c.start);
        node->runAction(c.make());
        tick(0.5f);
        // Five digits are enough here: values on the way carry rounding errors, and only the end
        // has to be exact.
        EXPECT_EQ(describe(capture(node), 5), describe(c.halfway, 5));
        // The node stays in the scene with half its action left, so without this the ticks of
        // later cases would go on moving it.
        node->stopAllActions();
    }
}

TEST_F(ActionTest, ProgressActionsLeaveNodesThatShowNoPercentageAlone) {
    Node* plain = addNode();
    RefPtr<Action> action(ProgressFromTo::create(0.1f, 0.f, 50.f));
    plain->runAction(action.get());
    // One step far past the 0.1 s: the action has to run its full course and finish on a node that
    // has no percentage to set.
    tick(1.f);
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// After the first half the node is at (5, 0) and the push makes it (5, 7). The second half adds
// only its own share of (5, 0), giving (10, 7). An action that placed the node from its remembered
// start would put y back to 0.
TEST_F(ActionTest, MoveByAddsItsMotionToMovesMadeMeanwhile) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.f, Vec2(10.f, 0.f)));
    tick(0.5f);
    node->setPositionY(7.f);  // game code pushes the node
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 7.f));
}
