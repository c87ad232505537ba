/*
 * Moves a node's opacity, colour or progress percentage from a start value to an end value over
 * time. Each create builds the action and runs initWithDuration, which stores the end values; the
 * "to" and "by" actions read their start from the target in startWithTarget, and update blends the
 * two. For this reason a clone carries only the creation values and takes its own start when it
 * runs.
 */
#include "engine/actions/ActionColor.h"

#include "engine/2d/Node.h"
#include "engine/actions/ProgressTarget.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {
// Keeps the concrete type, so each create can return its own class while sharing the initialise
// step.
template <typename T, typename... Args>
T* make(T* action, Args&&... args) {
    return createWith(action, action->initWithDuration(args...));
}

constexpr float kChannelMax = 255.f;

// One 8-bit channel from a to b, rounded, exactly b at t = 1.
uint8_t channel(uint8_t a, uint8_t b, float t) {
    // Returned directly so that the end value does not depend on float rounding.
    if (t == 1.f) return b;
    const float value = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    // Eases may push t past the ends: from 200 to 250 at t = 1.2 gives 260, which is held at 255
    // instead of wrapping in the cast.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, kChannelMax)));
}

uint8_t shifted(uint8_t value, int16_t delta) {
    // The sum is done in int, so 200 + 100 stops at 255 and 50 - 80 stops at 0.
    return static_cast<uint8_t>(std::clamp(static_cast<int>(value) + delta, 0, static_cast<int>(kChannelMax)));
}
} // namespace

// --- Fades ------------------------------------------------------------------------

FadeTo* FadeTo::create(float seconds, uint8_t opacity) { return make(new FadeTo(), seconds, opacity); }

bool FadeTo::initWithDuration(float seconds, uint8_t opacity) {
    _end = opacity;
    return ActionInterval::initWithDuration(seconds);
}

FadeTo* FadeTo::clone() const { return create(_duration, _end); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start rather than at creation, so the fade begins from whatever opacity the node has
    // by then. The target must not be null.
    _start = target->getOpacity();
}

void FadeTo::update(float t) {
    // The target is null when the action is not running, and an update then has no effect.
    if (_target) _target->setOpacity(channel(_start, _end, t));
}

FadeIn* FadeIn::create(float seconds) { return make(new FadeIn(), seconds, static_cast<uint8_t>(255)); }
FadeIn* FadeIn::clone() const { return create(_duration); }
// The opposite fade heads for opacity 0; it does not return to the opacity the node had before.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float seconds) { return make(new FadeOut(), seconds, static_cast<uint8_t>(0)); }
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- Tints ------------------------------------------------------------------------

TintTo* TintTo::create(float seconds, const Color3B& color) { return make(new TintTo(), seconds, color); }
TintTo* TintTo::create(float seconds, uint8_t red, uint8_t green, uint8_t blue) {
    return create(seconds, Color3B(red, green, blue));
}

bool TintTo::initWithDuration(float seconds, const Color3B& color) {
    _end = color;
    return ActionInterval::initWithDuration(seconds);
}

TintTo* TintTo::clone() const { return create(_duration, _end); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(channel(_start.r, _end.r, t), channel(_start.g, _end.g, t), channel(_start.b, _end.b, t)));
}

TintBy* TintBy::create(float seconds, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    action->_deltaR = deltaRed;
    action->_deltaG = deltaGreen;
    action->_deltaB = deltaBlue;
    // The colour passed here only fills the parameter; startWithTarget replaces it once the node's
    // own colour is known.
    return make(action, seconds, Color3B());
}

TintBy* TintBy::clone() const { return create(_duration, _deltaR, _deltaG, _deltaB); }
TintBy* TintBy::reverse() const {
    return create(_duration, static_cast<int16_t>(-_deltaR), static_cast<int16_t>(-_deltaG),
                  static_cast<int16_t>(-_deltaB));
}

void TintBy::startWithTarget(Node* target) {
    TintTo::startWithTarget(target);
    // Needs _start, which the base call has just read. The end is fixed here once, so later
    // updates blend towards it and do not add the deltas again.
    _end = Color3B(shifted(_start.r, _deltaR), shifted(_start.g, _deltaG), shifted(_start.b, _deltaB));
}

// --- Progress ---------------------------------------------------------------------

ProgressFromTo* ProgressFromTo::create(float seconds, float fromPercentage, float toPercentage) {
    return make(new ProgressFromTo(), seconds, fromPercentage, toPercentage);
}

bool ProgressFromTo::initWithDuration(float seconds, float fromPercentage, float toPercentage) {
    _from = fromPercentage;
    _to = toPercentage;
    return ActionInterval::initWithDuration(seconds);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }
// Both ends are known from creation, so reversing simply swaps them.
ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

void ProgressFromTo::update(float t) {
    // ProgressTarget is an interface apart from Node, hence the runtime cast; a node that does not
    // implement it is left alone.
    auto* progress = dynamic_cast<ProgressTarget*>(_target);
    // From 25 to 75 at t = 0.5 gives 50. The result is not clamped here, so an ease that
    // overshoots passes its value on.
    if (progress) progress->setPercentage(t == 1.f ? _to : _from + (_to - _from) * t);
}

ProgressTo* ProgressTo::create(float seconds, float percentage) {
    // The 0 holds the place of the start until startWithTarget reads the real percentage.
    return make(new ProgressTo(), seconds, 0.f, percentage);
}

ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    auto* progress = dynamic_cast<ProgressTarget*>(target);
    // Replaces the start on every run, so a restarted action continues from the percentage shown
    // at that moment.
    if (progress) _from = progress->getPercentage();
}

} // namespace qe
