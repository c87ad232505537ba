#pragma once
// Clocks and the clock text of durations.

#include <cstdint>
#include <functional>
#include <string>

class TimerHelper {
public:
    // Calendar time in whole seconds since the epoch.
    static int32_t getTimeInSecond();
    // Calendar time in milliseconds since the epoch.
    static double getTimeMilliSeconds();
    // Tests only: both clocks read `seconds` (whole seconds since the epoch)
    // instead of the system clock; an empty function gives the system clock back.
    static void setClockForTesting(std::function<int64_t()> seconds);
    // "mm:ss" under one hour, "hh:mm:ss" under 100 hours, "hhh:mm:ss"
    // beyond (hours include whole days). Negative durations read as zero.
    static std::string formatTimeToSecondAndMinuteAndHour(int seconds);
};
