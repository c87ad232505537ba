#pragma once
// Per-frame updates and keyed timers, per target, plus the queue of
// functions other threads hand to the main thread.
//
// Entries may be added or removed from inside callbacks: removals are marked
// and swept after the walk, additions join the next frame.

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Ref.h"

#include <climits>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qe {

using SchedulerFunc = std::function<void(float)>;

class Scheduler : public Ref {
public:
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    // Ticked before every node: the action manager runs at this priority.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler() override;

    // Runs the main-thread queue, then the per-frame updates in priority
    // order (lower first; equal priorities in the order scheduled), then the timers.
    void update(float dt);

    // A keyed timer: fires after `delay`, then every `interval` seconds
    // (0: every frame), `repeat` more times (REPEAT_FOREVER: until removed).
    // Scheduling a key that is already scheduled for the target only changes its interval.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One update callback per target; scheduling again changes nothing.
    void scheduleUpdate(void* target, int priority, bool paused, const SchedulerFunc& callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // Any thread: `fn` runs on the main thread at the start of the next update.
    void performFunctionInMainThread(std::function<void()> fn);
    MainThreadQueue* getMainThreadQueue() { return &_mainThreadQueue; }

    // For tests and diagnostics.
    size_t getTimerCount(const void* target) const;

private:
    struct Timer {
        std::string key;
        SchedulerFunc callback;
        float interval = 0.f;
        float delay = 0.f;
        float elapsed = 0.f;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        bool useDelay = false;
        bool removed = false;
    };
    struct TimerTarget {
        std::vector<Timer> timers;
        bool paused = false;
        unsigned long long order = 0;  // when the target got its first timer
    };
    struct UpdateEntry {
        void* target = nullptr;
        int priority = 0;
        unsigned long long order = 0;
        SchedulerFunc callback;
        bool paused = false;
        bool removed = false;
    };

    void tickTimer(Timer& timer, float dt);
    void sweep();
    UpdateEntry* findUpdate(const void* target);
    const UpdateEntry* findUpdate(const void* target) const;
    Timer* findTimer(const std::string& key, const void* target);
    TimerTarget& timerTargetFor(const void* target);

    std::vector<UpdateEntry> _updates;
    std::vector<UpdateEntry> _pendingUpdates;
    std::map<const void*, TimerTarget> _timers;
    // The targets in the order they got their first timer: the walk order,
    // the same in every build whatever the addresses.
    std::vector<TimerTarget*> _timerWalk;
    // Timers scheduled while the timers are walked join after the walk.
    std::vector<std::pair<void*, Timer>> _pendingTimers;
    std::set<const void*> _pausedTargets;
    MainThreadQueue _mainThreadQueue;
    float _timeScale = 1.f;
    unsigned long long _nextOrder = 0;
    unsigned long long _nextTimerOrder = 0;
    bool _updating = false;
    bool _needsSweep = false;
};

} // namespace qe
