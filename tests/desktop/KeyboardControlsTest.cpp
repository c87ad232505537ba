#include "desktop/KeyboardControls.h"

#include <gtest/gtest.h>

using namespace desktop;

namespace {

SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

} // namespace

TEST(KeyboardControlsTest, AKeyHeldAcrossFramesIsHeldUntilLetGo) {
    KeyboardControls controls;
    controls.handle(key(SDL_KEYDOWN, SDLK_RIGHT));
    EXPECT_EQ(controls.takeFrameState(), PAD_RIGHT);
    EXPECT_EQ(controls.takeFrameState(), PAD_RIGHT);
    controls.handle(key(SDL_KEYUP, SDLK_RIGHT));
    EXPECT_EQ(controls.takeFrameState(), 0u);
}

// A tap that starts and ends between two frames (a quick press, or a key
// sent by a tool) used to be lost: the pause key then never paused.
TEST(KeyboardControlsTest, ATapShorterThanAFrameIsHeldForOneFrame) {
    KeyboardControls controls;
    controls.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    controls.handle(key(SDL_KEYUP, SDLK_ESCAPE));
    EXPECT_EQ(controls.held(), 0u);
    EXPECT_EQ(controls.takeFrameState(), PAD_PAUSE);
    EXPECT_EQ(controls.takeFrameState(), 0u);
}

TEST(KeyboardControlsTest, LosingFocusForgetsTapsToo) {
    KeyboardControls controls;
    controls.handle(key(SDL_KEYDOWN, SDLK_SPACE));
    controls.handle(key(SDL_KEYUP, SDLK_SPACE));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    controls.handle(focus);
    EXPECT_EQ(controls.takeFrameState(), 0u);
}
