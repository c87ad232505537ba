#pragma once
// The desktop's game controls: keyboard keys and SDL game controllers, each
// held down as one of the level's on-screen buttons.
//
// Keys: Left/A and Right/D move, Space/W/Up jump, J/X/Ctrl throw, Esc/P
// pause (and continue), Enter closes the tutorial picture. Controllers: d-pad or left
// stick to move, A to jump, B or X to throw, Start to pause, Y to close.

#include "desktop/PadButtons.h"

#include <SDL.h>

#include <map>

namespace desktop {

class KeyboardControls {
public:
    KeyboardControls() = default;
    ~KeyboardControls();
    KeyboardControls(const KeyboardControls&) = delete;
    KeyboardControls& operator=(const KeyboardControls&) = delete;

    // Opens the controllers already plugged in (needs SDL_INIT_GAMECONTROLLER).
    void openControllers();
    // Key, controller and focus events; others are ignored.
    void handle(const SDL_Event& event);
    // The buttons held now by keys and controllers together.
    PadState held() const;
    // The frame's buttons: those held now, plus those pressed and already
    // let go since the last call, so that a tap shorter than a frame is
    // still held for one frame. Called once per frame.
    PadState takeFrameState();
    // Forgets every key and button (focus lost).
    void releaseAll();

    // The button a key stands for, or 0.
    static PadState buttonForKey(SDL_Keycode key);
    static PadState buttonForControllerButton(int button);

private:
    struct Controller {
        SDL_GameController* handle = nullptr;
        std::map<int, PadState> buttons;  // SDL button -> pad button, while down
        PadState stick = 0;
    };
    void handleController(const SDL_Event& event);
    void openController(int deviceIndex);

    std::map<SDL_Keycode, PadState> _keys;  // keys down
    PadState _pressedSinceFrame = 0;
    std::map<SDL_JoystickID, Controller> _controllers;
};

} // namespace desktop
