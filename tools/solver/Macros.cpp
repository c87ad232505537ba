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

std::vector<Macro> buildMacros() {
    std::vector<Macro> all;
    all.push_back(makeMacro("run", {{PAD_RIGHT, kShortRun}}, false, 0));
    all.push_back(makeMacro("run-long", {{PAD_RIGHT, kLongRun}}, false, 0));
    for (int hold : kJumpHolds)
        all.push_back(makeMacro("jump" + std::to_string(hold), {{kRunJump, hold}}, true, PAD_RIGHT));
    for (int first : kDoubleFirstHolds)
        for (int wait : kDoubleWaits)
            all.push_back(makeMacro("dj" + std::to_string(first) + "-" + std::to_string(wait),
                                    {{kRunJump, first}, {PAD_RIGHT, wait}, {kRunJump, kDoubleSecondHold}}, true,
                                    PAD_RIGHT));
    all.push_back(makeMacro("up", {{PAD_JUMP, kFullHold}}, true, kNone));
    all.push_back(makeMacro("wait", {{kNone, kShortWait}}, false, 0));
    all.push_back(makeMacro("wait-long", {{kNone, kLongWait}}, false, 0));
    all.push_back(makeMacro("back", {{PAD_LEFT, kStepBack}}, false, 0));
    all.push_back(makeMacro("back-jump", {{kBackJump, kFullHold}}, true, PAD_LEFT));
    all.push_back(makeMacro("throw", {{PAD_RIGHT | PAD_FIRE, 1}, {PAD_RIGHT, kThrowRun}}, false, 0));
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

const std::vector<Macro>& allMacros() {
    static const std::vector<Macro> macros = buildMacros();
    return macros;
}

} // namespace solver
