#pragma once
// The one random source of the game: a small deterministic generator
// (xorshift) whose seed can be set, so headless runs and tests repeat.
// Main thread only.

#include <cstdint>

class GameRandom {
public:
    static constexpr uint32_t DEFAULT_SEED = 0x9E3779B9u;

    // Restarts the sequence; a zero seed is replaced by DEFAULT_SEED.
    static void setSeed(uint32_t seed);
    static uint32_t next();
    // Uniform in [low, high], both included; low when high < low.
    static int nextInt(int low, int high);
    // Uniform in [0, 1).
    static float nextFloat();
};
