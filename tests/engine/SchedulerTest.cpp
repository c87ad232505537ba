#include "engine/2d/Node.h"
#include "engine/2d/Scheduler.h"
#include "tests/support/EngineFixture.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace qe;
using qbtest::EngineTest;

namespace {
int kTarget;  // any address will do as a scheduler target
}

TEST(SchedulerTest, RepeatAndDelayFireTheRightNumberOfTimes) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int expectedCalls;
    };
    const Case cases[] = {
        {0.1f, 0, 0.f, 60, 1},                           // once
        {0.1f, 2, 0.f, 60, 3},                           // repeat counts extra runs
        {0.f, 0, 0.5f, 60, 1},                           // scheduleOnce after a delay
        {0.f, 0, 0.5f, 29, 0},                           // not yet
        {0.25f, Scheduler::REPEAT_FOREVER, 0.f, 61, 4},  // 1.0166 s / 0.25
        {0.f, Scheduler::REPEAT_FOREVER, 0.f, 10, 10},   // every frame
    };
    for (const Case& c : cases) {
        Scheduler s;
        int calls = 0;
        s.schedule([&](float) { ++calls; }, &kTarget, c.interval, c.repeat, c.delay, false, "k");
        for (int i = 0; i < c.frames; ++i) s.update(1.f / 60.f);
        EXPECT_EQ(calls, c.expectedCalls) << "interval " << c.interval << " repeat " << c.repeat;
    }
}

TEST(SchedulerTest, SchedulingAKeyAgainOnlyChangesItsInterval) {
    Scheduler s;
    int calls = 0;
    s.schedule([&](float) { ++calls; }, &kTarget, 1.0f, false, "tick");
    s.schedule([&](float) { calls += 100; }, &kTarget, 0.5f, false, "tick");
    EXPECT_EQ(s.getTimerCount(&kTarget), 1u);
    for (int i = 0; i < 60; ++i) s.update(1.f / 60.f);
    EXPECT_EQ(calls, 2);  // the first callback, at the new interval
}

TEST(SchedulerTest, UnscheduleFromInsideACallbackAndPauseTarget) {
    Scheduler s;
    int a = 0, b = 0;
    s.schedule([&](float) {
        ++a;
        s.unschedule("a", &kTarget);
        s.schedule([&](float) { ++b; }, &kTarget, 0.f, false, "b");
    }, &kTarget, 0.f, false, "a");
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);  // added during the walk, joins the next frame
    s.pauseTarget(&kTarget);
    s.update(0.1f);
    EXPECT_EQ(b, 1);
    s.resumeTarget(&kTarget);
    s.update(0.1f);
    EXPECT_EQ(b, 2);
}

TEST(SchedulerTest, UpdatesRunInPriorityOrderThenArrival) {
    Scheduler s;
    std::vector<int> order;
    int t1, t2, t3;
    s.scheduleUpdate(&t1, 5, false, [&](float) { order.push_back(1); });
    s.scheduleUpdate(&t2, -1, false, [&](float) { order.push_back(2); });
    s.scheduleUpdate(&t3, 5, false, [&](float) { order.push_back(3); });
    s.update(0.f);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

// Regression: timers of different targets ran in the order of the targets'
// addresses, so a build with another allocator (the sanitizers') played a
// level differently. They run in the order the targets got their first timer.
TEST(SchedulerTest, TimersOfDifferentTargetsRunInTheOrderTheyWereScheduled) {
    Scheduler s;
    std::vector<int> order;
    int targets[4];
    // Highest address first, then the others, then one target again after it lost its timer.
    for (int i : {3, 0, 2, 1}) s.schedule([&order, i](float) { order.push_back(i); }, &targets[i], 0.f, false, "t");
    s.update(0.f);
    EXPECT_EQ(order, (std::vector<int>{3, 0, 2, 1}));
    s.unschedule("t", &targets[3]);
    s.schedule([&order](float) { order.push_back(3); }, &targets[3], 0.f, false, "t");
    order.clear();
    s.update(0.f);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
}

TEST(SchedulerTest, MainThreadQueueRunsEveryFunctionOnceInOrderOnTheMainThread) {
    Scheduler s;
    constexpr int kCount = 1000;
    std::vector<int> seen;
    std::atomic<bool> offMain{false};
    const auto mainId = std::this_thread::get_id();
    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i) {
            s.performFunctionInMainThread([&, i] {
                if (std::this_thread::get_id() != mainId) offMain = true;
                seen.push_back(i);
            });
        }
    });
    while (seen.size() < kCount) {
        s.update(0.f);
        std::this_thread::yield();
        if (seen.size() < kCount && !producer.joinable()) break;
    }
    producer.join();
    s.update(0.f);
    ASSERT_EQ(seen.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(seen[i], i);
    EXPECT_FALSE(offMain);
}

TEST_F(EngineTest, NodeTimersWaitUntilTheNodeRunsAndStopOnCleanup) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->retain();  // survives the frames it spends off stage
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.f, "k");
    step(2);
    EXPECT_EQ(calls, 0);  // not on stage yet
    scene->addChild(node);
    step(2);
    EXPECT_EQ(calls, 2);
    node->removeFromParentAndCleanup(true);
    EXPECT_FALSE(node->isScheduled("k"));
    scene->addChild(node);
    step(2);
    EXPECT_EQ(calls, 2);
    node->release();
}
