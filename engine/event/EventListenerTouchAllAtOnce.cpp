/*
 * Creates and copies listeners whose four phase callbacks are public and may be left empty.
 */
#include "engine/event/EventListenerTouchAllAtOnce.h"

namespace qe {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    return createWith(listener, true);
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() const {
    EventListenerTouchAllAtOnce* copy = create();
    copy->onTouchesBegan = onTouchesBegan;
    copy->onTouchesMoved = onTouchesMoved;
    copy->onTouchesEnded = onTouchesEnded;
    copy->onTouchesCancelled = onTouchesCancelled;
    // The switch is private to the base class and goes through its setter; registration stays
    // behind.
    copy->setEnabled(isEnabled());
    return copy;
}

} // namespace qe
