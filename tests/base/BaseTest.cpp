/*
 * Checks the engine's base types: reference counting and the autorelease pool, the retaining
 * Vector, the Value variant, rectangles and transforms, and log capture. The tests are independent
 * of each other, but the pool and the log sink are shared by the whole process, so a test that
 * uses them drains or resets them itself.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/base/Vector.h"
#include "engine/math/AffineTransform.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qe;

namespace {

// Counts live instances in an int outside the object, so a test can see a deletion without
// touching freed memory. The int must outlive each instance.
struct Counted : Ref {
    explicit Counted(int* alive) : _alive(alive) { ++*_alive; }
    ~Counted() override { --*_alive; }
    int* _alive;
};

} // namespace

TEST(RefTest, AutoreleasedObjectIsFreedWhenThePoolDrainsUnlessRetained) {
    int alive = 0;
    auto* loose = new Counted(&alive);
    loose->autorelease();
    auto* kept = new Counted(&alive);
    kept->autorelease();
    // The count is now 2. Draining the pool takes one reference from each object, which frees
    // loose and leaves kept at 1.
    kept->retain();
    EXPECT_EQ(alive, 2);
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(alive, 0);
}

TEST(RefTest, VectorRetainsWhatItHoldsAndReleasesOnErase) {
    int alive = 0;
    {
        Vector<Counted*> v;
        auto* a = new Counted(&alive);
        v.pushBack(a);
        a->release();  // the vector's reference is now the only one
        // The new object starts with one reference and the vector adds its own; the release that
        // follows leaves the vector as sole owner.
        v.pushBack(new Counted(&alive));
        v.back()->release();
        // Copying retains each element, which takes a to 2. Erasing it from v brings it back to 1,
        // so the pointer is still valid for the second eraseObject, which finds nothing.
        Vector<Counted*> copy = v;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        EXPECT_TRUE(v.eraseObject(a));
        EXPECT_FALSE(v.eraseObject(a));
        EXPECT_EQ(alive, 2);  // still held by the copy
    }
    EXPECT_EQ(alive, 0);
}

TEST(ValueTest, KindsKeepTheirCodes) {
    struct Case {
        Value value;
        int code;
    };
    // The row with "x" also guards overload choice: a C string converts to bool more readily than
    // to std::string, so it would get code 6 without a constructor of its own.
    const Case cases[] = {
        {Value(), 0},
        {Value(static_cast<unsigned char>(7)), 1},
        {Value(-3), 2},
        {Value(3u), 3},
        {Value(1.5f), 4},
        {Value(2.5), 5},
        {Value(true), 6},
        {Value("x"), 7},
        {Value(ValueVector{Value(1)}), 8},
        {Value(ValueMap{{"a", Value(1)}}), 9},
        {Value(ValueMapIntKey{{4, Value(1)}}), 10},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.value.getType()), c.code) << c.value.getDescription();
}

TEST(ValueTest, ConversionsFallBackToNeutralValues) {
    EXPECT_EQ(Value("12").asInt(), 12);
    EXPECT_EQ(Value(ValueMap()).asInt(), 0);
    EXPECT_EQ(Value().asString(), "");
    EXPECT_EQ(Value(7).asString(), "7");
    EXPECT_TRUE(Value(2).asBool());
    EXPECT_FALSE(Value("false").asBool());
    EXPECT_TRUE(Value(5).asValueMap().empty());
    // Above the largest 32-bit int, 2147483647, so the value must not pass through a signed int.
    EXPECT_EQ(Value(4000000000u).asUnsignedInt(), 4000000000u);
    // Casting NaN to int is undefined in C++, so the conversion has to catch it first.
    EXPECT_EQ(Value(static_cast<double>(NAN)).asInt(), 0);
}

TEST(ValueTest, DeepCopyIsIndependentAndEqual) {
    Value tree(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
    Value copy = tree;
    EXPECT_EQ(copy, tree);
    // Grows the nested list of the copy to three entries; the original keeps two, so the copy
    // shares no inner containers.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3));
    EXPECT_NE(copy, tree);
    EXPECT_EQ(tree.asValueMap().at("list").asValueVector().size(), 2u);
    Value moved = std::move(copy);
    // A moved-from Value is promised to be null, which is more than the standard library promises
    // for its own types.
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.asValueMap().at("list").asValueVector().size(), 3u);
}

TEST(MathTest, RectEdgesAndIntersection) {
    Rect a(0, 0, 10, 10), b(10, 0, 5, 5), c(11, 0, 1, 1);
    EXPECT_TRUE(a.intersectsRect(b));  // touching edges count
    EXPECT_FALSE(a.intersectsRect(c));
    // The overlap runs from (5, 5) to a's far corner (10, 10), which leaves a size of 5 by 5.
    EXPECT_EQ(a.intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_EQ(a.intersection(c), Rect::ZERO);
    EXPECT_TRUE(a.containsPoint(Vec2(10, 10)));
    EXPECT_FLOAT_EQ(a.getMidX(), 5.f);
}

TEST(MathTest, TransformConcatAndInverse) {
    // The rotation applies first, then the translation: (1, 0) turns to (0, 1) and moves to (5,
    // 3). The other order would give (-2, 6).
    AffineTransform t = AffineTransform::translation(5, 2).concat(AffineTransform::rotation(float(M_PI / 2)));
    Vec2 p = t.apply(Vec2(1, 0));
    EXPECT_NEAR(p.x, 5.f, 1e-5);
    EXPECT_NEAR(p.y, 3.f, 1e-5);
    Vec2 back = t.inverse().apply(p);
    EXPECT_NEAR(back.x, 1.f, 1e-5);
    EXPECT_NEAR(back.y, 0.f, 1e-5);
}

// A failed load says why through the first message logged during it; the
// sink still hears every message, and nothing is kept once the capture ends.
TEST(LogCaptureTest, KeepsTheFirstMessageWhileItLives) {
    std::vector<std::string> heard;
    setLogSink([&](const std::string& line) { heard.push_back(line); });
    {
        LogCapture outer;
        logDebug("sheet %s: bad", "a.plist");
        {
            LogCapture inner;
            // A nested capture starts empty even though the outer one already holds a message.
            EXPECT_EQ(inner.first(), "");
            logDebug("image %d: bad", 2);
            logDebug("image %d: worse", 3);
            EXPECT_EQ(inner.first(), "image 2: bad");
        }
        EXPECT_EQ(outer.first(), "sheet a.plist: bad");
    }
    LogCapture later;
    // The sink refers to the local vector, so it is removed before the test ends. That is also why
    // heard stays at three while a fourth message is logged.
    setLogSink(nullptr);
    EXPECT_EQ(later.first(), "");
    logDebug("after %s", "the sink");
    EXPECT_EQ(later.first(), "after the sink") << "kept without a sink too";
    EXPECT_EQ(heard.size(), 3u);
}
