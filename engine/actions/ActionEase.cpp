/*
 * Runs an inner action with its progress bent by a curve. ActionEase retains the inner action,
 * takes over its duration, and starts and stops it along with itself. The inner action's own
 * step() is not used: update() passes t through the subclass's ease() and hands the result
 * straight to the inner update(). The curves come in In and Out pairs, and reversing one wraps the
 * reversed inner action in the other.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace qe {

namespace {
// How far the back curves swing past their ends: about 10 %.
constexpr float kBackOvershoot = 1.70158f;
// Steepness of the exponential curves: 2^-10 of the way is left at the end.
constexpr float kExponent = 10.f;

template <typename T>
T* easeWith(T* ease, ActionInterval* action) {
    return createWith(ease, ease->initWithAction(action));
}

// The end points are pinned so that float rounding cannot move the end value.
template <typename Curve>
float pinned(float t, Curve curve) {
    // The exponential formulas miss one end by 2^-10: EaseExponentialIn would give about 0.001 at
    // 0, EaseExponentialOut about 0.999 at 1.
    if (t == 0.f) return 0.f;
    if (t == 1.f) return 1.f;
    return curve(t);
}
} // namespace

bool ActionEase::initWithAction(ActionInterval* action) {
    // The methods below rely on _inner being set, so null is refused before anything is stored.
    if (!action) return false;
    setRetained(_inner, action);
    return ActionInterval::initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() { releaseAndNull(_inner); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (_target) _inner->update(ease(t));
}

// --- Back ----------------------------------------------------------------------

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return easeWith(new EaseBackIn(), action); }
EaseBackIn* EaseBackIn::clone() const { return create(_inner->clone()); }
// Played backwards, a curve f(t) becomes 1 - f(1 - t), which for this one is exactly the
// EaseBackOut formula. Null when the inner action has no reverse.
ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}
float EaseBackIn::ease(float t) const {
    // Negative until x passes about 0.63 (1.70158 / 2.70158); x = 0.5 gives 0.25 * (1.35 - 1.70),
    // about -0.09.
    return pinned(t, [](float x) { return x * x * ((kBackOvershoot + 1.f) * x - kBackOvershoot); });
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return easeWith(new EaseBackOut(), action); }
EaseBackOut* EaseBackOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}
float EaseBackOut::ease(float t) const {
    return pinned(t, [](float x) {
        const float u = x - 1.f;
        // u runs from -1 to 0; t = 0.5 gives about 1.09, already past the end.
        return u * u * ((kBackOvershoot + 1.f) * u + kBackOvershoot) + 1.f;
    });
}

// --- Exponential -----------------------------------------------------------------

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return easeWith(new EaseExponentialIn(), action);
}
EaseExponentialIn* EaseExponentialIn::clone() const { return create(_inner->clone()); }
ActionEase* EaseExponentialIn::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? EaseExponentialOut::create(r) : nullptr;
}
float EaseExponentialIn::ease(float t) const {
    return pinned(t, [](float x) { return std::exp2(kExponent * (x - 1.f)); });
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return easeWith(new EaseExponentialOut(), action);
}
EaseExponentialOut* EaseExponentialOut::clone() const { return create(_inner->clone()); }
ActionEase* EaseExponentialOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? EaseExponentialIn::create(r) : nullptr;
}
float EaseExponentialOut::ease(float t) const {
    return pinned(t, [](float x) { return 1.f - std::exp2(-kExponent * x); });
}

} // namespace qe
