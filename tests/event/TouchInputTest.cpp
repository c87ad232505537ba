/*
 * Checks how raw finger input turns into touches: ids, touch objects, batches and coordinates. The
 * fixture puts one all-at-once listener on a running scene and copies what it sees into a list of
 * batches, one per callback, which the tests compare after feeding begins, moves, ends and
 * cancels. Tests without a render view rely on the fixture detaching it from the shared Director
 * afterwards.
 */
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchInput.h"
#include "engine/platform/RenderView.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qe;

namespace {

// What an all-at-once listener saw of one finger in one batch.
struct Seen {
    EventTouch::EventCode code;
    int id;
    // For comparing identity only. The touch may be gone by the time a test looks, so don't read
    // through it.
    const Touch* touch;
    // Copied out because one touch object is updated from move to move. The first three are design
    // points with y going up; the last two are pixels with y going down.
    Vec2 location, previous, start, pixel, startPixel;
};

// A running scene with one full-screen all-at-once listener recording
// every finger of every batch.
class TouchInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        scene = Scene::create();
        director()->runWithScene(scene);
        // The node is given no size: batches reach an all-at-once listener without a hit test.
        Node* hud = Node::create();
        scene->addChild(hud);
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = record(EventTouch::EventCode::BEGAN);
        listener->onTouchesMoved = record(EventTouch::EventCode::MOVED);
        listener->onTouchesEnded = record(EventTouch::EventCode::ENDED);
        listener->onTouchesCancelled = record(EventTouch::EventCode::CANCELLED);
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, hud);
    }
    void TearDown() override {
        director()->setRenderView(nullptr);
        director()->reset();
    }

    static Director* director() { return Director::getInstance(); }

    // Returns a callback that stamps its entries with the given code, so a batch shows which
    // phase's slot was called.
    EventListenerTouchAllAtOnce::TouchesCallback record(EventTouch::EventCode code) {
        return [this, code](const std::vector<Touch*>& touches, Event*) {
            std::vector<Seen> batch;
            for (Touch* t : touches)
                batch.push_back({code, t->getId(), t, t->getLocation(), t->getPreviousLocation(),
                                 t->getStartLocation(), t->getLocationInView(), t->getStartLocationInView()});
            batches.push_back(batch);
        };
    }

    std::vector<int> idsOf(size_t batch) const {
        std::vector<int> ids;
        for (const Seen& s : batches.at(batch)) ids.push_back(s.id);
        return ids;
    }

    Scene* scene = nullptr;
    TouchInput input;
    std::vector<std::vector<Seen>> batches;
};

// The scale is 640 / 320 = 2 and y is flipped, so pixel (100, 600) becomes (50, (640 - 600) / 2) =
// (50, 20), and (1100, 40) becomes (550, 300). That x lies beyond the requested 480 because
// FIXED_HEIGHT widens the design area to 600.
TEST_F(TouchInputTest, AllAtOnceBatchesKeepIdsAcrossMoves) {
    // A frame twice the design height and wider: 600 x 320 design points.
    RenderView* view = RenderView::createOffscreen(1200, 640);
    ASSERT_NE(view, nullptr) << RenderView::getLastError();
    view->setDesignResolutionSize(480.f, 320.f, ResolutionPolicy::FIXED_HEIGHT);
    director()->setRenderView(view);

    int both[] = {3, 7};
    float xs[] = {100.f, 1100.f}, ys[] = {600.f, 40.f};
    input.handleTouchesBegin(2, both, xs, ys);
    float movedXs[] = {120.f, 1080.f}, movedYs[] = {600.f, 80.f};
    input.handleTouchesMove(2, both, movedXs, movedYs);
    // A count of 1 ends finger 3 alone; 7 stays down and must keep its touch.
    input.handleTouchesEnd(1, both, movedXs, movedYs);
    int seven[] = {7};
    float lastX[] = {1060.f}, lastY[] = {100.f};
    input.handleTouchesMove(1, seven, lastX, lastY);
    input.handleTouchesEnd(1, seven, lastX, lastY);

    ASSERT_EQ(batches.size(), 5u);
    const std::vector<std::vector<int>> expectedIds = {{3, 7}, {3, 7}, {3}, {7}, {7}};
    for (size_t i = 0; i < batches.size(); ++i) EXPECT_EQ(idsOf(i), expectedIds[i]) << "batch " << i;

    // Each finger is one touch object from its begin to its end.
    EXPECT_EQ(batches[0][0].touch, batches[2][0].touch);
    // back() picks finger 7 in all three batches: it is second in batch 1 and alone in 3 and 4.
    for (size_t i : {1u, 3u, 4u}) EXPECT_EQ(batches[i].back().touch, batches[0][1].touch) << "batch " << i;

    EXPECT_EQ(batches[0][0].location, Vec2(50.f, 20.f));
    EXPECT_EQ(batches[0][1].location, Vec2(550.f, 300.f));
    const Seen& last = batches[3][0];
    EXPECT_EQ(last.location, Vec2(530.f, 270.f));
    // The position from the move before, pixel (1080, 80), and not the start.
    EXPECT_EQ(last.previous, Vec2(540.f, 280.f));
    EXPECT_EQ(last.start, Vec2(550.f, 300.f));
    EXPECT_EQ(last.pixel, Vec2(1060.f, 100.f));
    EXPECT_EQ(last.startPixel, Vec2(1100.f, 40.f));
    EXPECT_EQ(input.getActiveTouchCount(), 0u);
}

// With no view, one pixel is one point and y is flipped against a height of 320: pixel y 20 is
// point y 300. The finger begins in pixels and moves in points, and both must describe the same
// touch.
TEST_F(TouchInputTest, WithoutAViewPixelsCountFromTheTopOfTheWindow) {
    int id = 1;
    float x = 30.f, y = 20.f;
    input.handleTouchesBegin(1, &id, &x, &y);
    float px = 40.f, py = 300.f;
    input.handleTouchesMoveInPoints(1, &id, &px, &py);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0][0].location, Vec2(30.f, 300.f));
    EXPECT_EQ(batches[1][0].location, Vec2(40.f, 300.f));
    EXPECT_EQ(batches[1][0].pixel, Vec2(40.f, 20.f));
}

// Six calls leave two batches: one begin and one end. The repeated begin at x 20 must not restart
// the touch, so its start stays at (10, 10).
TEST_F(TouchInputTest, UnknownAndRepeatedIdsAreIgnored) {
    int id = 1, other = 2;
    float x = 10.f, y = 10.f, x2 = 20.f;
    input.handleTouchesMoveInPoints(1, &other, &x, &y);  // never began
    input.handleTouchesBeginInPoints(1, &id, &x, &y);
    input.handleTouchesBeginInPoints(1, &id, &x2, &y);  // already down: keeps its touch
    input.handleTouchesEndInPoints(1, &other, &x, &y);
    input.handleTouchesEndInPoints(1, &id, &x2, &y);
    input.handleTouchesEndInPoints(1, &id, &x2, &y);  // already up
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0][0].code, EventTouch::EventCode::BEGAN);
    EXPECT_EQ(batches[1][0].code, EventTouch::EventCode::ENDED);
    EXPECT_EQ(batches[1][0].start, Vec2(10.f, 10.f));
}

TEST_F(TouchInputTest, CancellingAllReachesClaimersAndBatches) {
    Node* button = Node::create();
    button->setContentSize(Size(480.f, 320.f));
    scene->addChild(button);
    auto* claimer = EventListenerTouchOneByOne::create();
    std::vector<int> cancelled;
    // Claims finger 1 only. Finger 2 is offered and refused, so its cancel must not reach this
    // listener, while the batch listener hears both.
    claimer->onTouchBegan = [](Touch* t, Event*) { return t->getId() == 1; };
    claimer->onTouchCancelled = [&cancelled](Touch* t, Event*) { cancelled.push_back(t->getId()); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(claimer, button);

    int ids[] = {1, 2};
    float xs[] = {10.f, 20.f}, ys[] = {10.f, 10.f};
    input.handleTouchesBeginInPoints(2, ids, xs, ys);
    EXPECT_EQ(input.getActiveTouchCount(), 2u);
    input.cancelAllTouches();
    EXPECT_EQ(input.getActiveTouchCount(), 0u);
    EXPECT_EQ(cancelled, std::vector<int>{1});
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1][0].code, EventTouch::EventCode::CANCELLED);
    EXPECT_EQ(idsOf(1), (std::vector<int>{1, 2}));
}

} // namespace
