/*
 * Interpolates a node's scale or rotation from the value it has at the start to an end value. The
 * "by" classes reuse the update of their "to" base and supply its end value in startWithTarget,
 * worked out from the start value. Each step writes the full value, so a change others make to the
 * same property in between is overwritten.
 */
#include "engine/actions/ActionTransform.h"

#include "engine/2d/Node.h"

namespace qe {

namespace {
template <typename T, typename... Args>
T* make(T* action, Args&&... args) {
    return createWith(action, action->initWithDuration(args...));
}

// Linear from a to b, landing exactly on b at t = 1.
float towards(float a, float b, float t) { return t == 1.f ? b : a + (b - a) * t; }
} // namespace

// --- ScaleTo / ScaleBy -------------------------------------------------------------

ScaleTo* ScaleTo::create(float seconds, float scale) { return make(new ScaleTo(), seconds, scale, scale); }
ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return make(new ScaleTo(), seconds, scaleX, scaleY);
}

bool ScaleTo::initWithDuration(float seconds, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return ActionInterval::initWithDuration(seconds);
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target) _target->setScale(towards(_startX, _endX, t), towards(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float seconds, float factor) { return create(seconds, factor, factor); }
ScaleBy* ScaleBy::create(float seconds, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->_factorX = factorX;
    action->_factorY = factorY;
    // The end scale of 1 is a placeholder that startWithTarget replaces; the init leaves the
    // factors set above alone.
    return make(action, seconds, 1.f, 1.f);
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }
// The reciprocal undoes the factor: 4 takes a scale of 2 to 8, and 0.25 takes it back to 2.
ScaleBy* ScaleBy::reverse() const { return create(_duration, 1.f / _factorX, 1.f / _factorY); }

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale the base call has just read. Starting the same action again multiplies
    // again: with factor 3, a scale of 2 goes to 6, then to 18.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

// --- RotateTo / RotateBy -----------------------------------------------------------

RotateTo* RotateTo::create(float seconds, float degrees) { return make(new RotateTo(), seconds, degrees); }

bool RotateTo::initWithDuration(float seconds, float degrees) {
    _end = degrees;
    return ActionInterval::initWithDuration(seconds);
}

RotateTo* RotateTo::clone() const { return create(_duration, _end); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(towards(_start, _end, t));
}

RotateBy* RotateBy::create(float seconds, float degrees) {
    auto* action = new RotateBy();
    action->_delta = degrees;
    return make(action, seconds, 0.f);
}

RotateBy* RotateBy::clone() const { return create(_duration, _delta); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_delta); }

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    // The sum is not wrapped at 360: from 350 by 20 ends at 370, so the node keeps turning
    // forward.
    _end = _start + _delta;
}

} // namespace qe
