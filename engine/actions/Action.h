#pragma once
// Something a node does over time: the base of every action. The action
// manager starts an action on its target (startWithTarget), steps it once a
// frame until isDone(), then stops it and lets it go. Actions are
// reference-counted and built by create(); one action runs on one target at
// a time (clone() it to run the same thing elsewhere).

#include "engine/base/Ref.h"

namespace qe {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, unstarted copy (autoreleased); the tag is not copied.
    virtual Action* clone() const = 0;
    // The action that undoes this one (autoreleased), or null when there is
    // none (the "to" actions: their start is only known once running).
    virtual Action* reverse() const;

    // Remembers the target and captures whatever start state the action
    // needs. Overrides call the base first.
    virtual void startWithTarget(Node* target);
    // Forgets the target. Called once the action is done or removed, possibly
    // from the target's destructor: overrides must not touch the target.
    virtual void stop();
    // Advances by dt seconds. Game code may call it on a running action to
    // fast-forward; the manager then drops the action on its next update.
    virtual void step(float dt);
    // Applies progress t: 0 is the start, 1 the end. Eases may pass values
    // slightly outside 0..1.
    virtual void update(float t);
    virtual bool isDone() const;

    // The node being driven; null when not running.
    Node* getTarget() const { return _target; }
    // The node the action was last started on; kept after stop().
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

protected:
    Action() = default;

    Node* _target = nullptr;          // not owned: the manager keeps the pair alive while stepping
    Node* _originalTarget = nullptr;  // not owned; only compared, never used after stop()
    int _tag = INVALID_TAG;
};

// An action with a known length in seconds (instant ones have 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    FiniteTimeAction() = default;

    float _duration = 0.f;
};

} // namespace qe
