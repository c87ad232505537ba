#pragma once
// Hears the custom events of one name.

#include "engine/event/EventListener.h"

#include <functional>
#include <string>

namespace qe {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, const Callback& callback);

    const std::string& getEventName() const { return _eventName; }
    EventListenerCustom* clone() const override;

    // Called by the dispatcher.
    void handle(EventCustom* event);

protected:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    // For listeners of a named event of their own (subclasses).
    [[nodiscard]] bool init(const std::string& eventName, const Callback& callback);

private:
    std::string _eventName;
    Callback _callback;
};

} // namespace qe
