#pragma once
// The solver's moves: short fixed input patterns (run, jumps of chosen hold
// lengths, double jumps, waits, steps back, throws) that a search strings
// together. A move is plain data, so it can be sent to another process.

#include "desktop/PadButtons.h"

#include <cstdint>
#include <string>
#include <vector>

namespace solver {

struct Macro {
    static constexpr int kMaxPhases = 5;
    struct Phase {
        desktop::PadState held = 0;
        int32_t frames = 0;
    };
    Phase phases[kMaxPhases];
    int32_t phaseCount = 0;
    // After the phases: these buttons until the hero stands again, for at
    // most kMaxLandingFrames (a move that ends in the air ends there).
    int32_t untilLanded = 0;
    desktop::PadState landingHeld = 0;
    char name[16] = {};

    int fixedFrames() const;
};

// A fall that lasts longer than this ends the move in the air.
constexpr int kMaxLandingFrames = 150;

Macro makeMacro(const std::string& name, const std::vector<Macro::Phase>& phases, bool untilLanded,
                desktop::PadState landingHeld);

// Every move the search tries from a state, most promising first; with
// `bothWays` also the runs and jumps to the left and throws from jumps.
const std::vector<Macro>& allMacros(bool bothWays = false);

} // namespace solver
