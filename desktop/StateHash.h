#pragma once
// A fingerprint of the level in play: the hero, every actor (enemies,
// hazards, platforms, moving items, projectiles, the items left) and the
// level's counts, floats by their bits. Two plays of one replay agree on it
// frame for frame until they drift apart, long before the drift changes
// how the level ends: the replay tests compare it second by second.

#include <cstdint>

class GameLayer;

namespace desktop {

uint64_t levelStateHash(const GameLayer& layer);

} // namespace desktop
