/*
 * Reads the calendar clock in seconds or milliseconds and writes durations as clock text. Both
 * clock readers ask one shared replaceable function first and fall back to the system clock when
 * it is empty; the duration text depends on its argument alone.
 */
#include "toolkit/TimerHelper.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;
constexpr int kHoursPerDay = 24;
constexpr int kWideHours = 100;  // from here on the hours take three digits
constexpr double kMillisPerSecond = 1000.0;

// Built on first use, so it exists even when a static initialiser elsewhere asks for the time.
std::function<int64_t()>& testClock() {
    static std::function<int64_t()> clock;
    return clock;
}

} // namespace

int32_t TimerHelper::getTimeInSecond() {
    if (testClock()) return static_cast<int32_t>(testClock()());
    return static_cast<int32_t>(std::time(nullptr));
}

double TimerHelper::getTimeMilliSeconds() {
    if (testClock()) return static_cast<double>(testClock()()) * kMillisPerSecond;
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void TimerHelper::setClockForTesting(std::function<int64_t()> seconds) { testClock() = std::move(seconds); }

std::string TimerHelper::formatTimeToSecondAndMinuteAndHour(int seconds) {
    int s = seconds < 0 ? 0 : seconds;
    int days = s / kSecondsPerDay;
    int rest = s - days * kSecondsPerDay;
    // Whole days are folded back into the hours: 90000 s is 1 day and 3600 s, so 1 + 24 = 25 and
    // the text is "25:00:00".
    int hours = rest / kSecondsPerHour + kHoursPerDay * days;
    int minutes = (rest % kSecondsPerHour) / kSecondsPerMinute;
    int secs = (rest % kSecondsPerHour) % kSecondsPerMinute;
    char text[32];
    if (hours >= kWideHours)
        std::snprintf(text, sizeof(text), "%03d:%02d:%02d", hours, minutes, secs);
    else if (hours < 1)
        std::snprintf(text, sizeof(text), "%02d:%02d", minutes, secs);
    else
        std::snprintf(text, sizeof(text), "%02d:%02d:%02d", hours, minutes, secs);
    return text;
}
