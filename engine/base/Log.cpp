#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace qe {

namespace {
std::mutex gSinkMutex;
LogSink gSink;
} // namespace

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    gSink = std::move(sink);
}

void logDebug(const char* format, ...) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    if (!gSink) return;
    char buf[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    gSink(buf);
}

} // namespace qe
