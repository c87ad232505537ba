#pragma once
// Finds the level being played in the running scene, and says how a
// level attempt has ended so far.

#include "desktop/Replay.h"

#include <string>

class GameLayer;

namespace desktop {

// The running scene's game layer (also while a fade shows it), or null.
GameLayer* findGameLayer();

enum class Outcome { RUNNING, COMPLETED, DIED, TIME_UP };

// COMPLETED once the completion step ran; DIED or TIME_UP once the
// game-over step ran (after the death sequence); RUNNING otherwise.
Outcome outcomeOf(const GameLayer* layer);
const char* outcomeName(Outcome outcome);

// The attempt so far, from the level state.
RunResult currentResult(Outcome outcome, int frames);
// "result: OUTCOME coins C/T lives L time S frames F", from the level state.
std::string resultLine(Outcome outcome, int frames);

} // namespace desktop
