#pragma once
// The hero's speed limits follow his multipliers at once: a speed beyond
// the new limit on its own side is cut to it.

class Player;

namespace boostlimits {

void setSpeedMultiplier(Player& hero, float multiplier);
void setJumpMultiplier(Player& hero, float multiplier);

} // namespace boostlimits
