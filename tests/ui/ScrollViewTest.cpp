/*
 * Drives a scroll view with simulated fingers and counted frames, then checks its content offset,
 * its motion state and who receives the touches. The fixture puts one sideways view into the
 * scene; tests send down, move and up, run frames with step or settle, and read the offset, which
 * falls as the content moves left. Glides, bounces and animated scrolls advance as frames run, so
 * a test must step before it expects them to progress or end.
 */
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "tests/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qe;

namespace {

class CountingDelegate : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++calls; }
    int calls = 0;
};

// A 200 x 100 view at (40, 20) onto a 600 x 100 container, scrolling sideways:
// offsets run from -400 (right end) to 0 (left end).
class ScrollViewTest : public qbtest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        Node* container = Node::create();
        container->setContentSize(Size(600.f, 100.f));
        view = ScrollView::create(Size(200.f, 100.f), container);
        view->setPosition(40.f, 20.f);
        view->setDirection(ScrollView::Direction::HORIZONTAL);
        view->setDelegate(&delegate);
        scene->addChild(view);
    }

    // A 40 x 40 button centred at `at` in the container; counts its activations.
    MenuItem* addButton(const Vec2& at) {
        // Positions are in container space: with the view at (40, 20) and offset 0, a button at
        // (100, 50) is centred at world (140, 70).
        MenuItem* item = MenuItem::create([this](Ref*) { ++activations; });
        item->setContentSize(Size(40.f, 40.f));
        item->setPosition(at);
        view->addChild(Menu::create(item, nullptr));
        return item;
    }

    // Two seconds at 60 frames per second, enough for the bounces tested here to come to rest.
    void settle() { step(120); }
    float offsetX() const { return view->getContentOffset().x; }

    ScrollView* view = nullptr;
    CountingDelegate delegate;
    int activations = 0;
};

TEST_F(ScrollViewTest, DragMovesTheContentAfterTheStartDistance) {
    down(Vec2(150.f, 70.f));
    move(Vec2(146.f, 70.f));  // within the start distance
    EXPECT_FLOAT_EQ(offsetX(), 0.f);
    EXPECT_FALSE(view->isDragging());
    move(Vec2(140.f, 90.f));  // scrolls, sideways only
    EXPECT_TRUE(view->isDragging());
    // Scrolling counts from the finger's last position before it began, not from the touch down:
    // 140 - 146 = -6. The next move adds 90 - 140 = -50, while its 80 points downwards are
    // ignored.
    EXPECT_FLOAT_EQ(offsetX(), -6.f);
    move(Vec2(90.f, 10.f));
    EXPECT_FLOAT_EQ(offsetX(), -56.f);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0.f);
    EXPECT_GT(delegate.calls, 0);
    step(10);  // the finger holds still: no flick
    up(Vec2(90.f, 10.f));
    settle();
    EXPECT_FLOAT_EQ(offsetX(), -56.f);
}

TEST_F(ScrollViewTest, ReleasedBeyondAnEdgeBouncesBackToIt) {
    struct Case {
        const char* name;
        float startOffset;
        std::vector<Vec2> path;
        float edge;
    };
    const std::vector<Case> cases = {
        {"pulled past the start", 0.f, {{60.f, 50.f}, {80.f, 50.f}, {120.f, 50.f}, {200.f, 50.f}}, 0.f},
        {"pulled past the end", -400.f, {{200.f, 50.f}, {180.f, 50.f}, {120.f, 50.f}, {50.f, 50.f}}, -400.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setContentOffset(Vec2(c.startOffset, 0.f));
        down(c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) {
            // A frame between moves spreads the pull over time as a real finger would.
            step(1);
            move(c.path[i]);
        }
        // Positive past the start and negative past the end, hence the absolute values below. The
        // finger travels 140 or 150 points, but the pull may not exceed the view's width times the
        // overshoot limit.
        float pulled = offsetX() - c.edge;
        EXPECT_GT(std::fabs(pulled), 10.f);
        EXPECT_LE(std::fabs(pulled), 200.f * ScrollView::kMaxOvershoot);
        up(c.path.back());
        step(3);
        EXPECT_LT(std::fabs(offsetX() - c.edge), std::fabs(pulled));  // on its way back
        settle();
        EXPECT_FLOAT_EQ(offsetX(), c.edge);
        EXPECT_FALSE(view->isMoving());
    }
}

TEST_F(ScrollViewTest, ContentThatDoesNotBounceStopsAtTheEdge) {
    view->setBounceable(false);
    // Dragging right from offset 0 would pull the content past its start; without bouncing it
    // stays put. An offset set from code is limited too, -900 becoming -400.
    drag({{60.f, 50.f}, {80.f, 50.f}, {150.f, 50.f}});
    EXPECT_FLOAT_EQ(offsetX(), 0.f);
    view->setContentOffset(Vec2(-900.f, 0.f));
    EXPECT_FLOAT_EQ(offsetX(), -400.f);
}

TEST_F(ScrollViewTest, FlickGlidesSlowsDownAndStopsInRange) {
    auto flick = [this] {
        // Both runs must start from the same offset for their frame-by-frame lists to compare
        // equal.
        view->setContentOffset(Vec2::ZERO);
        drag({{220.f, 50.f}, {214.f, 50.f}, {209.f, 50.f}, {204.f, 50.f}});
        float released = offsetX();
        std::vector<float> offsets;
        // The limit of 600 frames keeps a glide that never ends from hanging the test; the check
        // after the loop reports it instead.
        for (int i = 0; i < 600 && view->isMoving(); ++i) {
            step(1);
            offsets.push_back(offsetX());
        }
        EXPECT_FALSE(view->isMoving());
        EXPECT_LT(offsets.back(), released - 20.f);
        EXPECT_GE(offsets.back(), -400.f);
        // Each frame moves less than the one before.
        for (size_t i = 2; i < offsets.size(); ++i)
            EXPECT_LE(std::fabs(offsets[i] - offsets[i - 1]), std::fabs(offsets[i - 1] - offsets[i - 2]) + 1e-3f);
        return offsets;
    };
    EXPECT_EQ(flick(), flick());  // deterministic per frame step
}

TEST_F(ScrollViewTest, FlickPastTheEndGlidesOutAndBouncesBack) {
    // Just 20 points short of the end, so the 60-point flick has to carry the content beyond -400
    // before it returns.
    view->setContentOffset(Vec2(-380.f, 0.f));
    drag({{220.f, 50.f}, {200.f, 50.f}, {180.f, 50.f}, {160.f, 50.f}});
    float furthest = 0.f;
    for (int i = 0; i < 600 && view->isMoving(); ++i) {
        step(1);
        furthest = std::min(furthest, offsetX());
    }
    EXPECT_LT(furthest, -400.f);
    EXPECT_GE(furthest, -400.f - 200.f * ScrollView::kMaxOvershoot);
    EXPECT_FLOAT_EQ(offsetX(), -400.f);
}

TEST_F(ScrollViewTest, FingerCatchesGlidingContent) {
    drag({{220.f, 50.f}, {200.f, 50.f}, {180.f, 50.f}});
    step(2);
    ASSERT_TRUE(view->isMoving());
    down(Vec2(100.f, 50.f));
    // Touching down is enough to stop the glide, with no frame in between; the ten frames below
    // show that it does not resume while the finger rests.
    EXPECT_FALSE(view->isMoving());
    float caught = offsetX();
    step(10);
    EXPECT_FLOAT_EQ(offsetX(), caught);
    up(Vec2(100.f, 50.f));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAfterItsDuration) {
    view->setContentOffset(Vec2(-300.f, 0.f), true);
    EXPECT_FLOAT_EQ(offsetX(), 0.f);
    step(1);
    EXPECT_LT(offsetX(), 0.f);
    EXPECT_GT(offsetX(), -300.f);
    // The cast drops any fraction of a frame, so one more is added to be sure the full duration
    // has passed.
    step(static_cast<int>(ScrollView::kAnimatedScrollSeconds * 60.f) + 1);
    EXPECT_FLOAT_EQ(offsetX(), -300.f);
    EXPECT_FALSE(view->isMoving());
}

TEST_F(ScrollViewTest, ButtonsInsideGetTapsButNotScrolls) {
    MenuItem* button = addButton(Vec2(100.f, 50.f));  // world 120..160 x 50..90
    tap(Vec2(140.f, 70.f));
    EXPECT_EQ(activations, 1);

    down(Vec2(140.f, 70.f));
    EXPECT_TRUE(button->isSelected());
    move(Vec2(130.f, 70.f));
    EXPECT_FALSE(button->isSelected());  // the scroll took the finger
    move(Vec2(125.f, 70.f));             // back over the moved button
    up(Vec2(125.f, 70.f));
    EXPECT_EQ(activations, 1);
    // The first move already exceeds the start distance, so all 15 points from 140 to 125 count.
    // The button now spans 105..145, so the finger was released over it and still did not activate
    // it.
    EXPECT_FLOAT_EQ(offsetX(), -15.f);
}

TEST_F(ScrollViewTest, WiggleAcrossTheScrollAxisKeepsTheTap) {
    addButton(Vec2(100.f, 50.f));
    down(Vec2(140.f, 60.f));
    // One point sideways does not start a scroll, and y 80 is still within the button's 50..90, so
    // the release counts as a tap.
    move(Vec2(141.f, 80.f));  // 20 points up in a sideways view
    up(Vec2(141.f, 80.f));
    EXPECT_EQ(activations, 1);
    EXPECT_FLOAT_EQ(offsetX(), 0.f);
}

TEST_F(ScrollViewTest, ClippedButtonsIgnoreTouchesOutsideTheView) {
    addButton(Vec2(210.f, 50.f));  // world 230..270, the view ends at 240
    tap(Vec2(235.f, 70.f));
    tap(Vec2(250.f, 70.f));
    // The tap at 235 hits the visible part of the button; the one at 250 is on the button but past
    // the view's edge.
    EXPECT_EQ(activations, 1);
}

TEST_F(ScrollViewTest, FingersInsideTheViewDoNotReachBelow) {
    addListenerBeneath();
    tap(Vec2(100.f, 70.f));
    drag({{100.f, 70.f}, {60.f, 70.f}});
    EXPECT_EQ(fingersBeneath, 0);
    tap(Vec2(300.f, 70.f));  // outside the view
    EXPECT_EQ(fingersBeneath, 1);
    view->setTouchEnabled(false);
    tap(Vec2(100.f, 70.f));
    EXPECT_EQ(fingersBeneath, 2);
}

TEST_F(ScrollViewTest, ShortContentRestsAtTheStart) {
    Node* column = Node::create();
    column->setContentSize(Size(100.f, 60.f));
    ScrollView* vertical = ScrollView::create(Size(100.f, 200.f), column);
    vertical->setDirection(ScrollView::Direction::VERTICAL);
    // Heights grow upwards, so content 60 high in a view 200 high is raised by 200 - 60 = 140.
    // Equal limits leave no room to scroll.
    EXPECT_EQ(vertical->minContainerOffset(), Vec2(0.f, 140.f));  // top edge at the view's top
    EXPECT_EQ(vertical->maxContainerOffset(), Vec2(0.f, 140.f));
    view->getContainer()->setContentSize(Size(50.f, 100.f));
    EXPECT_EQ(view->minContainerOffset(), Vec2::ZERO);  // left edge at the view's left
}

TEST_F(ScrollViewTest, NodeVisibilityFollowsTheOffset) {
    Node* node = Node::create();
    node->setContentSize(Size(20.f, 20.f));
    node->setPosition(300.f, 40.f);
    view->addChild(node);
    EXPECT_EQ(node->getParent(), view->getContainer());
    EXPECT_FALSE(view->isNodeVisible(node));
    // The view now shows container columns 150..350 instead of 0..200, which brings in the node at
    // 300.
    view->setContentOffset(Vec2(-150.f, 0.f));
    EXPECT_TRUE(view->isNodeVisible(node));
}

} // namespace
