// Sequences, spawns, repeats and easing: exact timing of their parts, exact
// end values, and the shapes the game builds from them.

#include "tests/actions/ActionTestSupport.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"

#include <functional>
#include <string>
#include <vector>

using namespace qe;
using qbtest::ActionTest;

namespace {
const float kFrame = 1.f / 60.f;

std::vector<float> repeated(float dt, int n) { return std::vector<float>(static_cast<size_t>(n), dt); }
} // namespace

// The closing animation of a pop-up: the panel grows for 0.1 s, then shrinks
// and fades for 0.15 s while the root waits 0.25 s and removes itself.
TEST_F(ActionTest, AQuarterSecondSequenceFinishesAtAQuarterSecondWhateverTheSteps) {
    struct Case {
        const char* name;
        std::vector<float> steps;  // the last one crosses 0.25 s
    } cases[] = {
        {"FramesOfASixtiethOfASecond", repeated(kFrame, 15)},
        {"TenthsOfASecond", repeated(0.1f, 3)},
        {"StepsOf70Milliseconds", repeated(0.07f, 4)},
        {"OneBigStep", {1.f}},
        {"AStepEndingExactlyOnAPartBoundary", {0.1f, 0.15f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* root = addNode();
        Node* panel = Node::create();
        root->addChild(panel);
        // The panel's parts last 0.1 + 0.15 s, the same 0.25 s as the root's wait, so both must
        // finish in the same update. The references let isDone() be asked after the manager has
        // dropped the actions.
        RefPtr<Action> shrink(Sequence::create(
            ScaleTo::create(0.1f, 1.1f), Spawn::create(ScaleTo::create(0.15f, 0.1f), FadeOut::create(0.15f), nullptr),
            nullptr));
        RefPtr<Action> leave(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(), nullptr));
        // The panel gets its action before the root does and is stepped first. In the last update
        // it thus reaches its end values before the root leaves the scene and takes the panel
        // along.
        panel->runAction(shrink.get());
        root->runAction(leave.get());
        // All steps but the last stay short of 0.25 s: 0.2 s for the tenths, 0.21 s for the 70 ms
        // steps, 14/60 s for the frames. The single big step skips this loop.
        for (size_t i = 0; i + 1 < c.steps.size(); ++i) {
            tick(c.steps[i]);
            EXPECT_FALSE(shrink->isDone());
            EXPECT_EQ(root->getParent(), _scene);
        }
        tick(c.steps.back());
        EXPECT_TRUE(shrink->isDone());
        EXPECT_EQ(panel->getScale(), 0.1f);
        EXPECT_EQ(panel->getOpacity(), 0);
        // The pool is not drained in this test, so the root outlives its removal and can still be
        // asked for its parent.
        EXPECT_EQ(root->getParent(), nullptr);
    }
}

TEST_F(ActionTest, ABigStepBringsEveryPartOfASequenceToItsExactEndInOrder) {
    Node* node = addNode();
    std::vector<std::string> seen;
    auto record = [&](const char* label) {
        // The node and the label are captured by value because the call runs long after record()
        // has returned; only the list, which outlives the tick, is taken by reference.
        return CallFunc::create([&seen, node, label] {
            char text[96];
            // Nine significant digits tell any two different floats apart, so comparing the texts
            // compares the exact values.
            std::snprintf(text, sizeof text, "%s (%.9g, %.9g) rot %.9g", label, node->getPositionX(),
                          node->getPositionY(), node->getRotation());
            seen.push_back(text);
        });
    };
    node->runAction(Sequence::create(MoveTo::create(0.1f, Vec2(0.1f, 0.7f)), record("a"),
                                     RotateBy::create(0.2f, 33.3f), record("b"), MoveBy::create(0.3f, Vec2(0.2f, 0.f)),
                                     record("c"), nullptr));
    // Far more than the 0.6 s of the sequence: each call must still see the node as the part
    // before it left it, and not the final state three times.
    tick(10.f);
    std::vector<std::string> expected = {"a (0.100000001, 0.699999988) rot 0",
                                         "b (0.100000001, 0.699999988) rot 33.2999992",
                                         "c (0.300000012, 0.699999988) rot 33.2999992"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequencePartsStartFromWhereThePreviousPartLeftTheNode) {
    Node* node = addNode();
    node->runAction(Sequence::create(MoveTo::create(0.5f, Vec2(10.f, 0.f)), MoveBy::create(0.5f, Vec2(0.f, 4.f)),
                                     nullptr));
    // The second tick crosses the boundary at 0.5 s. The first part has to be brought to x = 10
    // before the second takes its start; otherwise the MoveBy would begin at x = 5, where the
    // first tick ended.
    tick({0.25f, 0.5f});
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 2.f));
}

// Progress that swings back (as some easing curves do) must put the later
// parts back to their start before the earlier part moves again.
TEST_F(ActionTest, SequenceProgressGoingBackRewindsTheLaterParts) {
    Node* node = addNode();
    RefPtr<Sequence> path(
        Sequence::create(MoveTo::create(0.5f, Vec2(10.f, 0.f)), RotateTo::create(0.5f, 90.f), nullptr));
    // Driven by hand and not through the manager, whose time only moves forward, so that the
    // progress can be set back.
    path->startWithTarget(node);
    // Each part takes half of the progress, so 0.75 is the middle of the second part: 45 of 90
    // degrees.
    path->update(0.75f);
    EXPECT_EQ(node->getRotation(), 45.f);
    // Back in the middle of the first part, x is 5, and the turn that had already begun must be
    // undone to 0.
    path->update(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 0.f));
    EXPECT_EQ(node->getRotation(), 0.f);
    // Jumps from inside the first part to the end, so the first part must be finished on the way
    // as well.
    path->update(1.f);
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 0.f));
    EXPECT_EQ(node->getRotation(), 90.f);
    // Pairs with the startWithTarget() above, as no manager will stop this action.
    path->stop();
}

TEST_F(ActionTest, SequenceAndSpawnFactoriesAgree) {
    auto part = [] { return DelayTime::create(0.5f); };
    auto longer = [] { return DelayTime::create(0.75f); };
    // A sequence adds its parts, 0.5 + 0.75 = 1.25, and a spawn takes the longest, 0.75, in
    // whatever order they are given. In the vector with a null in the middle the part behind it is
    // ignored; counting it would give 1.75. These values are exact in binary, so they can be
    // compared for equality.
    struct Case {
        const char* name;
        std::function<ActionInterval*()> make;
        float duration;
    } cases[] = {
        {"SequenceNullTerminated", [&] { return Sequence::create(part(), longer(), nullptr); }, 1.25f},
        {"SequenceWithoutTerminator", [&] { return Sequence::create(part(), longer()); }, 1.25f},
        {"SequenceFromList", [&] { return Sequence::create({part(), longer()}); }, 1.25f},
        {"SequenceVectorStopsAtNull", [&] { return Sequence::createWithVector({part(), longer(), nullptr, part()}); },
         1.25f},
        {"SpawnLastsAsLongAsItsLongestPart", [&] { return Spawn::create(part(), longer(), nullptr); }, 0.75f},
        {"SpawnFromList", [&] { return Spawn::create({longer(), part()}); }, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionInterval* action = c.make();
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getDuration(), c.duration);
    }
}

TEST_F(ActionTest, SpawnFinishesItsShorterPartsExactlyWhileTheLongestRuns) {
    Node* node = addNode();
    node->setScale(0.6f);
    node->setVisible(false);
    // The coin's launch: show, grow for 0.4 s, rise for 0.5 s, together.
    RefPtr<Action> launch(
        Spawn::create(Show::create(), ScaleTo::create(0.4f, 1.f), MoveBy::create(0.5f, Vec2(0.f, 37.5f)), nullptr));
    node->runAction(launch.get());
    // A step of no length is enough for the instant part to take effect.
    tick(0.f);
    EXPECT_TRUE(node->isVisible());
    // Now at 0.45 s: past the 0.4 s of growing, whose scale must be exactly 1, but before the 0.5
    // s of the rise, which keeps the spawn running.
    tick({0.15f, 0.3f});
    EXPECT_EQ(node->getScale(), 1.f);
    EXPECT_FALSE(launch->isDone());
    tick(0.05f);
    EXPECT_TRUE(launch->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(0.f, 37.5f));
}

TEST_F(ActionTest, RepeatOfAMoveByAccumulatesExactly) {
    struct Case {
        const char* name;
        std::vector<float> steps;
    } cases[] = {
        {"StepsOffTheRoundBoundaries", repeated(0.07f, 10)},  // 0.7 s for 0.7 s of rounds
        {"Frames", repeated(kFrame, 42)},
        {"OneBigStep", {3.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(0.3f, -2.f);
        RefPtr<Action> repeat(Repeat::create(MoveBy::create(0.1f, Vec2(0.1f, 12.5f)), 7));
        node->runAction(repeat.get());
        // Seven rounds of 0.1 s need 0.7 s. With steps of 0.07 s the second one runs from 0.07 to
        // 0.14, so it has to finish the first round at 0.1 and give the remaining 0.04 s to the
        // next.
        tick(c.steps);
        // Each round starts where the previous one ended.
        Vec2 expected(0.3f, -2.f);
        // Added up round by round and not as seven times the offset, because the rounding of each
        // float addition carries into the next round and the comparison is exact.
        for (int i = 0; i < 7; ++i) expected = expected + Vec2(0.1f, 12.5f);
        EXPECT_TRUE(repeat->isDone());
        EXPECT_EQ(node->getPosition(), expected);
    }
}

TEST_F(ActionTest, RepeatOfAnInstantActionRunsEveryRoundAtOnce) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    // No time passes, yet all three rounds must run: an action without duration cannot wait for
    // time to use up.
    tick(0.f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingAndALongStepRunsEveryRoundItCovers) {
    Node* node = addNode();
    int rounds = 0;
    RefPtr<Action> forever(
        RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++rounds; }), nullptr)));
    node->runAction(forever.get());
    for (int i = 0; i < 90; ++i) tick(kFrame);  // 1.5 s
    EXPECT_EQ(rounds, 3);
    tick(10.f);
    // One round per 0.5 s: 11.5 s so far make 23, so the long tick runs 20 rounds and not just
    // one.
    EXPECT_EQ(rounds, 23);
    forever->step(100.f);  // a direct fast-forward
    tick(kFrame);
    // The direct step adds 200 rounds, and the tick after it is too short to complete another.
    EXPECT_EQ(rounds, 223);
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, TheHeroBlinkRepeatsFadeOutAndInUntilStoppedByTag) {
    Node* node = addNode();
    Action* blink = RepeatForever::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f), nullptr));
    blink->setTag(200);
    node->runAction(blink);
    std::vector<int> opacities;
    for (int i = 0; i < 8; ++i) {
        tick(0.05f);
        opacities.push_back(node->getOpacity());
    }
    // Each tick is half of a 0.1 s fade, and the middle value 127.5 comes out as 128. Eight ticks
    // show two full blinks.
    EXPECT_EQ(opacities, (std::vector<int>{128, 0, 128, 255, 128, 0, 128, 255}));
    node->stopActionByTag(200);
    tick(0.05f);
    // Another tick of the blink would have given 128; the stopped one leaves the opacity where it
    // was.
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionTest, EasedActionsReachTheirExactEndAndFollowTheirCurveOnTheWay) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> ease;
        float halfway;  // eased progress at t = 0.5
    } cases[] = {
        {"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0876975f},
        {"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 1.0876975f},
        {"ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.03125f},
        {"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.96875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(0.3f, 0.1f);
        node->runAction(c.ease(MoveTo::create(0.3f, Vec2(1.3f, 0.7f))));
        tick(0.15f);
        // The move covers exactly 1 in x, so the eased progress can be added to the start as it
        // is. The back curves leave the range from 0 to 1: the first is then at about 0.212,
        // behind its start, the second at about 1.388, past its end.
        EXPECT_NEAR(node->getPositionX(), 0.3f + c.halfway, 1e-5);
        tick({0.1f, 0.05f});
        // Compared exactly, unlike the halfway point: the curve's own rounding must not show in
        // the end position.
        EXPECT_EQ(node->getPosition(), Vec2(1.3f, 0.7f));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// The free caption's wobble: a back-out eased sequence of three turns, then
// a pause, forever. The overshoot carries the last turn past 0 and back.
TEST_F(ActionTest, AnEasedSequenceOvershootsInItsLastPartAndSettlesOnItsEnd) {
    Node* node = addNode();
    node->runAction(RepeatForever::create(Sequence::create(
        EaseBackOut::create(Sequence::create(RotateTo::create(0.15f, 15.f), RotateTo::create(0.15f, -15.f),
                                             RotateTo::create(0.1f, 0.f), nullptr)),
        DelayTime::create(2.f), nullptr)));
    float highest = 0.f;
    for (int i = 0; i < 24; ++i) {  // 0.4 s
        tick(kFrame);
        // The first turn towards 15 is positive as well and would pass the check below without any
        // overshoot. The frames from 14/60 s on come after it and after the swing to -15, so a
        // positive angle there can only be the last turn carried past 0.
        if (i > 12) highest = std::max(highest, node->getRotation());
    }
    EXPECT_GT(highest, 0.f);
    EXPECT_EQ(node->getRotation(), 0.f);
    // Uses up the pause and so completes the 2.4 s round; the repeat stays on the node as its one
    // running action.
    tick(2.f);
    EXPECT_EQ(node->getRotation(), 0.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, ReversedActionsUndoTheOriginal) {
    Node* node = addNode();
    node->setPosition(1.f, 2.f);
    FiniteTimeAction* there = Sequence::create(
        MoveBy::create(0.2f, Vec2(8.f, -4.f)),
        Spawn::create(RotateBy::create(0.3f, 90.f), ScaleBy::create(0.1f, 2.f), JumpBy::create(0.2f, Vec2(2.f, 0.f), 5.f, 1),
                      nullptr),
        nullptr);
    FiniteTimeAction* back = there->reverse();
    // reverse() gives null when some part cannot be reversed, and a null inside the sequence below
    // would end its list early.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getDuration(), there->getDuration());
    node->runAction(Sequence::create(there, back, nullptr));
    // There and back take 0.5 s each, so this one step plays both. Every change has to cancel: the
    // offsets and the turn by their negatives, the doubled scale by a halving.
    tick(1.f);
    EXPECT_EQ(node->getPosition(), Vec2(1.f, 2.f));
    EXPECT_EQ(node->getRotation(), 0.f);
    EXPECT_EQ(node->getScale(), 1.f);
}

TEST_F(ActionTest, ActionsThatOnlyKnowTheirEndHaveNoReverse) {
    // It knows where to go but not where it came from, so there is nothing to reverse to.
    EXPECT_EQ(MoveTo::create(1.f, Vec2())->reverse(), nullptr);
    // The wrapper can do no better than the action inside it and passes the null on.
    EXPECT_EQ(EaseBackOut::create(RotateTo::create(1.f, 3.f))->reverse(), nullptr);
    // One such part is enough: the MoveBy has a reverse, but the sequence as a whole has none.
    EXPECT_EQ(Sequence::create(MoveBy::create(1.f, Vec2()), FadeTo::create(1.f, 3), nullptr)->reverse(), nullptr);
}

TEST_F(ActionTest, ACloneRunsOnItsOwnWithoutTheTag) {
    Node* first = addNode();
    Node* second = addNode();
    Action* original = Sequence::create(MoveBy::create(0.5f, Vec2(4.f, 0.f)), Hide::create(), nullptr);
    original->setTag(7);
    first->runAction(original);
    tick(0.25f);
    // Taken while the original is halfway through, to show that the copy carries over neither its
    // progress nor its target.
    Action* copy = original->clone();
    EXPECT_EQ(copy->getTag(), Action::INVALID_TAG);
    second->runAction(copy);
    tick(0.25f);
    EXPECT_EQ(first->getPosition(), Vec2(4.f, 0.f));
    EXPECT_FALSE(first->isVisible());
    // The copy has run for 0.25 s of its own, half of the move, and has not reached its Hide,
    // while the original has finished both parts.
    EXPECT_EQ(second->getPosition(), Vec2(2.f, 0.f));
    EXPECT_TRUE(second->isVisible());
}
