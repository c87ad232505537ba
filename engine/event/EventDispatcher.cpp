// Placeholder until the event dispatcher lands: keeps nodes linking.
#include "engine/event/EventDispatcher.h"

namespace qe {

struct EventDispatcher::Impl {};

EventDispatcher::EventDispatcher() : _impl(new Impl()) {}
EventDispatcher::~EventDispatcher() { delete _impl; }
void EventDispatcher::pauseEventListenersForTarget(Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(Node*, bool) {}
void EventDispatcher::removeEventListenersForTarget(Node*, bool) {}

} // namespace qe
