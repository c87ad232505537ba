/*
 * Holds a rectangle as a corner and a size, and works out its far edges on demand by addition. The
 * tests and combinations below compare those edges, and they expect a width and height of zero or
 * more: with a negative width getMaxX() lies left of getMinX() and containsPoint() is false for
 * any point.
 */
#pragma once
// Axis-aligned rectangle: origin is the bottom-left corner (y up).

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

#include <algorithm>

namespace qe {

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    static const Rect ZERO;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    void setRect(float x, float y, float w, float h) { origin.set(x, y); size.setSize(w, h); }
    // Exact float comparison, so rectangles that differ by a rounding error are unequal.
    bool equals(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator==(const Rect& o) const { return equals(o); }
    bool operator!=(const Rect& o) const { return !equals(o); }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True when the rectangles overlap or touch along an edge.
    bool intersectsRect(const Rect& o) const {
        // Negates the four ways to lie apart. Spans 0 to 10 and 10 to 20 meet, since 10 < 10 is
        // false.
        return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
                 o.getMaxY() < getMinY());
    }
    // The overlap; a zero rectangle when there is none.
    Rect intersection(const Rect& o) const {
        float x0 = std::max(getMinX(), o.getMinX());
        float y0 = std::max(getMinY(), o.getMinY());
        float x1 = std::min(getMaxX(), o.getMaxX());
        float y1 = std::min(getMaxY(), o.getMaxY());
        // Strict comparisons let touching rectangles through: they give a strip of zero width or
        // height at the shared edge, not the zero rectangle.
        if (x1 < x0 || y1 < y0) return Rect();
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    // The smallest rectangle around both. An empty one still counts as a point: Rect(5, 5, 2, 2)
    // joined with Rect() gives Rect(0, 0, 7, 7).
    Rect unionWithRect(const Rect& o) const {
        float x0 = std::min(getMinX(), o.getMinX());
        float y0 = std::min(getMinY(), o.getMinY());
        float x1 = std::max(getMaxX(), o.getMaxX());
        float y1 = std::max(getMaxY(), o.getMaxY());
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

} // namespace qe
