/*
 * Keeps a set of observers and hands news of an enemy's removal to observers.notify() for the one
 * named.
 */
#include "level/EnemyRemoveSubject.h"

EnemyRemoveSubject::~EnemyRemoveSubject() { observers.clear(); }

bool EnemyRemoveSubject::registerObserver(EnemyRemoveObserver* observer) { return observers.add(observer); }

bool EnemyRemoveSubject::removeObserver(EnemyRemoveObserver* observer) { return observers.remove(observer); }

// Does nothing; notifyRemoval() carries the enemy and flag that observers need.
void EnemyRemoveSubject::notifyObserver(EnemyRemoveObserver*) const {}

void EnemyRemoveSubject::notifyRemoval(EnemyRemoveObserver* observer, const Enemy* subject, bool removed) const {
    observers.notify(observer, [subject, removed](EnemyRemoveObserver* o) { o->subjectNotifyUpdate(subject, removed); });
}
