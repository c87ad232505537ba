#pragma once
// A subject whose observers receive a position: the game layer, actors,
// platforms and stationary enemies publish where they are through it.

#include "level/Observer.h"
#include "level/Subject.h"

#include "engine/math/Vec2.h"

namespace qe {
class Node;
}

using PositionObserver = BaseParrentObserver<qe::Node, qe::Vec2>;

class PositionSubject : public Subject<PositionObserver> {
public:
    // Empties the list without calling anyone.
    ~PositionSubject() override;

    bool registerObserver(PositionObserver* observer) override;
    bool removeObserver(PositionObserver* observer) override;
    // Does nothing here; concrete subjects override it with notifyPosition().
    void notifyObserver(PositionObserver* observer) const override;

    // In registration order; not owned.
    const std::vector<PositionObserver*>& getObservers() const { return observers.get(); }

protected:
    // Sends `position` from `subject` to `observer`, or to all when null.
    void notifyPosition(PositionObserver* observer, const qe::Node* subject, const qe::Vec2& position) const;

    ObserverList<PositionObserver> observers;
};
