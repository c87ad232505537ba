#pragma once
// Runs the actions of every node. The director ticks it once per frame
// before any node update. Actions added or removed from inside an action's
// step take effect without invalidating the walk.
//
// Targets are stepped in the order they got their first action (not by
// address), each target's actions in the order they were added, so runs are
// repeatable. Actions added during an update first step in the next one.
// The manager does not own targets: a node drops its actions when it is
// destroyed, and is kept alive while its actions are being stepped.

#include "engine/base/Ref.h"

#include <cstddef>

namespace qe {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Retains the action and starts it on the target. `paused` pauses the
    // target (nodes outside the running scene pass true); a target paused
    // before stays paused until resumeTarget. The action must not be running.
    void addAction(Action* action, Node* target, bool paused);
    // Removals stop the action (Action::stop) and release it.
    void removeAllActions();
    // Also forgets that the target was paused: a node's destructor calls it.
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // The first of the target's actions with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target; done actions (also those
    // fast-forwarded by a direct step) are stopped and removed.
    void update(float dt);

private:
    struct Impl;
    Impl* _impl;
};

} // namespace qe
