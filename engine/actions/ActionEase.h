#pragma once
// Easing: an action that runs another interval action (a single move, or a
// whole sequence) with its progress reshaped. Every curve maps 0 to 0 and 1
// to exactly 1, so the eased action ends on its own end value; the back
// curves pass beyond the end (or before the start) on the way.

#include "engine/actions/ActionInterval.h"

namespace qe {

class ActionEase : public ActionInterval {
public:
    [[nodiscard]] bool initWithAction(ActionInterval* action);

    ActionInterval* getInnerAction() const { return _inner; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ~ActionEase() override;

protected:
    ActionEase() = default;
    // The reshaped progress; ease(0) = 0 and ease(1) = 1.
    virtual float ease(float t) const = 0;

    ActionInterval* _inner = nullptr;  // retained
};

// Starts slowly, backing up a little first.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackIn() = default;
    float ease(float t) const override;
};

// Arrives fast, overshoots a little and settles back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackOut() = default;
    float ease(float t) const override;
};

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);

    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseExponentialIn() = default;
    float ease(float t) const override;
};

// Starts fast and slows down steeply towards the end.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);

    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseExponentialOut() = default;
    float ease(float t) const override;
};

} // namespace qe
