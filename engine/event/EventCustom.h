#pragma once
// A named event between parts that do not know each other. The payload is
// borrowed for the duration of the dispatch; the game passes a Value* of
// kind map there (EventPayload.h) or nothing.

#include "engine/event/Event.h"

#include <string>

namespace qe {

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}

    const std::string& getEventName() const { return _eventName; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;  // not owned
};

} // namespace qe
