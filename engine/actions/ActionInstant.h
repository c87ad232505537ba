#pragma once
// Actions that happen at once: on their first step when run alone, at their
// point in time inside a sequence or spawn.

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

#include <functional>

namespace qe {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

    void startWithTarget(Node* target) override;
    // Applies update(1) and is done.
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    ActionInstant() = default;

private:
    bool _done = false;
};

class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

// Sets the position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    void update(float t) override;

protected:
    Place() = default;

    Vec2 _position;
};

// Calls a function. It may stop actions, run new ones or remove nodes,
// including this action's target.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

    std::function<void()> _function;
};

// Calls a function with the target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

    std::function<void(Node*)> _function;
};

// Removes the target from its parent; with cleanup (the default) that also
// stops its actions, this one included. The target may be freed by it.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

    bool _cleanup = true;
};

} // namespace qe
