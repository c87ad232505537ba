/*
 * Turns frame times into progress and spreads that progress over combined actions.
 * ActionInterval::step() adds up dt and calls update() with t in 0..1. Sequence, Spawn and Repeat
 * work out from t alone what each part should do, so they can be nested or eased, and t may then
 * run outside 0..1 or go back. RepeatForever has no end to measure against and steps its inner
 * action instead. Parts can run calls that stop the container, which is why _target is tested
 * again after they are updated.
 */
#include "engine/actions/ActionInterval.h"

#include "engine/2d/Node.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {
// Frame times summed in floating point land a hair short of the end they
// aim at; within this much the end counts as reached.
constexpr double kEndTolerance = 1e-6;  // seconds

template <typename T>
T* adopt(T* action, bool ok) {
    return createWith(action, ok);
}

// The parts up to the first null.
std::vector<FiniteTimeAction*> untilNull(const std::vector<FiniteTimeAction*>& actions) {
    // A null in the middle cuts the list as well: {a, null, c} gives {a}.
    auto end = std::find(actions.begin(), actions.end(), nullptr);
    return std::vector<FiniteTimeAction*>(actions.begin(), end);
}
} // namespace

// --- ActionInterval ----------------------------------------------------------

bool ActionInterval::initWithDuration(float seconds) {
    // A negative duration counts as zero, so the action finishes on its first step.
    _duration = std::max(seconds, 0.f);
    return true;
}

ActionInterval* ActionInterval::reverse() const { return nullptr; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    // Keeps isDone() false until a step has run; without it a zero duration would be done before
    // update(1) was applied.
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    if (!_target) return;
    _firstTick = false;
    _elapsed += dt;
    // The qualified call asks the clock, whatever a subclass answers. With dt of 0 or more, a zero
    // duration ends here and never reaches the division below.
    if (ActionInterval::isDone()) {
        update(1.f);
        return;
    }
    update(std::clamp(static_cast<float>(_elapsed / _duration), 0.f, 1.f));
}

bool ActionInterval::isDone() const {
    return !_firstTick && _elapsed >= static_cast<double>(_duration) - kEndTolerance;
}

// --- DelayTime ---------------------------------------------------------------

DelayTime* DelayTime::create(float seconds) {
    auto* action = new DelayTime();
    return adopt(action, action->initWithDuration(seconds));
}
DelayTime* DelayTime::clone() const { return create(_duration); }
DelayTime* DelayTime::reverse() const { return create(_duration); }

// --- Sequence ----------------------------------------------------------------

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Sequence();
    return adopt(action, action->initWithVector(actions));
}

// Lays the parts end to end on one clock: durations 1, 0 and 2 give 0..1, 1..1 and 1..3, three
// seconds in all. _parts and _actions share their indices. An empty list gives a sequence of zero
// length.
bool Sequence::initWithVector(const std::vector<FiniteTimeAction*>& actions) {
    double clock = 0.0;
    for (FiniteTimeAction* part : untilNull(actions)) {
        Part p;
        p.begin = clock;
        clock += part->getDuration();
        p.end = clock;
        _parts.push_back(p);
        _actions.pushBack(part);
    }
    return ActionInterval::initWithDuration(static_cast<float>(clock));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* part : _actions) copies.push_back(part->clone());
    return createWithVector(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.data().rbegin(); it != _actions.data().rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The parts are not started here but when update() reaches them, so that each starts from the
    // state the one before left behind.
    for (Part& p : _parts) p.started = p.finished = false;
    _current = 0;
}

void Sequence::stop() {
    for (size_t i = 0; i < _parts.size(); ++i) {
        FiniteTimeAction* part = _actions.at(i);
        // Parts are not stopped as they finish, because rewindAfter() may still have to update
        // them; here all those started are stopped.
        if (_parts[i].started && part->getTarget()) part->stop();
    }
    ActionInterval::stop();
}

// Brings a part to its end (an instant part: runs it) unless it is there
// already. False when that stopped the sequence (a call removed the target).
bool Sequence::finishPart(size_t index) {
    Part& p = _parts[index];
    if (p.finished) return _target != nullptr;
    FiniteTimeAction* part = _actions.at(index);
    // A long step can pass over a part that never started. It still has to start before it gets
    // its end value.
    if (!p.started) {
        p.started = true;
        part->startWithTarget(_target);
    }
    p.finished = true;  // before the call: a re-entrant update must not run it twice
    part->update(1.f);
    return _target != nullptr;
}

// Progress went back (an eased sequence settling after an overshoot): the
// parts after `index` return to their start, latest first. Instant parts
// stay done.
void Sequence::rewindAfter(size_t index) {
    // Counts down from the old _current, so update() must call this before it stores the new one.
    // Latest first, because each part began from the state its predecessor left. The parts stay
    // started and keep the start state they took.
    for (size_t i = _current; i > index; --i) {
        Part& p = _parts[i];
        if (!p.started || p.end <= p.begin) continue;
        _actions.at(i)->update(0.f);
        p.finished = false;
    }
}

void Sequence::update(float t) {
    if (!_target || _parts.empty()) return;
    const size_t last = _parts.size() - 1;
    const double time = static_cast<double>(t) * _duration;
    // Looks for the last part whose begin has been reached. With parts at 0..1, 1..1 and 1..3,
    // time 0.5 stays at part 0, while time 1 goes straight to part 2 and the loop further down
    // runs the instant part 1 on the way.
    size_t reach = 0;
    if (t >= 1.f) {
        reach = last;
    } else {
        while (reach < last && time >= _parts[reach + 1].begin - kEndTolerance) ++reach;
    }
    if (reach < _current) rewindAfter(reach);
    _current = reach;
    for (size_t i = 0; i < reach; ++i)
        if (!finishPart(i)) return;

    Part& p = _parts[reach];
    const double length = p.end - p.begin;
    // Only an exact 1 finishes a timed part here. An overshoot goes on: with parts 0..1 and 1..3,
    // t = 1.1 is time 3.3, and the last part gets (3.3 - 1) / 2 = 1.15.
    if (length <= 0.0 || (t == 1.f)) {
        finishPart(reach);
        return;
    }
    FiniteTimeAction* part = _actions.at(reach);
    if (!p.started) {
        p.started = true;
        part->startWithTarget(_target);
    }
    // Only the first part sees progress before 0, only the last beyond 1.
    float local = static_cast<float>((time - p.begin) / length);
    // The tolerance can let a part be reached a hair before its begin, which would give a tiny
    // negative progress.
    if (reach > 0) local = std::max(local, 0.f);
    if (reach < last) local = std::min(local, 1.f);
    // Beyond 1 (an overshoot) it still has to come back to exactly 1.
    p.finished = local == 1.f;
    // Comes last because the call may stop the sequence; the part's state is already stored by
    // then.
    part->update(local);
}

// --- Spawn -------------------------------------------------------------------

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    auto* action = new Spawn();
    return adopt(action, action->initWithVector(actions));
}

bool Spawn::initWithVector(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.f;
    for (FiniteTimeAction* part : untilNull(actions)) {
        longest = std::max(longest, part->getDuration());
        _actions.pushBack(part);
    }
    _instantDone.assign(_actions.size(), false);
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* part : _actions) copies.push_back(part->clone());
    return createWithVector(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* part : _actions) {
        FiniteTimeAction* r = part->reverse();
        if (!r) return nullptr;
        // Mirrors the timing: in a spawn of 3 s, a part that ran from 0 to 1 gets a delay of 2 s
        // and its reverse runs from 2 to 3.
        if (part->getDuration() < _duration)
            r = Sequence::create(DelayTime::create(_duration - part->getDuration()), r, nullptr);
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _instantDone.assign(_actions.size(), false);
    // Unlike in a sequence, every part starts now, before any of them is updated.
    for (FiniteTimeAction* part : _actions) part->startWithTarget(target);
}

void Spawn::stop() {
    for (FiniteTimeAction* part : _actions)
        if (part->getTarget()) part->stop();
    ActionInterval::stop();
}

// Parts as long as the spawn get t unchanged, overshoot included; shorter ones are scaled and held
// at 1. A part of 1 s in a spawn of 4 s gets 0.5 at t = 0.125 (time 0.5) and stays at 1 from t =
// 0.25 on.
void Spawn::update(float t) {
    const double time = static_cast<double>(t) * _duration;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_target) return;
        FiniteTimeAction* part = _actions.at(i);
        const float length = part->getDuration();
        if (length <= 0.f) {
            if (_instantDone[i]) continue;
            // Set before the call, so that an update re-entered from it does not run the part
            // twice. Instant parts run on the first update, whatever t is.
            _instantDone[i] = true;
            part->update(1.f);
        } else if (length >= _duration) {
            part->update(t);
        } else {
            part->update(t >= 1.f ? 1.f : std::min(1.f, static_cast<float>(time / length)));
        }
    }
}

// --- Repeat ------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    return adopt(repeat, repeat->initWithAction(action, times));
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    setRetained(_inner, action);
    _times = times;
    // Repeating zero times gives a zero duration; the inner action is then neither started nor
    // updated.
    return ActionInterval::initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat::~Repeat() { releaseAndNull(_inner); }

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _round = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

// The next round starts from where the last one left the target.
void Repeat::startRound() {
    // Starting again makes the inner action take the target's present state as its new start.
    _inner->stop();
    _inner->startWithTarget(_target);
}

void Repeat::update(float t) {
    // Only the instant branch brings _round up to _times, and this test then keeps later updates
    // from running the rounds again. Timed rounds stop at _times - 1.
    if (!_target || _round >= _times) return;
    const double length = _inner->getDuration();
    if (length <= 0.0) {
        // Instant rounds all happen at once.
        while (_round < _times) {
            _inner->update(1.f);
            if (!_target) return;
            if (++_round < _times) startRound();
        }
        return;
    }
    const double time = static_cast<double>(t) * _duration;
    const double lastRound = _times - 1;
    // With 3 rounds of 2 s, t = 0.75 is time 4.5, so round 2 is wanted (counting from 0) and its
    // progress is (4.5 - 4) / 2 = 0.25. At t = 1 the division would give round 3, which does not
    // exist, hence the last round.
    const double wanted = t >= 1.f ? lastRound : std::clamp(std::floor((time + kEndTolerance) / length), 0.0, lastRound);
    // Each round passed over gets its exact end before the next one starts, so a long step loses
    // nothing. _round never goes down: when progress falls back, the current round is held at its
    // start.
    while (_round < wanted) {
        _inner->update(1.f);
        if (!_target) return;
        ++_round;
        startRound();
        if (!_target) return;
    }
    // Past 1 the last round overshoots too: 3 rounds of 2 s at t = 1.1 give (6.6 - 4) / 2 = 1.3.
    float local = t == 1.f ? 1.f : static_cast<float>((time - _round * length) / length);
    if (_round > 0) local = std::max(local, 0.f);
    if (_round < lastRound) local = std::min(local, 1.f);
    _inner->update(local);
}

// --- RepeatForever -------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    return adopt(repeat, repeat->initWithAction(action));
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    setRetained(_inner, action);
    return ActionInterval::initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() { releaseAndNull(_inner); }

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

// Uses the inner action's own step(), whose clock then shows how far a round has run over.
void RepeatForever::step(float dt) {
    if (!_target) return;
    _firstTick = false;
    _elapsed += dt;
    _inner->step(dt);
    while (_target && _inner->isDone()) {
        // Read before the restart, which sets the inner clock back to 0. With rounds of 1 s, a
        // step of 2.5 leaves 1.5, then 0.5, and ends halfway through the third round.
        const float excess = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // A zero-length round runs once per step, not endlessly.
        if (_inner->getDuration() <= 0.f || excess <= 0.f) break;
        _inner->step(excess);
    }
}

} // namespace qe
