#pragma once
// A subject keeps a list of observers (not owned) in registration order
// and calls them with itself and a value.

#include <algorithm>
#include <vector>

template <typename O>
class Subject {
public:
    virtual ~Subject() = default;
    // False (and nothing changes) when the observer is already registered.
    virtual bool registerObserver(O* observer) = 0;
    // False (and nothing changes) when the observer is not registered.
    virtual bool removeObserver(O* observer) = 0;
    // Concrete subjects call `observer` only, registered or not, or every
    // registered observer in order when it is null.
    virtual void notifyObserver(O* observer) const = 0;
};

// The observer list shared by the game's subjects.
template <typename O>
class ObserverList {
public:
    bool add(O* observer) {
        if (!observer || contains(observer)) return false;
        _observers.push_back(observer);
        return true;
    }
    bool remove(O* observer) {
        auto it = std::find(_observers.begin(), _observers.end(), observer);
        if (it == _observers.end()) return false;
        _observers.erase(it);
        return true;
    }
    bool contains(const O* observer) const {
        return std::find(_observers.begin(), _observers.end(), observer) != _observers.end();
    }
    // Calls `observer`, or all in order when null. An observer removed by an
    // earlier call during the walk is not called; one added joins next time.
    template <typename Call>
    void notify(O* observer, Call call) const {
        if (observer) {
            call(observer);
            return;
        }
        std::vector<O*> snapshot = _observers;
        for (O* o : snapshot)
            if (contains(o)) call(o);
    }
    const std::vector<O*>& get() const { return _observers; }
    void clear() { _observers.clear(); }

private:
    std::vector<O*> _observers;
};
