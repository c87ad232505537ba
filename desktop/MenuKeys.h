#pragma once
// Keys and controller buttons for the menus (qe::MenuFocus). While some menu
// item takes focus, arrows or W/A/S/D, and a controller's d-pad or left
// stick, move the focus (held, they repeat as qe::MenuFocus times it);
// Enter, Space or A press the focused item (down selects, up activates);
// Esc, Backspace, P, or B and Start back out.
// Otherwise, and for every release the menus did not take, the events are
// the game controls' (KeyboardControls), which drive the level's buttons.

#include "engine/ui/MenuFocus.h"

#include <SDL.h>

#include <map>

namespace desktop {

class MenuKeys {
public:
    // The menu command a key or a controller button stands for; false for none.
    static bool commandForKey(SDL_Keycode key, qe::MenuFocus::Command& command);
    static bool commandForControllerButton(int button, qe::MenuFocus::Command& command);

    // True when the event was the menus': the game controls must not see it.
    bool handle(const SDL_Event& event);
    // Off, every event goes to the game controls (while a recording holds
    // the level, whose replay cannot make menu presses).
    void setEnabled(bool enabled);

private:
    bool press(int source, qe::MenuFocus::Command command, bool repeat);
    bool release(int source);
    void stick(const SDL_ControllerAxisEvent& axis);

    bool _enabled = true;
    // Keys and buttons whose press the menus took, until released: keys by
    // keycode, controller buttons as kButtonSource + button.
    std::map<int, qe::MenuFocus::Command> _held;
    // Per controller and stick axis: the side it leans to (-1, 0, 1).
    std::map<std::pair<SDL_JoystickID, int>, int> _lean;
};

} // namespace desktop
