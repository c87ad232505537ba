/*
 * Creates touches and records where each finger is, was and began.
 */
#include "engine/event/Touch.h"

namespace qe {

Touch* Touch::create() {
    auto* touch = new Touch();
    return createWith(touch, true);
}

void Touch::setTouchInfo(int id, const Vec2& point, const Vec2& pixel) {
    _id = id;
    if (!_placed) {
        _startPoint = _previousPoint = point;
        _startPixel = _previousPixel = pixel;
        _placed = true;
    } else {
        // The old place must be saved before it is overwritten below, or getDelta would read zero.
        _previousPoint = _point;
        _previousPixel = _pixel;
    }
    _point = point;
    _pixel = pixel;
}

} // namespace qe
