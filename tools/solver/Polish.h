#pragma once
// Centres a winning run's inputs in the windows the level allows. The
// solver presses and lets go on whatever frame first worked, often the
// last frame before a pit's edge, so a copy moved by a frame or two fails
// where a player would not; judged on such a run, a level looks as tight as
// the run is. Polishing moves each press and release of left, right, jump
// and fire, one at a time in the order they happen, by up to `reach` frames
// to where the run still wins with that input `margin` frames either way,
// the nearest such frame; where no frame has the whole margin, the one with
// the most. The run wins after every move, and the same run gives the same
// result.

#include "desktop/LevelRun.h"
#include "desktop/Replay.h"

#include <functional>
#include <string>

namespace solver {

struct PolishLimits {
    int reach = 4;   // frames an input may move
    int margin = 2;  // frames either way it should still win at
};

struct PolishResult {
    bool ok = false;
    desktop::Replay replay;  // the polished run (with its expected result when from polishLevelRun)
    int inputs = 0;          // presses and releases considered
    int moved = 0;           // of those, moved
    int plays = 0;           // runs played to decide
    std::string error;
};

// Whether a variant of the run still wins; called with runs that differ
// from the given one by one input.
using WinTest = std::function<bool(const desktop::Replay&)>;

// Polishes `run`, which `wins` must accept. The tutorial picture's close
// taps and the pause button stay, as does a button held to the end.
PolishResult polishRun(const desktop::Replay& run, const WinTest& wins, const PolishLimits& limits = {});

// Polishes a level's run, each variant played in a fresh process, and plays
// the result once more for its expected result. `everyCoin`: winning means
// completing with every coin.
PolishResult polishLevelRun(const desktop::Replay& run, const desktop::LevelRunSetup& setup, bool everyCoin = false,
                            const PolishLimits& limits = {});

} // namespace solver
