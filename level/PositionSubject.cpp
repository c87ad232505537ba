/*
 * Passes registration on to the shared observer list, which refuses null and duplicates, and turns
 * a position into subjectNotifyUpdate() calls.
 */
#include "level/PositionSubject.h"

PositionSubject::~PositionSubject() { observers.clear(); }

bool PositionSubject::registerObserver(PositionObserver* observer) { return observers.add(observer); }

bool PositionSubject::removeObserver(PositionObserver* observer) { return observers.remove(observer); }

void PositionSubject::notifyObserver(PositionObserver*) const {}

void PositionSubject::notifyPosition(PositionObserver* observer, const qe::Node* subject,
                                     const qe::Vec2& position) const {
    // Capturing `position` by reference is enough, because notify() makes its calls before it
    // returns.
    observers.notify(observer, [subject, &position](PositionObserver* o) { o->subjectNotifyUpdate(subject, position); });
}
