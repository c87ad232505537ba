#pragma once
// Debug log for data errors (which file, which value). Silent unless a sink
// is installed: the shipped game logs nothing; tests install a sink to read
// why a loader refused its input.

#include <functional>
#include <string>

namespace qe {

using LogSink = std::function<void(const std::string&)>;

void setLogSink(LogSink sink);
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While it lives, keeps the first message logged on this thread (the sink
// still gets every one): a loader whose load failed can then say why
// without every reader along the way carrying its reason back up.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Empty when nothing was logged.
    const std::string& first() const { return _first; }

private:
    friend void logDebug(const char* format, ...);
    LogCapture* _outer;
    std::string _first;
};

} // namespace qe
