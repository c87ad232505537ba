#pragma once
// One finger from its first contact to its release: its id, and where it is,
// was a moment ago and started, in design points (y up, the running scene's
// world space) and in frame pixels (y down).

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace qe {

class Touch : public Ref {
public:
    static Touch* create();

    int getId() const { return _id; }

    // Design points.
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _previousPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    // Movement since the previous location.
    Vec2 getDelta() const { return _point - _previousPoint; }

    // Frame pixels.
    Vec2 getLocationInView() const { return _pixel; }
    Vec2 getPreviousLocationInView() const { return _previousPixel; }
    Vec2 getStartLocationInView() const { return _startPixel; }

    // The first call places the finger (start = previous = current); later
    // calls move it, keeping the old place as the previous one.
    void setTouchInfo(int id, const Vec2& point, const Vec2& pixel);

protected:
    Touch() = default;

private:
    int _id = 0;
    bool _placed = false;
    Vec2 _point, _previousPoint, _startPoint;
    Vec2 _pixel, _previousPixel, _startPixel;
};

} // namespace qe
