#pragma once
// Actions that last a while, and the ones that combine them: delays,
// sequences, spawns and repeats.
//
// Timing: the first step after the start advances by its full dt, like every
// later one; progress t = elapsed / duration, clamped to 0..1. Once the
// elapsed time reaches the duration (within a microsecond, so sums of frame
// times land on the end) the step applies exactly t = 1 and isDone() turns
// true; a zero duration finishes on the first step.

#include "engine/actions/Action.h"
#include "engine/base/Vector.h"

#include <initializer_list>
#include <vector>

namespace qe {

class ActionInterval : public FiniteTimeAction {
public:
    // Derived actions call it from their own init.
    [[nodiscard]] bool initWithDuration(float seconds);

    // Seconds since the start.
    float getElapsed() const { return static_cast<float>(_elapsed); }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    ActionInterval() = default;

    double _elapsed = 0.0;
    bool _firstTick = true;  // no step since the start
};

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float seconds);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

// Runs its parts one after another. Each part starts when the previous one
// ends, so it begins from the state that one left; a step that covers
// several parts finishes each of them (t = 1) on the way, in order.
class Sequence : public ActionInterval {
public:
    // The parts up to the first null: Sequence::create(a, b, c, nullptr).
    template <typename... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return createWithVector({first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return createWithVector(std::vector<FiniteTimeAction*>(actions));
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    [[nodiscard]] bool initWithVector(const std::vector<FiniteTimeAction*>& actions);

    size_t getActionCount() const { return _parts.size(); }

    Sequence* clone() const override;
    // The reversed parts in reverse order; null if a part has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Sequence() = default;

private:
    struct Part {
        double begin = 0.0;  // seconds from the sequence's start
        double end = 0.0;
        bool started = false;
        bool finished = false;  // has had its t = 1 (instant parts: has run)
    };
    bool finishPart(size_t index);
    void rewindAfter(size_t index);

    Vector<FiniteTimeAction*> _actions;
    std::vector<Part> _parts;
    size_t _current = 0;  // the last part reached
};

// Runs its parts together; it lasts as long as the longest one.
class Spawn : public ActionInterval {
public:
    template <typename... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return createWithVector({first, static_cast<FiniteTimeAction*>(more)...});
    }
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return createWithVector(std::vector<FiniteTimeAction*>(actions));
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    [[nodiscard]] bool initWithVector(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // Each part reversed, shorter ones delayed so that all end together.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Spawn() = default;

private:
    Vector<FiniteTimeAction*> _actions;
    std::vector<bool> _instantDone;
};

// Runs an action a number of times, restarting it from the state the
// previous round left (a repeated MoveBy keeps adding its offset).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    [[nodiscard]] bool initWithAction(FiniteTimeAction* action, unsigned times);

    FiniteTimeAction* getInnerAction() const { return _inner; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~Repeat() override;

protected:
    Repeat() = default;

private:
    void startRound();

    FiniteTimeAction* _inner = nullptr;  // retained
    unsigned _times = 0;
    unsigned _round = 0;  // the round in progress
};

// Runs an action again and again; never done. Time beyond the end of a round
// carries into the next, so a long step runs every round it covers.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    [[nodiscard]] bool initWithAction(ActionInterval* action);

    ActionInterval* getInnerAction() const { return _inner; }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    ~RepeatForever() override;

protected:
    RepeatForever() = default;

private:
    ActionInterval* _inner = nullptr;  // retained
};

} // namespace qe
