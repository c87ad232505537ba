/*
 * Folds SDL key and controller events into one bit set of pad buttons, read once per frame. Each
 * event updates a record of what is down at its source: a map entry per key or controller button,
 * one value per stick. Reading a frame ORs those records with a mask of the presses gathered since
 * the last read, then clears that mask. Controllers are filed under their SDL instance id, and a
 * button, stick or unplug event from an id not on file changes nothing.
 */
#include "desktop/KeyboardControls.h"

namespace desktop {

namespace {

// Past a third of its travel the stick counts as held to that side.
constexpr int kStickThreshold = 32767 / 3;

} // namespace

KeyboardControls::~KeyboardControls() {
    for (auto& entry : _controllers)
        if (entry.second.handle) SDL_GameControllerClose(entry.second.handle);
}

PadState KeyboardControls::buttonForKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
    case SDLK_a: return PAD_LEFT;
    case SDLK_RIGHT:
    case SDLK_d: return PAD_RIGHT;
    case SDLK_SPACE:
    case SDLK_w:
    case SDLK_UP: return PAD_JUMP;
    case SDLK_j:
    case SDLK_x:
    case SDLK_LCTRL:
    case SDLK_RCTRL: return PAD_FIRE;
    case SDLK_ESCAPE:
    case SDLK_p: return PAD_PAUSE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return PAD_CLOSE;
    default: return 0;
    }
}

PadState KeyboardControls::buttonForControllerButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PAD_RIGHT;
    case SDL_CONTROLLER_BUTTON_A: return PAD_JUMP;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X: return PAD_FIRE;
    case SDL_CONTROLLER_BUTTON_START: return PAD_PAUSE;
    case SDL_CONTROLLER_BUTTON_Y: return PAD_CLOSE;
    default: return 0;
    }
}

void KeyboardControls::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

void KeyboardControls::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    // SDL counts opens per device, so opening one twice gives the same handle with one more
    // reference. The close gives that extra reference back; the entry on file keeps its own.
    if (_controllers.count(id)) {
        SDL_GameControllerClose(handle);
        return;
    }
    _controllers[id].handle = handle;
}

void KeyboardControls::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        PadState button = buttonForKey(e.key.keysym.sym);
        if (!button) return;
        if (e.type == SDL_KEYDOWN) {
            // Filed by key, not by pad button: with Left and A both down, letting go of A erases
            // only its own entry, and Left still holds PAD_LEFT.
            _keys[e.key.keysym.sym] = button;
            _pressedSinceFrame |= button;
        } else
            _keys.erase(e.key.keysym.sym);
        return;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
        return;
    default: handleController(e); return;
    }
}

void KeyboardControls::handleController(const SDL_Event& e) {
    switch (e.type) {
    // Here `which` is a device index, while in the removal event below it is an instance id, the
    // key of _controllers.
    case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = _controllers.find(e.cdevice.which);
        if (it == _controllers.end()) return;
        if (it->second.handle) SDL_GameControllerClose(it->second.handle);
        _controllers.erase(it);
        return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = _controllers.find(e.cbutton.which);
        PadState button = buttonForControllerButton(e.cbutton.button);
        if (it == _controllers.end() || !button) return;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            it->second.buttons[e.cbutton.button] = button;
            _pressedSinceFrame |= button;
        } else
            it->second.buttons.erase(e.cbutton.button);
        return;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = _controllers.find(e.caxis.which);
        if (it == _controllers.end() || e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
        PadState stick = 0;
        // The threshold is 10922 (32767 / 3): -12000 gives PAD_LEFT, and 10922 itself still counts
        // as centred.
        if (e.caxis.value < -kStickThreshold) stick = PAD_LEFT;
        if (e.caxis.value > kStickThreshold) stick = PAD_RIGHT;
        it->second.stick = stick;
        return;
    }
    default: return;
    }
}

PadState KeyboardControls::held() const {
    PadState state = 0;
    for (const auto& key : _keys) state |= key.second;
    for (const auto& entry : _controllers) {
        state |= entry.second.stick;
        for (const auto& button : entry.second.buttons) state |= button.second;
    }
    return state;
}

PadState KeyboardControls::takeFrameState() {
    // A key pressed and released between two calls is gone from held() but still in the mask, so
    // it shows in this frame and not in the next.
    PadState state = held() | _pressedSinceFrame;
    _pressedSinceFrame = 0;
    return state;
}

void KeyboardControls::releaseAll() {
    _keys.clear();
    _pressedSinceFrame = 0;
    for (auto& entry : _controllers) {
        entry.second.buttons.clear();
        entry.second.stick = 0;
    }
}

} // namespace desktop
