/*
 * Moves a node over a timed action: along a line, in hops or on a cubic curve. startWithTarget
 * records the node's position and update turns progress t into a point counted from it, so a start
 * has to come before the first update. The "by" classes pass that point through AddedMotion, which
 * keeps shifts made by others, while the "to" classes write it directly and so override them.
 * JumpTo and BezierTo reuse their base's maths by turning absolute points into offsets at the
 * start.
 */
#include "engine/actions/ActionMove.h"

#include "engine/2d/Node.h"

#include <cmath>

namespace qe {

namespace {
// The init call is an argument, so it has finished before createWith receives the action and the
// result.
template <typename T, typename... Args>
T* make(T* action, Args&&... args) {
    return createWith(action, action->initWithDuration(args...));
}

// Parabola peak factor: 4 f (1 - f) is 1 halfway through a hop.
constexpr float kHopShape = 4.f;
} // namespace

// --- MoveBy / MoveTo -------------------------------------------------------------

MoveBy* MoveBy::create(float seconds, const Vec2& offset) { return make(new MoveBy(), seconds, offset); }

bool MoveBy::initWithDuration(float seconds, const Vec2& offset) {
    _offset = offset;
    return ActionInterval::initWithDuration(seconds);
}

MoveBy* MoveBy::clone() const { return create(_duration, _offset); }
// Plays the opposite offset from wherever the node stands when the new action starts, not from
// this action's end point.
MoveBy* MoveBy::reverse() const { return create(_duration, -_offset); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _motion.start(_start);
}

void MoveBy::update(float t) {
    if (!_target) return;
    // With start (0, 0) and offset (100, 0), t = 0.5 plans (50, 0). If other code has moved the
    // node by (0, 10) since the last step, the drift becomes (0, 10) and the node is put at (50,
    // 10).
    _target->setPosition(_motion.place(_target->getPosition(), _start + _offset * t));
}

MoveTo* MoveTo::create(float seconds, const Vec2& position) { return make(new MoveTo(), seconds, position); }

bool MoveTo::initWithDuration(float seconds, const Vec2& position) {
    _end = position;
    return ActionInterval::initWithDuration(seconds);
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    // The end point is used as given at t = 1, because start + (end - start) can round to a
    // neighbouring value.
    _target->setPosition(t == 1.f ? _end : _start + (_end - _start) * t);
}

// --- JumpBy / JumpTo -------------------------------------------------------------

JumpBy* JumpBy::create(float seconds, const Vec2& offset, float height, int jumps) {
    return make(new JumpBy(), seconds, offset, height, jumps);
}

bool JumpBy::initWithDuration(float seconds, const Vec2& offset, float height, int jumps) {
    _offset = offset;
    _height = height;
    _jumps = jumps;
    return ActionInterval::initWithDuration(seconds);
}

JumpBy* JumpBy::clone() const { return create(_duration, _offset, _height, _jumps); }
JumpBy* JumpBy::reverse() const { return create(_duration, -_offset, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _motion.start(_start);
}

// At t = 1 the hop phase is 0, so the displacement is exactly the offset.
Vec2 JumpBy::displacement(const Vec2& offset, float t) const {
    // With 2 jumps, t = 0.25 gives phase 0.5 and a hop of the full height; t = 0.5 gives phase 0,
    // back on the straight path.
    const float phase = std::fmod(t * static_cast<float>(_jumps), 1.f);
    const float hop = _height * kHopShape * phase * (1.f - phase);
    return Vec2(offset.x * t, hop + offset.y * t);
}

void JumpBy::update(float t) {
    if (!_target) return;
    _target->setPosition(_motion.place(_target->getPosition(), _start + displacement(_offset, t)));
}

JumpTo* JumpTo::create(float seconds, const Vec2& position, float height, int jumps) {
    return make(new JumpTo(), seconds, position, height, jumps);
}

bool JumpTo::initWithDuration(float seconds, const Vec2& position, float height, int jumps) {
    _end = position;
    // The zero offset is a placeholder: the real one depends on where the node is and is set in
    // startWithTarget.
    return JumpBy::initWithDuration(seconds, Vec2(), height, jumps);
}

JumpTo* JumpTo::clone() const { return create(_duration, _end, _height, _jumps); }

void JumpTo::startWithTarget(Node* target) {
    // The base call comes first because it sets _start. The offset is worked out again on each
    // start, so a rerun from another place still reaches _end.
    JumpBy::startWithTarget(target);
    _offset = _end - _start;
}

void JumpTo::update(float t) {
    if (!_target) return;
    _target->setPosition(t == 1.f ? _end : _start + displacement(_offset, t));
}

// --- BezierBy / BezierTo -----------------------------------------------------------

BezierBy* BezierBy::create(float seconds, const BezierConfig& config) { return make(new BezierBy(), seconds, config); }

bool BezierBy::initWithDuration(float seconds, const BezierConfig& config) {
    _config = config;
    return ActionInterval::initWithDuration(seconds);
}

BezierBy* BezierBy::clone() const { return create(_duration, _config); }

// The same curve walked back: from the end to the start, control points swapped.
BezierBy* BezierBy::reverse() const {
    const Vec2& end = _config.endPosition;
    // Every point is re-based on the old end. Points (0, 100), (100, 100), (100, 0) become (0,
    // 100), (-100, 100), (-100, 0).
    BezierConfig back{_config.controlPoint_2 - end, _config.controlPoint_1 - end, -end};
    return create(_duration, back);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
    _motion.start(_start);
}

// Cubic from the origin: 3u^2 t c1 + 3u t^2 c2 + t^3 end, u = 1 - t.
Vec2 BezierBy::curve(const BezierConfig& relative, float t) {
    const double s = t;
    const double u = 1.0 - s;
    // At t = 0.5 the weights are 0.375, 0.375 and 0.125. At t = 1 the first two are 0 and the last
    // is 1, which gives the end point itself.
    const double w1 = 3.0 * u * u * s;
    const double w2 = 3.0 * u * s * s;
    const double w3 = s * s * s;
    auto axis = [&](double c1, double c2, double end) { return static_cast<float>(w1 * c1 + w2 * c2 + w3 * end); };
    return Vec2(axis(relative.controlPoint_1.x, relative.controlPoint_2.x, relative.endPosition.x),
                axis(relative.controlPoint_1.y, relative.controlPoint_2.y, relative.endPosition.y));
}

void BezierBy::update(float t) {
    if (!_target) return;
    _target->setPosition(_motion.place(_target->getPosition(), _start + curve(_config, t)));
}

BezierTo* BezierTo::create(float seconds, const BezierConfig& config) { return make(new BezierTo(), seconds, config); }

bool BezierTo::initWithDuration(float seconds, const BezierConfig& config) {
    _absolute = config;
    return BezierBy::initWithDuration(seconds, config);
}

// Copies _absolute, since _config holds offsets from one particular start once the action has run.
BezierTo* BezierTo::clone() const { return create(_duration, _absolute); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    _config = BezierConfig{_absolute.controlPoint_1 - _start, _absolute.controlPoint_2 - _start,
                           _absolute.endPosition - _start};
}

void BezierTo::update(float t) {
    if (!_target) return;
    _target->setPosition(t == 1.f ? _absolute.endPosition : _start + curve(_config, t));
}

} // namespace qe
