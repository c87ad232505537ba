#pragma once
// A subject whose observers learn that a walking enemy is being removed.

#include "level/Observer.h"
#include "level/Subject.h"

class Enemy;

using EnemyRemoveObserver = BaseParrentObserver<Enemy, bool>;

class EnemyRemoveSubject : public Subject<EnemyRemoveObserver> {
public:
    // Empties the list without calling anyone.
    ~EnemyRemoveSubject() override;

    bool registerObserver(EnemyRemoveObserver* observer) override;
    bool removeObserver(EnemyRemoveObserver* observer) override;
    // Does nothing here; the enemy overrides it with notifyRemoval().
    void notifyObserver(EnemyRemoveObserver* observer) const override;

    // In registration order; not owned.
    const std::vector<EnemyRemoveObserver*>& getObservers() const { return observers.get(); }

protected:
    // Sends `removed` from `subject` to `observer`, or to all when null.
    void notifyRemoval(EnemyRemoveObserver* observer, const Enemy* subject, bool removed) const;

    ObserverList<EnemyRemoveObserver> observers;
};
