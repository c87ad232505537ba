#pragma once
// Something that happened, on its way through the event dispatcher to its
// listeners. Events are short-lived records made by whoever dispatches them,
// usually on the stack.

#include "engine/base/Ref.h"

namespace qe {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, CUSTOM };

    Type getType() const { return _type; }

    // No further listener hears this event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

    // The node of the listener being called now; null for fixed-priority
    // listeners and outside a dispatch.
    Node* getCurrentTarget() const { return _currentTarget; }
    // Set by the dispatcher around each listener call.
    void setCurrentTarget(Node* target) { _currentTarget = target; }

protected:
    explicit Event(Type type) : _type(type) {}

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;  // not owned
};

} // namespace qe
