/*
 * Checks the scene tree's basic rules: who keeps a node alive, the order of children, enter and
 * exit events, box and space geometry, inherited opacity and colour, and components. Small
 * subclasses report to counters or a log owned by the test, so what happens to a node can still be
 * read after it is gone. Where lifetime matters, a test steps a frame, because a new node that
 * nobody holds lives until the frame ends.
 */
#include "engine/2d/Component.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

using namespace qe;
using qbtest::EngineTest;

namespace {

// Counts living instances in the caller's int: the constructor adds one and the destructor takes
// one off. The int must outlive every node that points to it.
struct Tracked : Node {
    static Tracked* create(int* alive) {
        auto* n = new Tracked(alive);
        return createWith(n, n->init());
    }
    explicit Tracked(int* alive) : _alive(alive) { ++*_alive; }
    ~Tracked() override { --*_alive; }
    int* _alive;
};

// Logs its own tag before calling the base, which passes the event on to the children. A parent is
// therefore logged before its child on exit as well as on enter.
struct Recorder : Node {
    static Recorder* create(std::vector<std::string>* log, const std::string& tag) {
        auto* n = new Recorder();
        n->_log = log;
        n->_id = tag;
        return createWith(n, n->init());
    }
    void onEnter() override {
        _log->push_back("enter " + _id);
        Node::onEnter();
    }
    void onExit() override {
        _log->push_back("exit " + _id);
        Node::onExit();
    }
    std::vector<std::string>* _log = nullptr;
    std::string _id;
};

// Allows 1e-3 of error, since rotated corners come from float sines and cosines and seldom land on
// exact values.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

} // namespace

TEST_F(EngineTest, UnparentedNodeIsFreedAtTheEndOfTheFrameRetainedOneIsNot) {
    int alive = 0;
    Tracked::create(&alive);
    Tracked* kept = Tracked::create(&alive);
    kept->retain();
    Scene* scene = runScene();
    scene->addChild(Tracked::create(&alive));
    EXPECT_EQ(alive, 3);
    step(1);
    EXPECT_EQ(alive, 2);  // the loose one is gone; the retained and the parented stay
    scene->removeAllChildren();
    // The scene held the last reference to its child, so removal frees it at once, without another
    // step.
    EXPECT_EQ(alive, 1);
    kept->release();
    EXPECT_EQ(alive, 0);
}

TEST_F(EngineTest, ChildrenDrawInZOrderThenArrivalOrder) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // Lower z comes first and equal z keeps arrival order, so the sorted list is b (-1), a (1), c
    // (1). Reordering a to the z it already has still counts as a new arrival, which gives b, c,
    // a.
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren().at(0), b);
    EXPECT_EQ(parent->getChildren().at(1), a);
    EXPECT_EQ(parent->getChildren().at(2), c);
    parent->reorderChild(a, 1);  // re-arrives after c
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren().at(2), a);
}

TEST_F(EngineTest, EnterAndExitReachTheWholeSubtreeAndTheOnExitCallback) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    Recorder* parent = Recorder::create(&log, "parent");
    // The parent isn't on stage yet, so adding the child logs nothing. Both enter lines come when
    // the parent joins the running scene.
    parent->addChild(Recorder::create(&log, "child"));
    bool callbackRan = false;
    parent->setOnExitCallback([&] { callbackRan = true; });
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"enter parent", "enter child"}));
    EXPECT_TRUE(parent->isRunning());
    parent->removeFromParent();
    EXPECT_TRUE(callbackRan);
    EXPECT_EQ(log.back(), "exit child");
}

// The expected box encloses the four corners after scaling and turning about the anchor, which
// sits at (100, 50). With a centred anchor, scale 2 x 0.5 gives 80 x 10 starting at 100 - 40 = 60
// and 50 - 5 = 45. A quarter turn about the corner swings the 40-point width downwards, so y runs
// from 10 to 50. With the anchor on the right edge the node would cover x 60 to 100, and mirroring
// flips it to 100 to 140.
TEST_F(EngineTest, BoundingBoxUnderAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // A 40 x 20 node at (100, 50).
    const Case cases[] = {
        {Vec2(0.f, 0.f), 1.f, 1.f, 0.f, Rect(100, 50, 40, 20)},
        {Vec2(0.5f, 0.5f), 1.f, 1.f, 0.f, Rect(80, 40, 40, 20)},
        {Vec2(0.5f, 0.5f), 2.f, 0.5f, 0.f, Rect(60, 45, 80, 10)},
        {Vec2(0.5f, 0.5f), 1.f, 1.f, 90.f, Rect(90, 30, 20, 40)},
        {Vec2(0.f, 0.f), 1.f, 1.f, 90.f, Rect(100, 10, 20, 40)},  // clockwise about the corner
        {Vec2(1.f, 0.f), -1.f, 1.f, 0.f, Rect(100, 50, 40, 20)},  // mirrored about the anchor
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setPosition(100, 50);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        // Failures inside expectRect report the helper's own lines, so the trace adds which case
        // was running.
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor.x << "," << c.anchor.y << " rot " << c.rotation);
        Rect e = c.expected;
        expectRect(n->getBoundingBox(), e.origin.x, e.origin.y, e.size.width, e.size.height);
    }
}

TEST_F(EngineTest, WorldAndNodeSpaceRoundTrip) {
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(2.f);
    parent->setRotation(30.f);
    Node* child = Node::create();
    child->setPosition(5, 5);
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);
    Vec2 world = child->convertToWorldSpace(Vec2(3, 4));
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 3.f, 1e-4);
    EXPECT_NEAR(back.y, 4.f, 1e-4);
    // This call measures from the anchor, not from the bottom-left corner. The child's anchor lies
    // at its position, (5, 5) in the parent's space, so both routes must give the same world
    // point.
    Vec2 centre = child->convertToWorldSpaceAR(Vec2::ZERO);
    Vec2 expected = parent->convertToWorldSpace(Vec2(5, 5));
    EXPECT_NEAR(centre.x, expected.x, 1e-4);
    EXPECT_NEAR(centre.y, expected.y, 1e-4);
}

TEST_F(EngineTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // Displayed opacity is the product of both values: 128 * 128 / 255 is about 64.25, kept as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    // The cascade changes only the displayed colour; the child's own stays white.
    EXPECT_EQ(child->getColor(), Color3B::WHITE);
}

namespace {
// Counts updates and removals in the caller's ints, which must outlive the component, because
// removal may come as late as the owner's end.
struct CountingComp : Component {
    static CountingComp* create(const std::string& name, int* ticks, int* removed) {
        auto* c = new CountingComp();
        c->setName(name);
        c->_ticks = ticks;
        c->_removed = removed;
        return createWith(c, c->init());
    }
    void update(float) override { ++*_ticks; }
    void onRemove() override { ++*_removed; }
    int* _ticks = nullptr;
    int* _removed = nullptr;
};
} // namespace

TEST_F(EngineTest, ComponentsTickWithTheirOwnerAndAreRemovedWithIt) {
    Scene* scene = runScene();
    int ticks = 0, removed = 0;
    Node* owner = Node::create();
    scene->addChild(owner);
    ASSERT_TRUE(owner->addComponent(CountingComp::create("c", &ticks, &removed)));
    // The refused component shares both counters with the accepted one. Three ticks after three
    // frames, and a single removal at the end, therefore also show that the refused one was never
    // attached.
    EXPECT_FALSE(owner->addComponent(CountingComp::create("c", &ticks, &removed)));  // name taken
    step(3);
    EXPECT_EQ(ticks, 3);
    owner->getComponent("c")->setEnabled(false);
    step(1);
    EXPECT_EQ(ticks, 3);
    owner->removeFromParent();
    step(1);  // the owner is freed with the frame's pool
    EXPECT_EQ(removed, 1);
}
