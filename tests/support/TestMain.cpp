#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // No window and no sound card in tests: the offscreen and null back ends run the same code.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
