// The engine's own sine, cosine and arc tangent: the C library's values
// within a float ulp, its special cases, and the same bits on every
// processor (the fingerprint below was taken on x86-64; the ARM64 build runs
// this case under emulation).
#include "engine/math/StableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace qe;

namespace {

uint32_t bitsOf(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Within one float step of the double-precision value, rounded.
::testing::AssertionResult withinOneUlp(float got, double truth) {
    const float nearest = static_cast<float>(truth);
    const float inf = std::numeric_limits<float>::infinity();
    if (got == nearest || got == std::nextafter(nearest, inf) || got == std::nextafter(nearest, -inf))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " against " << nearest;
}

// Reproducible inputs: xorshift over the whole 32-bit range.
struct Inputs {
    uint32_t state = 2463534242u;
    float next(float range) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<int32_t>(state)) / 2147483648.f * range;
    }
};

} // namespace

TEST(StableMathTest, SpecialCasesAsTheCLibraryGivesThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float sines[] = {0.f, -0.f, 1e-30f, -1e-30f};
    for (float x : sines) {
        EXPECT_EQ(bitsOf(stableSin(x)), bitsOf(std::sin(x))) << x;
        EXPECT_EQ(stableCos(x), 1.f) << x;
    }
    for (float x : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(stableSin(x))) << x;
        EXPECT_TRUE(std::isnan(stableCos(x))) << x;
    }
    struct Pair {
        float y, x;
    };
    const Pair pairs[] = {{0.f, 0.f},  {-0.f, 0.f}, {0.f, -0.f},  {-0.f, -0.f}, {1.f, 0.f},   {-1.f, -0.f},
                          {0.f, -1.f}, {-0.f, -1.f}, {inf, inf},  {inf, -inf},  {-inf, inf},  {-inf, -inf},
                          {-inf, 1.f}, {1.f, inf},  {1.f, -inf}, {-1.f, -inf}, {3.f, 3.f},   {-2.f, -2.f}};
    for (const Pair& p : pairs)
        EXPECT_EQ(bitsOf(stableAtan2(p.y, p.x)), bitsOf(std::atan2(p.y, p.x))) << p.y << ", " << p.x;
    EXPECT_TRUE(std::isnan(stableAtan2(nan, 1.f)));
    EXPECT_TRUE(std::isnan(stableAtan2(1.f, nan)));
}

TEST(StableMathTest, WithinAFloatStepOfTheTrueValue) {
    Inputs inputs;
    for (int i = 0; i < 200000; ++i) {
        // Node rotations run on for the length of a level: thousands of radians.
        const float x = inputs.next(i % 2 ? 4.f : 20000.f);
        ASSERT_TRUE(withinOneUlp(stableSin(x), std::sin(static_cast<double>(x)))) << "sin " << x;
        ASSERT_TRUE(withinOneUlp(stableCos(x), std::cos(static_cast<double>(x)))) << "cos " << x;
        const float y = inputs.next(i % 3 ? 100.f : 1e-3f), z = inputs.next(100.f);
        ASSERT_TRUE(withinOneUlp(stableAtan2(y, z), std::atan2(static_cast<double>(y), static_cast<double>(z))))
            << "atan2 " << y << ", " << z;
    }
}

TEST(StableMathTest, TheSameBitsOnEveryProcessor) {
    Inputs inputs;
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](float f) { hash = (hash ^ bitsOf(f)) * 1099511628211ull; };
    for (int i = 0; i < 100000; ++i) {
        const float x = inputs.next(5000.f), y = inputs.next(50.f);
        mix(stableSin(x));
        mix(stableCos(x));
        mix(stableAtan2(y, x));
    }
    EXPECT_EQ(hash, 0x15022437221b6649ull) << std::hex << hash;
}
