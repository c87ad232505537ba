/*
 * A width and height pair with component-wise arithmetic that returns new values and accepts
 * negative results, as when a larger size is subtracted.
 */
#pragma once

namespace qe {

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    static const Size ZERO;

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    // Exact comparison: sizes reached by different roundings can differ, and a NaN component makes
    // a size unequal even to itself.
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    void setSize(float w, float h) { width = w; height = h; }
};

} // namespace qe
