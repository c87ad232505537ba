#pragma once
// Delivers touches and custom events to listeners.
//
// Order of hearing: fixed-priority listeners below zero (lowest first), then
// scene-graph listeners front to back in the draw order of their nodes, then
// fixed-priority listeners above zero. Listeners of equal rank hear in the
// order they were added.
//
// A scene-graph listener lives with its node: paused while the node is off
// stage, removed when the node is freed. For touches it also needs its node
// drawn: a node outside the running scene's tree, or under a hidden
// ancestor, takes no new fingers (it still hears the end of fingers it
// already follows). Custom events ignore visibility.
//
// Touches go first to the one-by-one listeners finger by finger, then the
// fingers nobody swallowed go as one batch to the all-at-once listeners.
//
// Listeners may be added and removed, and their nodes removed or freed,
// from inside a callback, and callbacks may dispatch again: each dispatch
// works on a retained snapshot of the listeners it started with, skips
// those removed meanwhile, and keeps the node of the listener it calls
// alive during the call. A listener added during a dispatch first hears
// the next one.

#include "engine/base/Ref.h"

#include <functional>
#include <string>

namespace qe {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventTouch;
class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // --- Adding ------------------------------------------------------------
    // The listener hears in the draw order of `node` and lives with it. The
    // dispatcher retains the listener, not the node.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0: below zero before the scene-graph listeners,
    // above zero after them.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A fixed-priority (1) listener for the custom event `eventName`.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    // --- Removing ----------------------------------------------------------
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // --- Lifecycle of nodes ------------------------------------------------
    // Called by nodes as they enter and leave the stage and are cleaned up.
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForTarget(Node* target, bool recursive = false);

    // --- Dispatching -------------------------------------------------------
    // While disabled, nothing is dispatched.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Routes by the event's type.
    void dispatchEvent(Event* event);
    // `userData` is borrowed for the duration of the dispatch.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    void dispatchTouchEvent(EventTouch* event);

    // Registered listeners (diagnostics and tests).
    size_t getListenerCount() const;

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

private:
    struct Impl;
    Impl* _impl;
    bool _enabled = true;
};

} // namespace qe
