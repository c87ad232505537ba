/*
 * Builds, copies and invokes listeners that pair one event name with one callback.
 */
#include "engine/event/EventListenerCustom.h"

namespace qe {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback) {
    auto* listener = new EventListenerCustom();
    return createWith(listener, listener->init(eventName, callback));
}

bool EventListenerCustom::init(const std::string& eventName, const Callback& callback) {
    _eventName = eventName;
    _callback = callback;
    return true;
}

EventListenerCustom* EventListenerCustom::clone() const {
    EventListenerCustom* copy = create(_eventName, _callback);
    // create starts with the listener enabled, so the switch is carried over separately;
    // registration is not copied.
    copy->setEnabled(isEnabled());
    return copy;
}

void EventListenerCustom::handle(EventCustom* event) {
    // An empty std::function would throw when called, so a listener without a callback ignores the
    // event.
    if (_callback) _callback(event);
}

} // namespace qe
