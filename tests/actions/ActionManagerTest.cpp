// The action manager: stepping order, changes made from inside a step,
// pausing, tags, and how node removal and clean-up stop actions.

#include "tests/actions/ActionTestSupport.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace qe;
using qbtest::ActionTest;
using qbtest::WatchedNode;

namespace {
float kFrame() { return 1.f / 60.f; }
} // namespace

TEST_F(ActionTest, TargetsAreSteppedInTheOrderTheyGotActionsNotByAddress) {
    std::vector<Node*> nodes;
    for (int i = 0; i < 6; ++i) nodes.push_back(addNode());
    // Hand out actions in an order unrelated to the addresses.
    std::vector<Node*> order = nodes;
    // Descending addresses with two entries swapped are neither ascending nor descending, so a
    // manager that walked its targets in pointer order, either way, would fail the comparison
    // below.
    std::sort(order.begin(), order.end(), std::greater<Node*>());
    std::swap(order[1], order[4]);
    std::vector<Node*> stepped;
    for (Node* node : order) node->runAction(CallFuncN::create([&](Node* n) { stepped.push_back(n); }));
    tick(kFrame());
    EXPECT_EQ(stepped, order);
}

TEST_F(ActionTest, RemoveSelfFreesAnUnownedNodeAndNothingAfterItRuns) {
    bool freed = false;
    Node* doomed = WatchedNode::create(&freed);
    _scene->addChild(doomed);
    Node* bystander = addNode();
    drainPool();  // the scene is now the only owner
    bool ranAfterRemoval = false;
    // The delay is used up by the first 0.1 s tick, so the removal runs in that same step and must
    // keep the sequence from going on to its last part.
    doomed->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                       CallFunc::create([&] { ranAfterRemoval = true; }), nullptr));
    doomed->runAction(MoveBy::create(1.f, Vec2(5.f, 0.f)));  // stepped after the sequence, same frame
    bystander->runAction(MoveBy::create(0.2f, Vec2(1.f, 0.f)));
    tick(0.1f);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(ranAfterRemoval);
    // Half of the 0.2 s move gives 0.5: the bystander, a later target, is still stepped in the
    // very update that freed the node before it.
    EXPECT_EQ(bystander->getPosition(), Vec2(0.5f, 0.f));
    tick(0.1f);
    EXPECT_EQ(bystander->getPosition(), Vec2(1.f, 0.f));
}

TEST_F(ActionTest, ANodeRemovedByItsOwnCallStaysValidUntilTheStepEnds) {
    bool freed = false;
    Node* node = WatchedNode::create(&freed);
    _scene->addChild(node);
    drainPool();
    node->runAction(CallFuncN::create([&freed](Node* n) {
        n->removeFromParentAndCleanup(true);
        // The removal took away the scene's reference and the pool was drained, so only the
        // running step can still hold the node. Without that hold, the next call would touch a
        // destroyed object.
        EXPECT_FALSE(freed);
        n->setVisible(false);
    }));
    tick(kFrame());
    EXPECT_TRUE(freed);
}

TEST_F(ActionTest, ACallDuringAStepMayStopActionsAndFreeNodesNotYetStepped) {
    Node* caller = addNode();
    Node* other = addNode();
    bool otherFreed = false;
    Node* victim = WatchedNode::create(&otherFreed);
    _scene->addChild(victim);
    drainPool();
    // Created after drainPool(), so the pool still holds it when the callback below uses the raw
    // pointer.
    Action* later = MoveBy::create(1.f, Vec2(9.f, 0.f));
    // The caller got its action first, so this call runs before any move is stepped: one waits
    // behind it on the same target, the two others on later targets. It therefore changes both the
    // action list being walked and the list of targets.
    caller->runAction(CallFunc::create([&] {
        caller->stopAction(later);
        other->stopAllActions();
        victim->removeFromParentAndCleanup(true);
    }));
    caller->runAction(later);
    other->runAction(MoveBy::create(1.f, Vec2(0.f, 9.f)));
    victim->runAction(MoveBy::create(1.f, Vec2(9.f, 9.f)));
    tick(0.5f);
    // A move stepped in spite of the call would show here: half a second of it would give x = 4.5.
    EXPECT_EQ(caller->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(other->getPosition(), Vec2(0.f, 0.f));
    EXPECT_TRUE(otherFreed);
    // Zero covers both of the caller's actions, the stopped move and the finished call itself.
    EXPECT_EQ(caller->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsRunFromADuringStepStartStepping) {
    Node* node = addNode();
    node->runAction(CallFunc::create([node] { node->runAction(MoveBy::create(1.f, Vec2(4.f, 0.f))); }));
    tick(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(0.f, 0.f));  // joins the next update
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    tick(0.25f);
    // Only the second tick counts: 0.25 of a 4-unit move is 1. Had the move also been stepped in
    // the update that added it, x would be 2.
    EXPECT_EQ(node->getPosition(), Vec2(1.f, 0.f));
}

TEST_F(ActionTest, APausedTargetKeepsItsActionsUntilResumed) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.f, Vec2(4.f, 0.f)));
    tick(0.25f);
    node->pause();
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(1.f, 0.f));
    EXPECT_TRUE(manager()->isTargetPaused(node));
    node->resume();
    tick(0.25f);
    // Time spent paused is not made up. The move has used 0.25 + 0.25 s, so x is 2; counting the
    // paused 0.5 s as well would have finished it at 4.
    EXPECT_EQ(node->getPosition(), Vec2(2.f, 0.f));
}

TEST_F(ActionTest, ANodeOutsideTheSceneWaitsAndAnExitPausesItsActions) {
    Node* node = Node::create();
    node->runAction(MoveBy::create(1.f, Vec2(4.f, 0.f)));
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(0.f, 0.f));
    _scene->addChild(node);
    tick(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(1.f, 0.f));
    // Holds the node between its two parents; the release follows once the scene owns it again.
    node->retain();
    node->removeFromParentAndCleanup(false);  // leaves, keeps its actions, paused
    tick(0.25f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getPosition(), Vec2(1.f, 0.f));
    _scene->addChild(node);
    node->release();
    tick(0.25f);
    // Of the four ticks only the two made inside the scene count, 0.5 s in all, so x is 2.
    EXPECT_EQ(node->getPosition(), Vec2(2.f, 0.f));
}

TEST_F(ActionTest, RemovalWithCleanupAndNodeCleanupStopActionsOfTheWholeSubtree) {
    Node* parent = addNode();
    Node* child = Node::create();
    parent->addChild(child);
    // The references keep the moves alive after the manager lets go of them, so their targets can
    // still be read below.
    RefPtr<Action> parentMove(MoveBy::create(1.f, Vec2(1.f, 0.f)));
    RefPtr<Action> childMove(MoveBy::create(1.f, Vec2(1.f, 0.f)));
    parent->runAction(parentMove.get());
    child->runAction(childMove.get());
    // Keeps the parent, and with it the child, alive past the removal for the checks.
    RefPtr<Node> keep(parent);
    _scene->removeChild(parent, true);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(parentMove->getTarget(), nullptr);
    EXPECT_EQ(childMove->getTarget(), nullptr);

    // The second way to the same result: cleanup() called directly, with the node still in the
    // scene.
    Node* node = addNode();
    node->runAction(RotateBy::create(1.f, 10.f));
    node->cleanup();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ADestroyedNodeLeavesItsActionsStopped) {
    RefPtr<Action> move(MoveBy::create(1.f, Vec2(1.f, 0.f)));
    {
        RefPtr<Node> node(Node::create());
        // Leaves the local reference as the only owner, so the end of the block destroys the node.
        // This also shows that a running action does not keep its node alive.
        drainPool();
        node->runAction(move.get());
        EXPECT_EQ(move->getTarget(), node.get());
    }
    // The move outlives its node, so a target that was not cleared would be a dangling pointer.
    EXPECT_EQ(move->getTarget(), nullptr);
    tick(1.f);  // nothing left to step
}

TEST_F(ActionTest, TagsFindStopAndCountActions) {
    Node* node = addNode();
    auto tagged = [](int tag) {
        Action* a = DelayTime::create(1.f);
        a->setTag(tag);
        return a;
    };
    Action* first = node->runAction(tagged(123));
    Action* second = node->runAction(tagged(123));
    node->runAction(tagged(5));
    node->runAction(DelayTime::create(1.f));
    // Two actions carry 123, and the search gives the one that was run first.
    EXPECT_EQ(node->getActionByTag(123), first);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    // An action that was never given a tag is found under INVALID_TAG; here it is the plain delay.
    EXPECT_EQ(node->getActionByTag(Action::INVALID_TAG)->getTag(), Action::INVALID_TAG);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(123), 2u);
    // Stops a single match, the oldest, which makes the second action the one found next.
    // stopAllActionsByTag() below takes every match.
    node->stopActionByTag(123);
    EXPECT_EQ(node->getActionByTag(123), second);
    node->runAction(tagged(123));
    node->stopAllActionsByTag(123);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(123), 0u);
    // Four actions, less one, plus one, less two, leave the one tagged 5 and the untagged one.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
}

// A pulse restarts by finishing the running one at once (a ten-second step)
// and running a new one under the same tag.
TEST_F(ActionTest, AFastForwardedActionIsDroppedOnTheNextUpdateWithoutSteppingAgain) {
    Node* node = addNode();
    int ends = 0;
    Action* pulse = Sequence::create(ScaleTo::create(0.1f, 1.25f), ScaleTo::create(0.1f, 1.f),
                                     CallFunc::create([&] { ++ends; }), nullptr);
    pulse->setTag(123);
    node->runAction(pulse);
    tick(kFrame());
    Action* running = node->getActionByTag(123);
    ASSERT_EQ(running, pulse);
    // Steps the action directly, past the manager, which therefore still lists it although it is
    // finished. Until the next update the old and the new pulse share the tag.
    running->step(10.f);
    EXPECT_TRUE(running->isDone());
    EXPECT_EQ(node->getScale(), 1.f);
    EXPECT_EQ(ends, 1);
    Action* next = ScaleTo::create(0.1f, 2.f);
    next->setTag(123);
    node->runAction(next);
    tick(0.05f);
    // The call at the end of the pulse would be counted a second time if the manager stepped the
    // finished sequence once more before dropping it.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(node->getNumberOfRunningActionsByTag(123), 1u);
    EXPECT_EQ(node->getActionByTag(123), next);
    // The pulse left the scale at exactly 1 before the new action started, so half of its 0.1 s
    // towards 2 gives 1.5.
    EXPECT_EQ(node->getScale(), 1.5f);
}

TEST_F(ActionTest, AFinishedActionCanRunAgainAndRestartsFromTheCurrentState) {
    Node* node = addNode();
    RefPtr<Action> hop(MoveBy::create(0.5f, Vec2(3.f, 0.f)));
    node->runAction(hop.get());
    tick(0.5f);
    // The second run has to take its start from the node's present x of 3 and so ends at 6;
    // keeping the first run's start would end at 3 again.
    node->runAction(hop.get());
    tick(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(6.f, 0.f));
}

TEST_F(ActionTest, TheFrameLoopStepsActionsOncePerFrame) {
    Node* node = addNode();
    node->runAction(MoveBy::create(0.5f, Vec2(30.f, 0.f)));
    for (int i = 0; i < 15; ++i) Director::getInstance()->mainLoop(kFrame());
    // Fifteen frames are 0.25 s, half of the move. Two steps per frame would already have reached
    // 30. The tolerance is for the rounding of the summed frame times.
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-4);
    for (int i = 0; i < 15; ++i) Director::getInstance()->mainLoop(kFrame());
    EXPECT_EQ(node->getPositionX(), 30.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
