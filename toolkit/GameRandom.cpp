/*
 * Draws all numbers from one shared 32-bit state, which must stay non-zero.
 */
#include "toolkit/GameRandom.h"

namespace {

uint32_t g_state = GameRandom::DEFAULT_SEED;

} // namespace

void GameRandom::setSeed(uint32_t seed) { g_state = seed ? seed : DEFAULT_SEED; }

uint32_t GameRandom::next() {
    // xorshift32: never reaches 0 from a non-zero state.
    uint32_t x = g_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    g_state = x;
    return x;
}

int GameRandom::nextInt(int low, int high) {
    if (high <= low) return low;
    // The full int range spans 2^32 values, which needs 64 bits.
    uint64_t span = uint64_t(int64_t(high) - int64_t(low)) + 1;
    return int(int64_t(low) + int64_t(next() % span));
}

// 24 bits fit a float exactly, so the result stays below 1.
float GameRandom::nextFloat() { return float(next() >> 8) / float(1u << 24); }
