#pragma once
// Delivers touches and custom events to listeners. Scene-graph listeners
// hear events in front-to-back draw order of their nodes, fixed-priority
// listeners by their priority.

#include "engine/base/Ref.h"

namespace qe {

class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // Called by nodes as they enter and leave the stage and are cleaned up.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

private:
    struct Impl;
    Impl* _impl;
};

} // namespace qe
