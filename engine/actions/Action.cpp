/*
 * Supplies the defaults concrete actions build on: nothing to reverse, no work per step, done at
 * once, with start and stop only tracking the target.
 */
#include "engine/actions/Action.h"

#include "engine/actions/ProgressTarget.h"

namespace qe {

Action* Action::reverse() const { return nullptr; }

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() { _target = nullptr; }
void Action::step(float) {}
void Action::update(float) {}
bool Action::isDone() const { return true; }

FiniteTimeAction* FiniteTimeAction::reverse() const { return nullptr; }

ProgressTarget::~ProgressTarget() = default;

} // namespace qe
