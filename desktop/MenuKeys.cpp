#include "desktop/MenuKeys.h"

namespace desktop {

namespace {

using Command = qe::MenuFocus::Command;

// Controller buttons are told apart from keycodes, which are non-negative.
constexpr int kButtonSource = -1000;
// Sticks below the buttons: two axes per controller id.
constexpr int kStickSource = -100000;
// Past half its travel the stick leans to a side; back under a quarter it is upright again.
constexpr int kLeanOn = 32767 / 2;
constexpr int kLeanOff = 32767 / 4;

} // namespace

bool MenuKeys::commandForKey(SDL_Keycode key, Command& command) {
    switch (key) {
    case SDLK_UP:
    case SDLK_w: command = Command::UP; return true;
    case SDLK_DOWN:
    case SDLK_s: command = Command::DOWN; return true;
    case SDLK_LEFT:
    case SDLK_a: command = Command::LEFT; return true;
    case SDLK_RIGHT:
    case SDLK_d: command = Command::RIGHT; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: command = Command::PRESS_DOWN; return true;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_p: command = Command::BACK; return true;
    default: return false;
    }
}

bool MenuKeys::commandForControllerButton(int button, Command& command) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: command = Command::UP; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: command = Command::DOWN; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: command = Command::LEFT; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: command = Command::RIGHT; return true;
    case SDL_CONTROLLER_BUTTON_A: command = Command::PRESS_DOWN; return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: command = Command::BACK; return true;
    default: return false;
    }
}

bool MenuKeys::handle(const SDL_Event& e) {
    Command command;
    switch (e.type) {
    case SDL_KEYDOWN:
        return commandForKey(e.key.keysym.sym, command) && press(e.key.keysym.sym, command, e.key.repeat != 0);
    case SDL_KEYUP: return release(e.key.keysym.sym);
    case SDL_CONTROLLERBUTTONDOWN:
        return commandForControllerButton(e.cbutton.button, command) &&
               press(kButtonSource - e.cbutton.button, command, false);
    case SDL_CONTROLLERBUTTONUP: return release(kButtonSource - e.cbutton.button);
    case SDL_CONTROLLERAXISMOTION:
        // The game controls follow the stick too, so that it holds true when the menu closes.
        stick(e.caxis);
        return false;
    default: return false;
    }
}

bool MenuKeys::press(int source, Command command, bool) {
    // The system's own key repeats are not used: the menus repeat a held
    // direction themselves, at one rate for keys, d-pads and sticks.
    if (_held.count(source)) return true;
    if (!_enabled || !qe::MenuFocus::getInstance()->hasTargets()) return false;
    qe::MenuFocus::getInstance()->holdDirection(command, source);
    _held[source] = command;
    return true;
}

bool MenuKeys::release(int source) {
    auto it = _held.find(source);
    if (it == _held.end()) return false;
    const bool pressed = it->second == Command::PRESS_DOWN;
    _held.erase(it);
    qe::MenuFocus::getInstance()->releaseDirection(source);
    if (pressed) qe::MenuFocus::getInstance()->command(Command::PRESS_UP);
    // The game controls forget it too (they may have seen its press before the menu came).
    return false;
}

void MenuKeys::setEnabled(bool enabled) {
    if (_enabled && !enabled)
        for (const auto& held : _held) qe::MenuFocus::getInstance()->releaseDirection(held.first);
    _enabled = enabled;
}

void MenuKeys::stick(const SDL_ControllerAxisEvent& axis) {
    if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& lean = _lean[{axis.which, axis.axis}];
    const int was = lean;
    if (axis.value > kLeanOn) lean = 1;
    else if (axis.value < -kLeanOn) lean = -1;
    else if (axis.value > -kLeanOff && axis.value < kLeanOff) lean = 0;
    if (lean == was) return;
    qe::MenuFocus* focus = qe::MenuFocus::getInstance();
    const int source = kStickSource - static_cast<int>(axis.which) * 2 - (axis.axis == SDL_CONTROLLER_AXIS_LEFTY ? 1 : 0);
    focus->releaseDirection(source);
    if (lean == 0 || !_enabled || !focus->hasTargets()) return;
    // The stick's y grows downwards.
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        focus->holdDirection(lean > 0 ? Command::RIGHT : Command::LEFT, source);
    else
        focus->holdDirection(lean > 0 ? Command::DOWN : Command::UP, source);
}

} // namespace desktop
