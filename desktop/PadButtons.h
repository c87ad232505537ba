#pragma once
// The five on-screen buttons of a level and the close button of the
// tutorial picture as one set of bits: what a keyboard, a game controller
// or a replay holds down in one frame.

#include <string>

namespace desktop {

enum PadButton : unsigned {
    PAD_LEFT = 1u << 0,
    PAD_RIGHT = 1u << 1,
    PAD_JUMP = 1u << 2,
    PAD_FIRE = 1u << 3,
    PAD_PAUSE = 1u << 4,  // on the pause panel: its continue button
    // Not a HUD button: the close button of an open tutorial picture.
    PAD_CLOSE = 1u << 5,
};
using PadState = unsigned;
constexpr int kPadButtonCount = 6;
constexpr PadState kPadAll = (1u << kPadButtonCount) - 1;

// Letters in replay files: L R J F P C, in that order; "-" for none.
std::string padStateToText(PadState state);
// False for an empty text, an unknown letter or "-" mixed with letters.
bool padStateFromText(const std::string& text, PadState& state);

} // namespace desktop
