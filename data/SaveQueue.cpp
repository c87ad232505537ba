#include "data/SaveQueue.h"

#include <algorithm>
#include <new>
#include <vector>

#include <pthread.h>

namespace {

// Every live queue, for the fork handlers.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<SaveQueue*>& registry() {
    static std::vector<SaveQueue*> queues;
    return queues;
}

} // namespace

SaveQueue::SaveQueue() {
    static const bool handlersInstalled = [] {
        registryMutex();
        registry();
        return pthread_atfork(&SaveQueue::beforeFork, &SaveQueue::afterForkInParent, &SaveQueue::afterForkInChild) == 0;
    }();
    (void)handlersInstalled;
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().push_back(this);
}

SaveQueue::~SaveQueue() {
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        auto& queues = registry();
        queues.erase(std::remove(queues.begin(), queues.end(), this), queues.end());
    }
    std::unique_lock<std::mutex> lock(_mutex);
    _stopping = true;
    _wake.notify_all();
    lock.unlock();
    if (_thread.joinable()) _thread.join();
}

void SaveQueue::post(Job job) {
    std::lock_guard<std::mutex> lock(_mutex);
    _waiting = std::move(job);
    if (!_thread.joinable()) _thread = std::thread(&SaveQueue::run, this);
    _wake.notify_all();
}

void SaveQueue::flush() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return !_waiting && !_running; });
}

// The waiting job is still written when the queue is stopped: it may be the
// last save before the program ends.
void SaveQueue::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _waiting || _stopping; });
        if (!_waiting) return;
        Job job = std::move(_waiting);
        _waiting = nullptr;
        _running = true;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        _running = false;
        if (!_waiting) _idle.notify_all();
    }
}

// Held across the fork, so that the child's copy of each queue is in a known
// state.
void SaveQueue::beforeFork() {
    registryMutex().lock();
    for (SaveQueue* queue : registry()) queue->_mutex.lock();
}

void SaveQueue::afterForkInParent() {
    for (SaveQueue* queue : registry()) queue->_mutex.unlock();
    registryMutex().unlock();
}

// The child has no writer thread: the handle and the condition variables
// still describe the parent's, so they are made anew without being torn
// down. The waiting job is the parent's to write; two processes must not
// write the same files at once.
void SaveQueue::afterForkInChild() {
    for (SaveQueue* queue : registry()) {
        new (&queue->_thread) std::thread();
        new (&queue->_wake) std::condition_variable();
        new (&queue->_idle) std::condition_variable();
        queue->_waiting = nullptr;
        queue->_running = false;
        queue->_mutex.unlock();
    }
    registryMutex().unlock();
}
