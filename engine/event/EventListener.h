#pragma once
// The common part of every listener: its kind, its switch, and the
// registration the dispatcher keeps on it (which node or fixed priority it
// hears by, and whether its node is off stage).

#include "engine/base/Ref.h"

namespace qe {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, CUSTOM };

    Type getType() const { return _type; }

    // A disabled listener hears nothing until it is enabled again. Unlike
    // pausing, which follows the node on and off stage, only the owner flips it.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // An unregistered copy with the same callbacks and settings.
    virtual EventListener* clone() const = 0;

    // --- Registration, kept by the dispatcher ------------------------------
    bool isRegistered() const { return _registered; }
    // Paused while the node it hears by is not running.
    bool isPaused() const { return _paused; }
    // The node of a scene-graph listener; null for a fixed-priority one.
    Node* getAssociatedNode() const { return _node; }
    // Non-zero for a fixed-priority listener.
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;  // not owned; cleared when the node goes
    int _fixedPriority = 0;
    unsigned long long _registrationOrder = 0;
};

} // namespace qe
