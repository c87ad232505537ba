/*
 * Drives per-frame callbacks and timers from a single call, update. It runs the functions queued
 * for the main thread, walks the update entries, walks the timers target by target, and ends with
 * sweep. While _updating is set the walked lists keep their size: scheduling appends to pending
 * lists and unscheduling only sets a removed flag. sweep then erases the flagged entries and
 * merges the pending ones. Outside the walk the same calls change the lists at once.
 * _pausedTargets records pauses by target address, and the entries carry a copy of that state.
 */
#include "engine/2d/Scheduler.h"

#include <algorithm>

namespace qe {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::performFunctionInMainThread(std::function<void()> fn) { _mainThreadQueue.post(std::move(fn)); }

// Skips flagged entries, so a callback can unschedule its target and schedule it again in the same
// frame: the old entry waits for sweep while the new one sits in the pending list. The returned
// pointer is good only until the lists are next modified.
Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) {
    for (auto& e : _updates)
        if (e.target == target && !e.removed) return &e;
    for (auto& e : _pendingUpdates)
        if (e.target == target && !e.removed) return &e;
    return nullptr;
}

const Scheduler::UpdateEntry* Scheduler::findUpdate(const void* target) const {
    // The cast selects the non-const overload; without it this function would call itself
    // endlessly.
    return const_cast<Scheduler*>(this)->findUpdate(target);
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) {
    auto it = _timers.find(target);
    if (it != _timers.end()) {
        for (auto& t : it->second.timers)
            if (!t.removed && t.key == key) return &t;
    }
    for (auto& p : _pendingTimers)
        if (p.first == target && !p.second.removed && p.second.key == key) return &p.second;
    return nullptr;
}

Scheduler::TimerTarget& Scheduler::timerTargetFor(const void* target) {
    auto entry = _timers.try_emplace(target);
    // Only a newly inserted record takes a number, so a target keeps its place in the walk until
    // sweep erases its record.
    if (entry.second) entry.first->second.order = _nextTimerOrder++;
    return entry.first->second;
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (Timer* existing = findTimer(key, target)) {
        existing->interval = interval;
        return;
    }
    Timer timer;
    timer.key = key;
    timer.callback = callback;
    timer.interval = interval;
    timer.delay = delay;
    timer.repeat = repeat;
    timer.useDelay = delay > 0.f;
    if (paused) _pausedTargets.insert(target);
    // tickTimer holds a reference into a timers vector while a callback runs, and a push_back to
    // that vector could reallocate it.
    if (_updating) {
        _pendingTimers.emplace_back(target, std::move(timer));
        return;
    }
    TimerTarget& tt = timerTargetFor(target);
    // Pausing is per target, so passing paused as false does not wake a target that was paused
    // earlier.
    tt.paused = _pausedTargets.count(target) > 0;
    tt.timers.push_back(std::move(timer));
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = findTimer(key, target)) {
        t->removed = true;
        _needsSweep = true;
        if (!_updating) sweep();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return const_cast<Scheduler*>(this)->findTimer(key, target) != nullptr;
}

size_t Scheduler::getTimerCount(const void* target) const {
    size_t n = 0;
    auto it = _timers.find(target);
    if (it != _timers.end())
        for (const auto& t : it->second.timers) n += t.removed ? 0 : 1;
    for (const auto& p : _pendingTimers) n += (p.first == target && !p.second.removed) ? 1 : 0;
    return n;
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& callback) {
    if (findUpdate(target)) return;
    if (paused) _pausedTargets.insert(target);
    UpdateEntry e;
    e.target = target;
    e.priority = priority;
    e.order = _nextOrder++;
    e.callback = callback;
    e.paused = _pausedTargets.count(target) > 0;
    if (_updating) {
        _pendingUpdates.push_back(std::move(e));
        return;
    }
    // upper_bound lands behind entries of equal priority: adding priority 0 to 0, 0, 5 inserts at
    // index 2, which keeps ties in the order scheduled.
    auto pos = std::upper_bound(_updates.begin(), _updates.end(), e, [](const UpdateEntry& a, const UpdateEntry& b) {
        return a.priority < b.priority;
    });
    _updates.insert(pos, std::move(e));
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* e = findUpdate(target)) {
        e->removed = true;
        _needsSweep = true;
        if (!_updating) sweep();
    }
}

bool Scheduler::isUpdateScheduled(const void* target) const { return findUpdate(target) != nullptr; }

void Scheduler::unscheduleAllForTarget(void* target) {
    unscheduleUpdate(target);
    // Looked up only after unscheduleUpdate, whose sweep may erase map nodes and leave an earlier
    // iterator dangling.
    auto it = _timers.find(target);
    if (it != _timers.end())
        for (auto& t : it->second.timers) t.removed = true;
    for (auto& p : _pendingTimers)
        if (p.first == target) p.second.removed = true;
    // The set knows targets only by address, so a stale entry would make a later object at the
    // same address start paused.
    _pausedTargets.erase(target);
    _needsSweep = true;
    if (!_updating) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& e : _updates) e.removed = true;
    for (auto& e : _pendingUpdates) e.removed = true;
    for (auto& kv : _timers)
        for (auto& t : kv.second.timers) t.removed = true;
    for (auto& p : _pendingTimers) p.second.removed = true;
    _pausedTargets.clear();
    _needsSweep = true;
    if (!_updating) sweep();
}

void Scheduler::pauseTarget(void* target) {
    _pausedTargets.insert(target);
    // Pending updates are flagged here because sweep merges them with the flag they carry. Pending
    // timers need nothing, since sweep reads _pausedTargets when it adds them.
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& e : *list)
            if (e.target == target) e.paused = true;
    auto it = _timers.find(target);
    if (it != _timers.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    _pausedTargets.erase(target);
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& e : *list)
            if (e.target == target) e.paused = false;
    auto it = _timers.find(target);
    if (it != _timers.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const { return _pausedTargets.count(target) > 0; }

// Adds the frame's time and fires whatever is due. A finite timer fires repeat + 1 times in total,
// a delayed first shot included: with repeat 2 the counter is compared as 0, 1 and 2, and the
// third firing marks the timer removed. It is only flagged because the caller is still walking the
// vector.
void Scheduler::tickTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    if (timer.useDelay) {
        if (timer.elapsed < timer.delay) return;
        // Time beyond the delay carries into the interval part of the same tick. With delay 1,
        // interval 0.5 and dt 1.6, the callback gets 1, then 0.5, and about 0.1 stays in elapsed.
        timer.elapsed -= timer.delay;
        timer.useDelay = false;
        timer.callback(timer.delay);
        if (timer.removed) return;
        if (timer.timesExecuted++ >= timer.repeat && timer.repeat != REPEAT_FOREVER) {
            timer.removed = true;
            return;
        }
    }
    if (timer.interval <= 0.f) {
        // Every frame, with the frame's time.
        float delta = timer.elapsed;
        timer.elapsed = 0.f;
        timer.callback(delta);
        if (!timer.removed && timer.repeat != REPEAT_FOREVER && timer.timesExecuted++ >= timer.repeat)
            timer.removed = true;
        return;
    }
    // Fires once per whole interval that has passed, keeping the remainder, so
    // a timer neither drifts nor skips on uneven frames.
    while (!timer.removed && timer.elapsed >= timer.interval) {
        // With interval 0.5 and elapsed 1.2 the loop fires twice and keeps about 0.2.
        timer.elapsed -= timer.interval;
        timer.callback(timer.interval);
        // The callback may have unscheduled its own timer.
        if (timer.removed) return;
        if (timer.repeat != REPEAT_FOREVER && timer.timesExecuted++ >= timer.repeat) timer.removed = true;
    }
}

void Scheduler::update(float dt) {
    // Runs before _updating is set, so whatever a queued function schedules goes straight into the
    // live lists and takes part in this frame. A time scale set there also applies to this dt.
    _mainThreadQueue.runPending();
    dt *= _timeScale;
    _updating = true;
    for (size_t i = 0; i < _updates.size(); ++i) {
        // Callbacks may schedule new entries, which go to the pending list, so
        // indexing stays valid.
        UpdateEntry& e = _updates[i];
        if (e.removed || e.paused) continue;
        SchedulerFunc fn = e.callback;
        fn(dt);
    }
    // New timers wait in the pending list until the walk is over, so these pointers stay valid.
    _timerWalk.clear();
    for (auto& kv : _timers) _timerWalk.push_back(&kv.second);
    std::sort(_timerWalk.begin(), _timerWalk.end(),
              [](const TimerTarget* a, const TimerTarget* b) { return a->order < b->order; });
    for (TimerTarget* target : _timerWalk) {
        TimerTarget& tt = *target;
        if (tt.paused) continue;
        for (size_t i = 0; i < tt.timers.size(); ++i) {
            if (tt.timers[i].removed) continue;
            tickTimer(tt.timers[i], dt);
        }
    }
    _updating = false;
    sweep();
}

void Scheduler::sweep() {
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const UpdateEntry& e) { return e.removed; }),
                   _updates.end());
    for (auto it = _timers.begin(); it != _timers.end();) {
        auto& timers = it->second.timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.removed; }),
                     timers.end());
        // A target left without timers loses its record and its order number. If it also has a new
        // timer pending, the merge below gives it a fresh number at the end of the walk.
        it = timers.empty() ? _timers.erase(it) : std::next(it);
    }
    std::vector<UpdateEntry> pendingUpdates;
    pendingUpdates.swap(_pendingUpdates);
    for (auto& e : pendingUpdates) {
        if (e.removed) continue;
        auto pos = std::upper_bound(_updates.begin(), _updates.end(), e,
                                    [](const UpdateEntry& a, const UpdateEntry& b) { return a.priority < b.priority; });
        _updates.insert(pos, std::move(e));
    }
    std::vector<std::pair<void*, Timer>> pendingTimers;
    pendingTimers.swap(_pendingTimers);
    for (auto& p : pendingTimers) {
        if (p.second.removed) continue;
        TimerTarget& tt = timerTargetFor(p.first);
        // Read at merge time, so a pause or resume made after scheduling still counts.
        tt.paused = _pausedTargets.count(p.first) > 0;
        tt.timers.push_back(std::move(p.second));
    }
    _needsSweep = false;
}

} // namespace qe
