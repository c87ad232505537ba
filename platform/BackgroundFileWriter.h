#pragma once
// Writes files on one worker thread, in the order asked, so that no frame
// waits on the disk. Any thread may queue; contents are copied.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class BackgroundFileWriter {
public:
    static BackgroundFileWriter* getInstance();

    BackgroundFileWriter() = default;
    // Writes what is still queued, then stops the worker.
    ~BackgroundFileWriter();

    // The whole file becomes `contents`: written beside it and renamed over
    // it, so a crash leaves the old or the new file, never half of one.
    void replace(const std::string& path, std::string contents);
    // Adds `line` and a newline at the end of the file (created if needed).
    void appendLine(const std::string& path, std::string line);
    // Returns once everything queued before the call is written.
    void flush();

    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

private:
    struct Job {
        bool append = false;
        std::string path;
        std::string bytes;
    };
    void push(Job job);
    void run();
    static void write(const Job& job);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};
