/*
 * A two-float value type for positions, directions and anchor fractions. Operators work per
 * component, and the measuring methods build on them, so distance() is the length of a difference.
 * Angles go through stableAtan2() to come out the same on different platforms.
 */
#pragma once
// Points and vectors in design points (floats), y up.

#include "engine/math/StableMath.h"

#include <cmath>

namespace qe {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}

    static const Vec2 ZERO;
    static const Vec2 ONE;
    // Anchors are fractions of a width and height, with (0, 0) at the bottom left and (1, 1) at
    // the top right.
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison; fuzzyEquals() is the one that tolerates rounding.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    void set(float ax, float ay) { x = ax; y = ay; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Spares the square root, which is enough for comparing lengths against a squared limit.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counterclockwise from this vector: (1, 0) cross (0, 1) is 1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    Vec2 getNormalized() const {
        float len = length();
        // A zero vector has no direction and stays zero, which also avoids dividing by zero.
        return len > 0.f ? Vec2(x / len, y / len) : Vec2();
    }
    // Angle of the vector from the x axis, in radians.
    float getAngle() const { return stableAtan2(y, x); }
    // t is not clamped: from (0, 0) to (10, 20), 0.25 gives (2.5, 5) and 1.5 overshoots to (15,
    // 30).
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    // Checks each axis separately, so the tolerance is a square, not a circle, with its edge
    // included.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
};

inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

using Point = Vec2;

} // namespace qe
