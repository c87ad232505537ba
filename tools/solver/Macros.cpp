#include "tools/solver/Macros.h"

#include <algorithm>
#include <cstring>

namespace solver {

namespace {

using desktop::PAD_FIRE;
using desktop::PAD_JUMP;
using desktop::PAD_LEFT;
using desktop::PAD_RIGHT;

constexpr desktop::PadState kNone = 0;
constexpr desktop::PadState kRunJump = PAD_RIGHT | PAD_JUMP;
constexpr desktop::PadState kBackJump = PAD_LEFT | PAD_JUMP;

// Frames of holding the first jump: from a hop to the full 19-frame hold.
constexpr int kJumpHolds[] = {3, 7, 12, 19};
// A first jump let go inside the double-jump window (5th to 15th frame),
// then the second one after a short or a long wait.
constexpr int kDoubleFirstHolds[] = {6, 14};
constexpr int kDoubleWaits[] = {3, 12};
constexpr int kDoubleSecondHold = 10;
constexpr int kShortRun = 6;
constexpr int kLongRun = 16;
constexpr int kShortWait = 10;
constexpr int kLongWait = 40;
constexpr int kStepBack = 8;
constexpr int kThrowRun = 6;
constexpr int kFullHold = 19;
constexpr int kThrowJumpHolds[] = {5, 12, 19};
constexpr int kHighDoubleFirst = 15;
constexpr int kHighDoubleWaits[] = {6, 14};

// Runs, jumps and double jumps towards `way`; `side` marks the names of the
// leftward ones ("runL", "jumpL7", "djL6-3").
void addRunsAndJumps(std::vector<Macro>& all, desktop::PadState way, const std::string& side) {
    const desktop::PadState jump = way | PAD_JUMP;
    all.push_back(makeMacro("run" + side, {{way, kShortRun}}, false, 0));
    all.push_back(makeMacro("run" + side + "-long", {{way, kLongRun}}, false, 0));
    for (int hold : kJumpHolds)
        all.push_back(makeMacro("jump" + side + std::to_string(hold), {{jump, hold}}, true, way));
    for (int first : kDoubleFirstHolds)
        for (int wait : kDoubleWaits)
            all.push_back(makeMacro("dj" + side + std::to_string(first) + "-" + std::to_string(wait),
                                    {{jump, first}, {way, wait}, {jump, kDoubleSecondHold}}, true, way));
}

std::vector<Macro> buildMacros() {
    std::vector<Macro> all;
    addRunsAndJumps(all, PAD_RIGHT, "");
    all.push_back(makeMacro("up", {{PAD_JUMP, kFullHold}}, true, kNone));
    all.push_back(makeMacro("wait", {{kNone, kShortWait}}, false, 0));
    all.push_back(makeMacro("wait-long", {{kNone, kLongWait}}, false, 0));
    all.push_back(makeMacro("back", {{PAD_LEFT, kStepBack}}, false, 0));
    all.push_back(makeMacro("back-jump", {{kBackJump, kFullHold}}, true, PAD_LEFT));
    all.push_back(makeMacro("throw", {{PAD_RIGHT | PAD_FIRE, 1}, {PAD_RIGHT, kThrowRun}}, false, 0));
    return all;
}

// The runs and jumps again, to the left, for coins behind the hero, and
// throws from jumps.
std::vector<Macro> buildStarsMacros() {
    std::vector<Macro> all;
    addRunsAndJumps(all, PAD_LEFT, "L");
    all.push_back(makeMacro("throwL", {{PAD_LEFT | PAD_FIRE, 1}, {PAD_LEFT, kThrowRun}}, false, 0));
    // The highest double jumps (the first let go late in its window, the
    // second held fully), straight up and to either side: the tops of the
    // tallest walls a double jump climbs carry coins.
    for (int wait : kHighDoubleWaits) {
        const std::string w = std::to_string(wait);
        all.push_back(makeMacro("djH" + w, {{PAD_JUMP, kHighDoubleFirst}, {kNone, wait}, {PAD_JUMP, kFullHold}}, true,
                                kNone));
        all.push_back(makeMacro("djHR" + w, {{kRunJump, kHighDoubleFirst}, {PAD_RIGHT, wait}, {kRunJump, kFullHold}},
                                true, PAD_RIGHT));
        all.push_back(makeMacro("djHL" + w, {{kBackJump, kHighDoubleFirst}, {PAD_LEFT, wait}, {kBackJump, kFullHold}},
                                true, PAD_LEFT));
    }
    // Throws from a jump reach blocks above the floor: a coin in a block
    // that stands on the ground comes out only that way.
    for (int hold : kThrowJumpHolds) {
        all.push_back(makeMacro("throwJ" + std::to_string(hold), {{kRunJump, hold}, {PAD_RIGHT | PAD_FIRE, 1}}, true,
                                PAD_RIGHT));
        all.push_back(makeMacro("throwJL" + std::to_string(hold), {{kBackJump, hold}, {PAD_LEFT | PAD_FIRE, 1}}, true,
                                PAD_LEFT));
    }
    return all;
}

} // namespace

int Macro::fixedFrames() const {
    int frames = 0;
    for (int i = 0; i < phaseCount; ++i) frames += phases[i].frames;
    return frames;
}

Macro makeMacro(const std::string& name, const std::vector<Macro::Phase>& phases, bool untilLanded,
                desktop::PadState landingHeld) {
    Macro m;
    m.phaseCount = static_cast<int32_t>(std::min<size_t>(phases.size(), Macro::kMaxPhases));
    for (int i = 0; i < m.phaseCount; ++i) m.phases[i] = phases[static_cast<size_t>(i)];
    m.untilLanded = untilLanded ? 1 : 0;
    m.landingHeld = landingHeld;
    std::strncpy(m.name, name.c_str(), sizeof m.name - 1);
    return m;
}

const std::vector<Macro>& allMacros(bool bothWays) {
    static const std::vector<Macro> rightward = buildMacros();
    static const std::vector<Macro> both = [] {
        std::vector<Macro> all = buildMacros();
        for (const Macro& m : buildStarsMacros()) all.push_back(m);
        return all;
    }();
    return bothWays ? both : rightward;
}

} // namespace solver
