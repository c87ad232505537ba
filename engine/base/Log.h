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

} // namespace qe
