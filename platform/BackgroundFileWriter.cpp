/*
 * Callers push jobs into a queue guarded by a mutex, and one worker thread, started by the first
 * push, takes them out front first and does the disk work with the mutex released. _wake tells the
 * worker of a new job or of the shutdown; _idle tells flush() that the queue is empty and no job
 * is in hand.
 */
#include "platform/BackgroundFileWriter.h"

#include "engine/base/Log.h"

#include <cstdio>
#include <fstream>

BackgroundFileWriter* BackgroundFileWriter::getInstance() {
    static BackgroundFileWriter instance;
    return &instance;
}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void BackgroundFileWriter::replace(const std::string& path, std::string contents) {
    push({false, path, std::move(contents)});
}

void BackgroundFileWriter::appendLine(const std::string& path, std::string line) {
    line += '\n';
    push({true, path, std::move(line)});
}

void BackgroundFileWriter::push(Job job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(std::move(job));
        if (!_thread.joinable()) _thread = std::thread([this] { run(); });
    }
    _wake.notify_one();
}

void BackgroundFileWriter::flush() {
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void BackgroundFileWriter::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) return;  // stopping, and everything is written
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        // The job has left the queue but is not on disk yet; without this flag flush() would
        // return too early.
        _busy = true;
        lock.unlock();
        write(job);
        lock.lock();
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
}

void BackgroundFileWriter::write(const Job& job) {
    if (job.append) {
        std::ofstream out(job.path, std::ios::app | std::ios::binary);
        out << job.bytes;
        if (!out) qe::logDebug("%s: cannot append", job.path.c_str());
        return;
    }
    const std::string temporary = job.path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
        out << job.bytes;
        // Flushed before the check, so that an error on buffered bytes shows here and the old file
        // is kept.
        out.flush();
        if (!out) {
            qe::logDebug("%s: cannot write", temporary.c_str());
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), job.path.c_str()) != 0) {
        qe::logDebug("%s: cannot replace", job.path.c_str());
        std::remove(temporary.c_str());
    }
}
