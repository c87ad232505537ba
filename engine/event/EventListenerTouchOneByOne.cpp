/*
 * Creates and copies one-by-one listeners and keeps the list of fingers each has claimed. The
 * dispatcher adds a claim when a begin callback accepts a finger, looks it up in later phases and
 * drops it at the end.
 */
#include "engine/event/EventListenerTouchOneByOne.h"

#include "engine/event/Touch.h"

#include <algorithm>

namespace qe {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    return createWith(listener, true);
}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() {
    // Gives back the references of fingers still claimed when the listener goes.
    for (Touch* touch : _claimedTouches) touch->release();
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    EventListenerTouchOneByOne* copy = create();
    copy->onTouchBegan = onTouchBegan;
    copy->onTouchMoved = onTouchMoved;
    copy->onTouchEnded = onTouchEnded;
    copy->onTouchCancelled = onTouchCancelled;
    // Settings are copied but claims are not, so the copy follows no finger yet.
    copy->_swallowTouches = _swallowTouches;
    copy->setEnabled(isEnabled());
    return copy;
}

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimedTouches.begin(), _claimedTouches.end(), touch) != _claimedTouches.end();
}

void EventListenerTouchOneByOne::claim(Touch* touch) {
    // Keeps one entry and one retain per finger, matching the single release in releaseClaim.
    if (hasClaimed(touch)) return;
    // Retained so that a freed touch's address, reused by a new finger, is
    // never mistaken for a claimed one.
    touch->retain();
    _claimedTouches.push_back(touch);
}

void EventListenerTouchOneByOne::releaseClaim(const Touch* touch) {
    auto it = std::find(_claimedTouches.begin(), _claimedTouches.end(), touch);
    if (it == _claimedTouches.end()) return;
    Touch* claimed = *it;
    _claimedTouches.erase(it);
    claimed->release();
}

} // namespace qe
