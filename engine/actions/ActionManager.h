#pragma once
// Runs the actions of every node. The director ticks it once per frame
// before any node update. Actions added or removed from inside an action's
// step take effect without invalidating the walk.

#include "engine/base/Ref.h"

#include <cstddef>

namespace qe {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Retains the action and starts it on the target; a paused target's
    // actions wait until resumeTarget.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActionsByTag(const Node* target, int tag) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Impl;
    Impl* _impl;
};

} // namespace qe
