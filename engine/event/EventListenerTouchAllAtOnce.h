#pragma once
// Hears every finger of a phase together: the batch holds the touches that
// no one-by-one listener swallowed. A finger keeps its touch object (and id)
// from its begin to its end, so a handler can key its own records by id.

#include "engine/event/EventListener.h"

#include <functional>
#include <vector>

namespace qe {

class Event;
class Touch;

class EventListenerTouchAllAtOnce : public EventListener {
public:
    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

    EventListenerTouchAllAtOnce* clone() const override;

protected:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}
};

} // namespace qe
