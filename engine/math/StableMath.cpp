#include "engine/math/StableMath.h"

#include <cmath>

namespace qe {

namespace {

constexpr double kPi = 3.141592653589793238;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoPi = 2 * kPi;

// Taylor series about 0, Horner form; |r| <= pi/4, where the first term
// left out is below 5e-17.
double sinNear0(double r) {
    const double r2 = r * r;
    double p = -1.0 / 1307674368000.0;       // -1/15!
    p = p * r2 + 1.0 / 6227020800.0;         //  1/13!
    p = p * r2 - 1.0 / 39916800.0;           // -1/11!
    p = p * r2 + 1.0 / 362880.0;             //  1/9!
    p = p * r2 - 1.0 / 5040.0;               // -1/7!
    p = p * r2 + 1.0 / 120.0;                //  1/5!
    p = p * r2 - 1.0 / 6.0;                  // -1/3!
    return r + r * r2 * p;
}

double cosNear0(double r) {
    const double r2 = r * r;
    double p = 1.0 / 20922789888000.0;       //  1/16!
    p = p * r2 - 1.0 / 87178291200.0;        // -1/14!
    p = p * r2 + 1.0 / 479001600.0;          //  1/12!
    p = p * r2 - 1.0 / 3628800.0;            // -1/10!
    p = p * r2 + 1.0 / 40320.0;              //  1/8!
    p = p * r2 - 1.0 / 720.0;                // -1/6!
    p = p * r2 + 1.0 / 24.0;                 //  1/4!
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

// Sine (cos = false) or cosine of x: a quarter turn q and a rest in
// [-pi/4, pi/4], then the kernel the quarter calls for.
float sinOrCos(float radians, bool cos) {
    if (!std::isfinite(radians)) return radians - radians;  // NaN, as the C library gives
    if (radians == 0.f) return cos ? 1.f : radians;         // keeps the sign of a zero
    const double x = std::fmod(static_cast<double>(radians), kTwoPi);  // exact
    const double q = std::floor(x / kHalfPi + 0.5);
    const double r = x - q * kHalfPi;
    int quarter = static_cast<int>(q) & 3;  // q in [-4, 4]
    if (cos) quarter = (quarter + 1) & 3;    // cos x = sin(x + pi/2)
    double v = 0;
    switch (quarter) {
        case 0: v = sinNear0(r); break;
        case 1: v = cosNear0(r); break;
        case 2: v = -sinNear0(r); break;
        default: v = -cosNear0(r); break;
    }
    return static_cast<float>(v);
}

// atan t for t in [0, 1]: two halvings of the angle,
// atan t = 2 atan(t / (1 + sqrt(1 + t^2))), bring t below tan(pi/16) < 0.2,
// where the series needs twelve terms.
double atanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double p = -1.0 / 23;
    for (int k = 21; k >= 3; k -= 2) p = p * t2 + ((k & 2) ? -1.0 : 1.0) / k;
    return 4.0 * (t + t * t2 * p);
}

} // namespace

float stableSin(float radians) { return sinOrCos(radians, false); }

float stableCos(float radians) { return sinOrCos(radians, true); }

float stableAtan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ay = std::fabs(static_cast<double>(y)), ax = std::fabs(static_cast<double>(x));
    double a = 0;
    if (std::isinf(ax) && std::isinf(ay)) {
        a = kPi / 4;
    } else if (ay > ax) {
        a = kHalfPi - (std::isinf(ay) ? 0.0 : atanUnit(ax / ay));
    } else if (ax > 0) {
        a = std::isinf(ax) ? 0.0 : atanUnit(ay / ax);
    }  // both zero: 0 here, pi below for a negative x
    if (std::signbit(x)) a = kPi - a;
    return std::copysign(static_cast<float>(a), y);
}

} // namespace qe
