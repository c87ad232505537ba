#pragma once
// The one form of a custom event's data: a pointer to a Value of kind map,
// borrowed for the duration of the dispatch. Listeners read it through
// payloadMap, so a missing payload or a value of another kind reads as none.

#include "engine/base/Value.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"

#include <string>
#include <utility>

namespace qe {

// Sends `name` with `entries` as its payload; nothing without a dispatcher.
inline void dispatchMapEvent(EventDispatcher* dispatcher, const std::string& name, ValueMap entries) {
    if (!dispatcher) return;
    Value payload(std::move(entries));
    dispatcher->dispatchCustomEvent(name, &payload);
}

// The map the event carries; null for no event, no payload or a value that
// is not a map.
inline const ValueMap* payloadMap(const EventCustom* event) {
    if (!event) return nullptr;
    const auto* value = static_cast<const Value*>(event->getUserData());
    if (!value || value->getType() != Value::Type::MAP) return nullptr;
    return &value->asValueMap();
}

} // namespace qe
