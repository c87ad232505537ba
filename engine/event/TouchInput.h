#pragma once
// Turns raw fingers from the platform (desktop mouse and touch, tests,
// replays) into touch events. It keeps one Touch per finger id from its
// begin to its end, so start and previous locations carry across moves, and
// dispatches each phase as one EventTouch holding every finger of the call.
//
// Pixel input is in frame pixels (y down) and is converted with the
// Director's render view; without a view a pixel is a design point with y
// counted down from the top of the window (getWinSize). Point input is in
// design points (y up).

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/event/EventTouch.h"
#include "engine/math/Vec2.h"

#include <map>

namespace qe {

class EventDispatcher;
class Touch;

class TouchInput {
public:
    // Dispatches through `dispatcher`, or through the Director's when null.
    explicit TouchInput(EventDispatcher* dispatcher = nullptr);
    ~TouchInput();

    // Frame pixels. A begin for an id that is already down, and a move or
    // end for an id that is not, are ignored.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);

    // The same in design points.
    void handleTouchesBeginInPoints(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMoveInPoints(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEndInPoints(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancelInPoints(int count, const int ids[], const float xs[], const float ys[]);

    // Cancels every finger that is down (focus lost, app sent to the background).
    void cancelAllTouches();

    size_t getActiveTouchCount() const { return _touches.size(); }
    // The finger with this id, or null when it is not down.
    Touch* getTouch(int id) const;

    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

private:
    enum class Space { PIXELS, POINTS };
    void handle(EventTouch::EventCode code, Space space, int count, const int ids[], const float xs[],
                const float ys[]);
    // Both forms of a location given in `space`: {design point, frame pixel}.
    static void locate(Space space, float x, float y, Vec2& point, Vec2& pixel);
    void dispatch(EventTouch::EventCode code, const Vector<Touch*>& touches);

    EventDispatcher* _dispatcher;  // retained
    std::map<int, Touch*> _touches;  // retained, by finger id
};

} // namespace qe
