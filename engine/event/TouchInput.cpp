/*
 * Funnels the eight entry points into handle, which finds both forms of each location, updates the
 * map of fingers that are down and gathers the affected touches into one batch. The batch goes out
 * as a single event after the loop. Ended and cancelled fingers leave the map before that
 * dispatch, so a listener asking getTouch for one of them gets null, while the event still carries
 * the touch.
 */
#include "engine/event/TouchInput.h"

#include "engine/2d/Director.h"
#include "engine/base/Vector.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/platform/RenderView.h"

namespace qe {

TouchInput::TouchInput(EventDispatcher* dispatcher)
    : _dispatcher(dispatcher ? dispatcher : Director::getInstance()->getEventDispatcher()) {
    _dispatcher->retain();
}

TouchInput::~TouchInput() {
    // Only gives back the map's references. No cancelled event is sent, so call cancelAllTouches
    // first if listeners must hear of fingers still down.
    for (auto& entry : _touches) entry.second->release();
    _dispatcher->release();
}

void TouchInput::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    handle(EventTouch::EventCode::BEGAN, Space::PIXELS, count, ids, xs, ys);
}
void TouchInput::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    handle(EventTouch::EventCode::MOVED, Space::PIXELS, count, ids, xs, ys);
}
void TouchInput::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    handle(EventTouch::EventCode::ENDED, Space::PIXELS, count, ids, xs, ys);
}
void TouchInput::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    handle(EventTouch::EventCode::CANCELLED, Space::PIXELS, count, ids, xs, ys);
}
void TouchInput::handleTouchesBeginInPoints(int count, const int ids[], const float xs[], const float ys[]) {
    handle(EventTouch::EventCode::BEGAN, Space::POINTS, count, ids, xs, ys);
}
void TouchInput::handleTouchesMoveInPoints(int count, const int ids[], const float xs[], const float ys[]) {
    handle(EventTouch::EventCode::MOVED, Space::POINTS, count, ids, xs, ys);
}
void TouchInput::handleTouchesEndInPoints(int count, const int ids[], const float xs[], const float ys[]) {
    handle(EventTouch::EventCode::ENDED, Space::POINTS, count, ids, xs, ys);
}
void TouchInput::handleTouchesCancelInPoints(int count, const int ids[], const float xs[], const float ys[]) {
    handle(EventTouch::EventCode::CANCELLED, Space::POINTS, count, ids, xs, ys);
}

Touch* TouchInput::getTouch(int id) const {
    auto it = _touches.find(id);
    return it == _touches.end() ? nullptr : it->second;
}

// Without a view both directions are the same flip: in a window 600 high, y 100 becomes 500 and
// 500 becomes 100.
void TouchInput::locate(Space space, float x, float y, Vec2& point, Vec2& pixel) {
    Director* director = Director::getInstance();
    RenderView* view = director->getRenderView();
    float height = director->getWinSize().height;
    if (space == Space::PIXELS) {
        pixel = Vec2(x, y);
        point = view ? view->convertFramePixelToPoint(x, y) : Vec2(x, height - y);
    } else {
        point = Vec2(x, y);
        pixel = view ? view->convertPointToFramePixel(point) : Vec2(x, height - y);
    }
}

void TouchInput::handle(EventTouch::EventCode code, Space space, int count, const int ids[], const float xs[],
                        const float ys[]) {
    // Holds the fingers that end with this call until their dispatch is over.
    Vector<Touch*> batch;
    for (int i = 0; i < count; ++i) {
        Vec2 point, pixel;
        locate(space, xs[i], ys[i], point, pixel);
        auto it = _touches.find(ids[i]);
        if (code == EventTouch::EventCode::BEGAN) {
            // A finger already down keeps its touch: a lost release on the
            // platform side heals with the next release of that id.
            if (it != _touches.end()) continue;
            Touch* touch = Touch::create();
            // This reference belongs to the map; it is given back on end, cancel or destruction.
            touch->retain();
            _touches[ids[i]] = touch;
            touch->setTouchInfo(ids[i], point, pixel);
            batch.pushBack(touch);
            continue;
        }
        // Also catches an id listed twice in one end call: the first occurrence erased the entry,
        // so the finger is reported once.
        if (it == _touches.end()) continue;
        Touch* touch = it->second;
        touch->setTouchInfo(ids[i], point, pixel);
        // Comes before the release below, so the batch has its hold when the map's reference goes.
        batch.pushBack(touch);
        if (code != EventTouch::EventCode::MOVED) {
            _touches.erase(it);
            touch->release();
        }
    }
    dispatch(code, batch);
}

void TouchInput::dispatch(EventTouch::EventCode code, const Vector<Touch*>& touches) {
    // Listeners never get an event without fingers, for instance when the count is zero or every
    // id was skipped.
    if (touches.empty()) return;
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(std::vector<Touch*>(touches.begin(), touches.end()));
    _dispatcher->dispatchTouchEvent(&event);
}

void TouchInput::cancelAllTouches() {
    Vector<Touch*> batch;
    for (auto& entry : _touches) {
        batch.pushBack(entry.second);
        entry.second->release();
    }
    // The map is emptied before dispatching, so a listener that begins or ends touches from its
    // callback works on a settled map.
    _touches.clear();
    dispatch(EventTouch::EventCode::CANCELLED, batch);
}

} // namespace qe
