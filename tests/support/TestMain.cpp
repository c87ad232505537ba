#include "engine/2d/Director.h"
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // No window and no sound card in tests: the offscreen and null back ends run the same code.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // Shut down as the program does, so that what a case leaves behind (a
    // scene freed after its last frame, sounds still cached) is released and
    // the leak checker sees only real leaks.
    qe::Director::getInstance()->end();
    qe::AudioEngine::end();
    return status;
}
