#pragma once
// The Java side's leaderboard.

#include <cstdint>
#include <string>

namespace Native {

class Leaderboard {
public:
    static void reportScore(const std::string& leaderboardId, int64_t score);
    static void showLeaderboard();
};

} // namespace Native
