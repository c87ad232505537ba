#include "tests/actors/ActorFixture.h"

#include "engine/2d/Scene.h"

#include <cmath>
#include <functional>
#include <map>

using namespace qbtest;

namespace {

// The game's platform pictures: 162 x 40 pixels, the halves 81 x 40.
constexpr int kPlatformPixelsW = 162, kPlatformPixelsH = 40;
constexpr float kPlatformW = kPlatformPixelsW / kScale, kPlatformH = kPlatformPixelsH / kScale;
constexpr float kMaxSink = 1188.f / kScale;
constexpr float kSink = 3.35f, kRise = 1.11f, kPathSpeed = 1.8f;

const std::map<int, std::string> kKindFrames = {
    {136, "images/platforms/platform_break.png"}, {137, "images/platforms/platform_down.png"},
    {138, "images/platforms/platform_hide.png"},  {139, "images/platforms/platform_normal.png"},
    {140, "images/platforms/platform_fall.png"},
};

// The steps (of 1/60 s) at which a hiding ledge under the hero stopped being
// solid, became solid again and was whole again.
struct HideCycle {
    int drop = -1, back = -1, visible = -1;
};

class PlatformTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        for (const auto& kind : kKindFrames) addFrame(kind.second, kPlatformPixelsW, kPlatformPixelsH);
        addFrame("images/platforms/platform_broken_left.png", kPlatformPixelsW / 2, kPlatformPixelsH);
        addFrame("images/platforms/platform_broken_right.png", kPlatformPixelsW / 2, kPlatformPixelsH);
    }

    // A platform that has been in view once, so it moves.
    qe::RefPtr<Platform> makeActive(int type, int x, int y) {
        qe::RefPtr<Platform> p = Platform::create(type, x, y);
        EXPECT_TRUE(p);
        if (p) p->onEnterGameViewArea();
        return p;
    }

    // Rides kind 138 in `scene` for `steps` steps; the hero stays on while he
    // can and lands again once it is whole. `atStep` looks on after each step.
    HideCycle rideHidingLedge(qe::Scene* scene, Platform* p, int steps, const std::function<void(int)>& atStep) {
        HideCycle cycle;
        p->setHeroStanding(true);
        for (int i = 1; i <= steps; ++i) {
            p->update(kStep);
            step(1);
            if (atStep) atStep(i);
            if (!p->solid && cycle.drop < 0) cycle.drop = i;
            if (cycle.drop > 0 && p->solid && cycle.back < 0) {
                cycle.back = i;
                EXPECT_FALSE(p->hiding);
                EXPECT_LT(p->getOpacity(), 255);  // solid before it is fully visible
            }
            if (cycle.back > 0 && p->getOpacity() == 255 && cycle.visible < 0) {
                cycle.visible = i;
                EXPECT_EQ(scene->getChildren().size(), 1u);  // no shaking copy is left
            }
            if (cycle.back < 0) {
                EXPECT_TRUE(p->hiding);
            }
            p->setHeroStanding(p->solid && (cycle.back < 0 || cycle.visible > 0));
        }
        return cycle;
    }

    // One step of a platform the hero stood on (or not) in the step before.
    static void stepPlatform(Platform* p, bool heroOn) {
        p->setHeroStanding(heroOn);
        p->update(kStep);
    }
};

// Remembers the last position a subject sent.
class PositionRecorder : public PositionObserver {
public:
    void subjectNotifyUpdate(const qe::Node*, const qe::Vec2& value) override {
        last = value;
        ++calls;
    }
    qe::Vec2 last;
    int calls = 0;
};

} // namespace

TEST_F(PlatformTest, EachKindTakesItsPictureAsItsBoxAtTheMarker) {
    for (const auto& kind : kKindFrames) {
        qe::RefPtr<Platform> p = Platform::create(kind.first, 54, 81);
        ASSERT_TRUE(p) << kind.first;
        EXPECT_TRUE(p->isFrameDisplayed(qe::SpriteFrameCache::getInstance()->getSpriteFrameByName(kind.second)))
            << kind.first;
        EXPECT_EQ(p->position, qe::Vec2(54, 81));
        EXPECT_EQ(p->getPosition(), qe::Vec2(54, 81));  // bottom-left anchor: box origin = sprite position
        EXPECT_EQ(p->getPlatformCollisionBound(), qe::Rect(54, 81, kPlatformW, kPlatformH));
        EXPECT_FLOAT_EQ(p->getTop(), 81 + kPlatformH);
        EXPECT_EQ(p->startPosition, p->position);
        EXPECT_EQ(p->pathTarget, p->position);
        EXPECT_TRUE(p->solid);
        EXPECT_FLOAT_EQ(p->maxSink, kMaxSink);
    }
    for (int type : {135, 141, 0}) EXPECT_FALSE(Platform::create(type, 0, 0)) << type;
    qe::SpriteFrameCache::getInstance()->removeSpriteFrameByName("images/platforms/platform_fall.png");
    EXPECT_FALSE(Platform::create(140, 0, 0));
}

TEST_F(PlatformTest, NothingMovesBeforeThePlatformWasOnceInView) {
    qe::RefPtr<Platform> p = Platform::create(139, 100, 100);
    ASSERT_TRUE(p);
    p->setPoints({{100, 100}, {200, 100}});
    for (int i = 0; i < 10; ++i) p->update(kStep);
    EXPECT_EQ(p->position, qe::Vec2(100, 100));
    p->onEnterGameViewArea();
    p->onExitGameViewArea();  // once is enough
    EXPECT_FALSE(p->isVisible());
    p->update(kStep);
    EXPECT_FLOAT_EQ(p->position.x, 100 + kPathSpeed);
}

// Kinds 137 and 140 sink 3.35 points a step while less than 1188 / scale
// below the start, so they stop on the first step at or past that depth;
// when the hero leaves, 137 rises 1.11 a step and stops exactly at its
// start, 140 stays.
TEST_F(PlatformTest, SinkingLedgesStopAtTheirDepthAndOnlyKind137RisesBack) {
    const int fullSinkSteps = int(std::ceil(kMaxSink / kSink));  // 178
    struct Case {
        const char* name;
        int type;
        int standSteps;
        int leaveSteps;
        int sinkingSteps;  // steps that moved while standing
        bool backAtStart;
    };
    const Case cases[] = {
        {"down_short", 137, 30, 100, 30, true},
        {"fall_short", 140, 30, 100, 30, false},
        {"down_deepest", 137, 400, 600, fullSinkSteps, true},
        {"fall_deepest", 140, 400, 600, fullSinkSteps, false},
    };
    const float startY = 270.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qe::RefPtr<Platform> p = makeActive(c.type, 54, int(startY));
        ASSERT_TRUE(p);
        int moved = 0;
        for (int i = 0; i < c.standSteps; ++i) {
            float before = p->position.y;
            stepPlatform(p.get(), true);
            if (p->position.y != before) {
                ++moved;
                EXPECT_NEAR(before - p->position.y, kSink, 1e-4f);
            }
        }
        EXPECT_EQ(moved, c.sinkingSteps);
        const float depth = startY - p->position.y;
        EXPECT_NEAR(depth, c.sinkingSteps * kSink, 0.01f);
        if (c.sinkingSteps == fullSinkSteps) {
            EXPECT_GE(depth, kMaxSink);
            EXPECT_LT(depth, kMaxSink + kSink);
        }
        int rising = 0;
        for (int i = 0; i < c.leaveSteps; ++i) {
            float before = p->position.y;
            stepPlatform(p.get(), false);
            if (p->position.y != before) {
                ++rising;
                EXPECT_LE(p->position.y - before, kRise + 1e-4f);
            }
        }
        if (c.backAtStart) {
            EXPECT_EQ(p->position.y, startY);  // exactly
            EXPECT_EQ(p->velocity.y, 0.f);
            EXPECT_EQ(rising, int(std::ceil(depth / kRise)));
        } else {
            EXPECT_EQ(rising, 0);
            EXPECT_FLOAT_EQ(startY - p->position.y, depth);
        }
    }
}

TEST_F(PlatformTest, APathStartsAtTheEndOfTheSegmentThePlatformStandsOn) {
    const std::vector<qe::Vec2> square = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    struct Case {
        const char* name;
        int x, y;
        int index;
    };
    const Case cases[] = {
        {"on_the_first_point", 100, 100, 1},
        {"inside_the_first_segment", 150, 100, 1},
        {"on_a_corner_ends_the_segment_before", 200, 100, 1},
        {"on_the_third_segment", 150, 200, 3},
        {"on_the_closing_segment", 100, 150, 0},
        {"off_the_path", 150, 150, 0},
    };
    for (const Case& c : cases) {
        qe::RefPtr<Platform> p = Platform::create(139, c.x, c.y);
        ASSERT_TRUE(p);
        p->setPoints(square);
        EXPECT_EQ(p->pathIndex, c.index) << c.name;
        EXPECT_EQ(p->pathTarget, square[size_t(c.index)]) << c.name;
    }
    EXPECT_TRUE(Platform::inRange(5.f, 1.f, 1.f));
    EXPECT_TRUE(Platform::inRange(1.f, 5.f, 5.f));
    EXPECT_FALSE(Platform::inRange(1.f, 5.f, 5.5f));
    EXPECT_FALSE(Platform::inRange(qe::Vec2(0, 0), qe::Vec2(10, 10), qe::Vec2(5, 11)));
}

// Each point is reached exactly, in order, and the last leads straight back
// to the first. A step that would overshoot by less than what is left is
// taken and then taken back: a 100-point leg at 1.8 a step ends 1 short
// after 55 steps, overshoots by 0.8, and lands on the point on step 57.
TEST_F(PlatformTest, APathPlatformReachesEveryPointExactlyAndClosesTheLoop) {
    const std::vector<qe::Vec2> path = {{100, 100}, {200, 100}, {200, 150}, {140, 230}};
    qe::RefPtr<Platform> p = makeActive(139, 100, 100);
    ASSERT_TRUE(p);
    p->setPoints(path);
    PositionRecorder recorder;
    p->registerObserver(&recorder);

    std::vector<int> reached;       // point indices in the order reached
    std::vector<int> reachedSteps;  // the step each was reached on
    float worstOffClosingLeg = 0.f;
    for (int step = 1; step <= 800 && reached.size() < 6; ++step) {
        p->update(kStep);
        EXPECT_EQ(recorder.last, p->position);
        if (!reached.empty() && reached.back() == 3) {
            // On the leg from the last point to the first: on the line between them.
            qe::Vec2 leg = path[0] - path[3];
            float off = std::fabs(leg.cross(p->position - path[3])) / leg.length();
            worstOffClosingLeg = std::max(worstOffClosingLeg, off);
        }
        for (size_t i = 0; i < path.size(); ++i)
            if (p->position == path[i] && (reached.empty() || reached.back() != int(i))) {
                reached.push_back(int(i));
                reachedSteps.push_back(step);
            }
    }
    EXPECT_EQ(reached, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    ASSERT_GE(reachedSteps.size(), 5u);
    EXPECT_EQ(reachedSteps[0], 57);                            // the 100-point leg
    EXPECT_EQ(reachedSteps[4] - reachedSteps[3], 57);          // and again on the next lap
    EXPECT_LT(worstOffClosingLeg, 1e-3f);
    // Standing on a point for one step is not possible: it turns on the next.
    const int calls = recorder.calls;
    p->update(kStep);
    EXPECT_EQ(recorder.calls, calls + 1);
    p->removeObserver(&recorder);
}

TEST_F(PlatformTest, APlatformThatDoesNotMoveTellsNoObserver) {
    qe::RefPtr<Platform> p = makeActive(139, 100, 100);
    ASSERT_TRUE(p);
    PositionRecorder recorder;
    p->registerObserver(&recorder);
    for (int i = 0; i < 5; ++i) stepPlatform(p.get(), true);
    EXPECT_EQ(recorder.calls, 0);
    p->removeObserver(&recorder);
}

// 0.7 s of standing in total breaks it, even over several visits (42 steps
// of 1/60 s summed in single precision reach 0.7).
TEST_F(PlatformTest, ABreakingLedgeBreaksAfterItsTotalStandingTime) {
    qe::Scene* scene = runScene();
    qe::RefPtr<Platform> p = makeActive(136, 54, 108);
    ASSERT_TRUE(p);
    scene->addChild(p.get(), 10);
    const std::vector<std::pair<bool, int>> visits = {{true, 20}, {false, 30}, {true, 15}, {false, 5}, {true, 6}};
    for (const auto& visit : visits)
        for (int i = 0; i < visit.second; ++i) stepPlatform(p.get(), visit.first);
    EXPECT_FALSE(p->removed);
    EXPECT_EQ(p->getParent(), scene);
    stepPlatform(p.get(), true);
    EXPECT_EQ(p->removed, true);  // on the 42nd step stood on
    EXPECT_GE(p->standTime, p->breakDelay);
    EXPECT_FALSE(p->isVisible());
    EXPECT_EQ(p->getParent(), nullptr);

    // The halves hang from the ledge's top corners, left one by its left corner.
    std::vector<qe::Sprite*> pieces;
    for (qe::Node* child : scene->getChildren())
        if (auto* s = dynamic_cast<qe::Sprite*>(child)) pieces.push_back(s);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0]->getLocalZOrder(), 10);
    EXPECT_EQ(pieces[0]->getAnchorPoint(), qe::Vec2::ANCHOR_TOP_LEFT);
    EXPECT_EQ(pieces[0]->getPosition(), qe::Vec2(54, 108 + kPlatformH));
    EXPECT_EQ(pieces[1]->getAnchorPoint(), qe::Vec2::ANCHOR_TOP_RIGHT);
    EXPECT_EQ(pieces[1]->getPosition(), qe::Vec2(54 + kPlatformW, 108 + kPlatformH));
    step(13);  // about the end of the first turn (0.2 s): tipped past the vertical
    EXPECT_GT(pieces[0]->getRotation(), 90.f);
    EXPECT_LT(pieces[1]->getRotation(), -90.f);
    step(25);  // 0.2 s back to hanging, 0.2 s fading
    EXPECT_TRUE(scene->getChildren().empty());
    p->update(kStep);  // a broken ledge does nothing any more
    EXPECT_EQ(p->position, qe::Vec2(54, 108));
}

// The hero on kind 138: 0.5 s wait, 0.48 s shaking, 0.4 s fading, then one
// second not solid; solid again as it starts fading back in over 0.5 s. A
// new cycle only starts once the last one is over.
TEST_F(PlatformTest, AHidingLedgeDropsTheHeroForOneSecondThenReturns) {
    qe::Scene* scene = runScene();
    qe::RefPtr<Platform> p = makeActive(138, 54, 108);
    ASSERT_TRUE(p);
    scene->addChild(p.get(), 10);
    qe::Sprite* shaking = nullptr;
    const HideCycle cycle = rideHidingLedge(scene, p.get(), 240, [&](int i) {
        if (i == 1) {
            ASSERT_TRUE(p->hiding);
            EXPECT_EQ(p->getOpacity(), 0);
            ASSERT_EQ(scene->getChildren().size(), 2u);
            shaking = dynamic_cast<qe::Sprite*>(scene->getChildren().back());
            ASSERT_NE(shaking, nullptr);
            EXPECT_EQ(shaking->getLocalZOrder(), 11);
            EXPECT_EQ(shaking->getPosition(), qe::Vec2(54 + kPlatformW / 2, 108 + kPlatformH / 2));
        }
        if (i == 45 && shaking) {
            EXPECT_NE(shaking->getRotation(), 0.f);  // shaking
        }
    });
    EXPECT_NEAR(cycle.drop, 83, 1);      // 1.38 s
    EXPECT_NEAR(cycle.back, 143, 1);     // 2.38 s
    EXPECT_NEAR(cycle.visible, 173, 1);  // 2.88 s
    // The hero landed again once it was whole: the next cycle has started.
    EXPECT_TRUE(p->hiding);
    EXPECT_EQ(p->getOpacity(), 0);
    EXPECT_EQ(scene->getChildren().size(), 2u);
}

// Regression: without the shaking picture the ledge was made invisible and
// left so, solid and never cycling again.
TEST_F(PlatformTest, AHidingLedgeWithoutItsShakingPictureKeepsItsCycle) {
    qe::Scene* scene = runScene();
    qe::RefPtr<Platform> p = makeActive(138, 54, 108);
    ASSERT_TRUE(p);
    scene->addChild(p.get(), 10);
    qe::SpriteFrameCache::getInstance()->removeSpriteFrameByName("images/platforms/platform_hide.png");
    const HideCycle cycle = rideHidingLedge(scene, p.get(), 240, [&](int i) {
        if (i == 1) {
            EXPECT_EQ(p->getOpacity(), 0);
            EXPECT_EQ(scene->getChildren().size(), 1u);
        }
    });
    EXPECT_NEAR(cycle.drop, 83, 1);
    EXPECT_NEAR(cycle.back, 143, 1);
    EXPECT_NEAR(cycle.visible, 173, 1);
    EXPECT_TRUE(p->hiding) << "a second cycle starts";
}
