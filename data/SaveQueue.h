#pragma once
// One writer thread for the save files, so that no frame waits on the disk.
// It runs the jobs handed to it one at a time; a job handed over while one
// is running replaces any job still waiting, since each save holds the whole
// tree and only the newest matters.
//
// A forked child starts without the thread: it leaves the jobs of the parent
// to the parent and starts a thread of its own at its first job.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class SaveQueue {
public:
    using Job = std::function<void()>;

    SaveQueue();
    // Waits for the waiting job, then stops the thread.
    ~SaveQueue();

    // Any thread; starts the writer thread when none runs.
    void post(Job job);
    // Returns once no job waits or runs.
    void flush();

    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

private:
    void run();
    static void beforeFork();
    static void afterForkInParent();
    static void afterForkInChild();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    Job _waiting;
    bool _running = false;
    bool _stopping = false;
    std::thread _thread;
};
