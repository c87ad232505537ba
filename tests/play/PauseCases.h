#pragma once
// The pause-status payloads a listener of the game's pause event may meet,
// sent one after the other, and whether the game is paused after each: only
// a boolean `paused` of false lets it go on, and a payload that is not a
// map changes nothing.

#include "app/GameConstants.h"
#include "engine/base/Value.h"

#include <utility>
#include <vector>

namespace playtest {

struct PauseCase {
    const char* what;
    qe::Value payload;  // sent by address, as the game sends its map values
    bool sendPayload;
    bool pausedAfter;
};

inline qe::Value pausedMap(qe::Value paused) { return qe::Value(qe::ValueMap{{EVENT_KEY_PAUSED, std::move(paused)}}); }

inline const std::vector<PauseCase>& pauseCases() {
    static const std::vector<PauseCase> cases = {
        {"paused true", pausedMap(qe::Value(true)), true, true},
        {"paused as an integer", pausedMap(qe::Value(0)), true, true},
        {"no paused entry", qe::Value(qe::ValueMap{{"other", qe::Value(false)}}), true, true},
        {"no payload", qe::Value(), false, true},
        {"paused false", pausedMap(qe::Value(false)), true, false},
        {"a boolean, not a map", qe::Value(true), true, false},
        {"a list holding the map", qe::Value(qe::ValueVector{pausedMap(qe::Value(true))}), true, false},
        {"a value of no kind", qe::Value(), true, false},
    };
    return cases;
}

} // namespace playtest
