#pragma once
// The pause-status payloads a listener of the game's pause event may meet,
// sent one after the other, and whether the game is paused after each: only
// a boolean `paused` of false lets it go on.

#include "app/GameConstants.h"
#include "engine/base/Value.h"

#include <vector>

namespace playtest {

struct PauseCase {
    const char* what;
    qe::ValueMap payload;
    bool sendPayload;
    bool pausedAfter;
};

inline const std::vector<PauseCase>& pauseCases() {
    static const std::vector<PauseCase> cases = {
        {"paused true", {{EVENT_KEY_PAUSED, qe::Value(true)}}, true, true},
        {"paused as an integer", {{EVENT_KEY_PAUSED, qe::Value(0)}}, true, true},
        {"no paused entry", {{"other", qe::Value(false)}}, true, true},
        {"no payload", {}, false, true},
        {"paused false", {{EVENT_KEY_PAUSED, qe::Value(false)}}, true, false},
    };
    return cases;
}

} // namespace playtest
