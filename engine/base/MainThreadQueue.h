#pragma once
// Functions handed over by other threads (HTTP worker, the Java side) to run
// on the main thread between frames. This is the only way another thread
// reaches engine or game state.

#include <functional>
#include <mutex>
#include <vector>

namespace qe {

class MainThreadQueue {
public:
    // Any thread.
    void post(std::function<void()> fn);
    // Main thread: runs everything posted so far, in the order posted.
    // Functions posted while running wait for the next call.
    size_t runPending();
    size_t pendingCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

} // namespace qe
