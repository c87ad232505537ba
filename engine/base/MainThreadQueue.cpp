/*
 * Collects functions under a mutex and runs them in batches.
 */
#include "engine/base/MainThreadQueue.h"

namespace qe {

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.push_back(std::move(fn));
}

size_t MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Taking the batch out lets the functions run without the lock, so they can call post()
        // themselves without deadlocking.
        batch.swap(_pending);
    }
    for (auto& fn : batch) {
        if (fn) fn();
    }
    return batch.size();
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _pending.size();
}

} // namespace qe
