#pragma once
// Hears fingers one at a time. A finger is followed only after onTouchBegan
// claims it (returns true); the claiming listener alone then hears its moves
// and its end. With swallowing on, a claimed finger reaches no listener
// after this one, neither one-by-one nor all-at-once.

#include "engine/event/EventListener.h"

#include <functional>
#include <vector>

namespace qe {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();
    ~EventListenerTouchOneByOne() override;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    EventListenerTouchOneByOne* clone() const override;

    // --- Claims, kept by the dispatcher --------------------------------------
    bool hasClaimed(const Touch* touch) const;
    void claim(Touch* touch);
    // Forgets a finger that has ended or was cancelled.
    void releaseClaim(const Touch* touch);

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;  // retained
};

} // namespace qe
