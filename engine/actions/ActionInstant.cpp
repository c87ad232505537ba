/*
 * Actions with a single effect, applied in update() whatever progress it is given. Run alone,
 * step() calls update() and sets _done; a sequence or spawn calls update() directly, so _done
 * plays no part there. Show and Hide reverse into each other, toggles and function calls into a
 * copy of themselves, while Place and RemoveSelf inherit the null reverse.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/2d/Node.h"

namespace qe {

namespace {
template <typename T>
T* adopt(T* action) {
    return createWith(action, true);
}
} // namespace

// Null means there is no way back; a Sequence, Spawn or Repeat holding such an action then has no
// reverse either.
ActionInstant* ActionInstant::reverse() const { return nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Lets the same object run again: with _done still set, ActionManager::update would take it as
    // finished and skip its step.
    _done = false;
}

void ActionInstant::step(float) {
    update(1.f);
    // Written after update(), which may have stopped this action, so the action must outlive that
    // call; ActionManager::update holds a reference for this.
    _done = true;
}

Show* Show::create() { return adopt(new Show()); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return adopt(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return adopt(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    // Reads the state when it runs, not when it was created, so two toggles in a row cancel out.
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->_position = position;
    return adopt(action);
}
Place* Place::clone() const { return create(_position); }
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

CallFunc* CallFunc::create(const std::function<void()>& function) {
    auto* action = new CallFunc();
    action->_function = function;
    return adopt(action);
}
CallFunc* CallFunc::clone() const { return create(_function); }
CallFunc* CallFunc::reverse() const { return clone(); }
void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an empty one does nothing.
    if (_function) _function();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    auto* action = new CallFuncN();
    action->_function = function;
    return adopt(action);
}
CallFuncN* CallFuncN::clone() const { return create(_function); }
CallFuncN* CallFuncN::reverse() const { return clone(); }
void CallFuncN::update(float) {
    if (_function && _target) _function(_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return adopt(action);
}
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
void RemoveSelf::update(float) {
    // With cleanup this stops the action itself: nothing may follow the call.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

} // namespace qe
