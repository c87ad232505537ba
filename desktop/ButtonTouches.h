#pragma once
// Turns held buttons into touches on the HUD's on-screen buttons: one
// finger per held button, landing on the button's centre where it is at
// that moment and lifted when the button is let go. Keyboard, game
// controller and replay input thus take the same touch path as a player's
// fingers, with every rule of the HUD's touch handling.

#include "desktop/PadButtons.h"
#include "engine/math/Vec2.h"

#include <array>
#include <functional>

namespace qe {
class TouchInput;
}

namespace desktop {

class ButtonTouches {
public:
    // Where a button is on the screen (design points, y up); false when it
    // cannot be touched now (no level on screen).
    using Locator = std::function<bool(PadButton button, qe::Vec2& point)>;

    // Finger ids from kFirstFingerId on, clear of the mouse's and the touch screen's.
    static constexpr int kFirstFingerId = 1000;

    ButtonTouches(qe::TouchInput& input, Locator locate);

    // Lifts the fingers of buttons no longer held (one end batch), then puts
    // fingers on the newly held ones that can be located (one begin batch).
    void apply(PadState held);
    void liftAll() { apply(0); }
    // The buttons that have a finger on them.
    PadState down() const { return _down; }

    // The running level's HUD buttons while no pop-up covers them, the
    // close button of the tutorial picture while one is open, and the pause
    // panel's continue button for pause while the panel is open.
    static bool locateHudButton(PadButton button, qe::Vec2& point);

private:
    qe::TouchInput& _input;
    Locator _locate;
    PadState _down = 0;
    std::array<qe::Vec2, kPadButtonCount> _at{};
};

} // namespace desktop
