/*
 * Formats a message once and gives it to the live captures of the calling thread and to the shared
 * sink. Captures form a per-thread stack linked through _outer, so they must be destroyed in
 * reverse order of creation.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace qe {

namespace {
std::mutex gSinkMutex;
LogSink gSink;
thread_local LogCapture* tInnermostCapture = nullptr;
} // namespace

LogCapture::LogCapture() : _outer(tInnermostCapture) { tInnermostCapture = this; }

LogCapture::~LogCapture() { tInnermostCapture = _outer; }

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSink = std::move(sink);
}

void logDebug(const char* format, ...) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    if (!gSink && !tInnermostCapture) return;
    char buf[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    for (LogCapture* capture = tInnermostCapture; capture; capture = capture->_outer)
        if (capture->_first.empty()) capture->_first = buf;
    // Runs with gSinkMutex held, so a sink must not call logDebug or setLogSink.
    if (gSink) gSink(buf);
}

} // namespace qe
