/*
 * Stores a new run or jump multiplier on the hero and cuts his current velocity to the limit it
 * gives.
 */
#include "actors/SpeedLimits.h"

#include "actors/Player.h"

namespace {

// Expects a limit of zero or more: with 150, -180 becomes -150 and 90 stays.
float clampToLimit(float value, float limit) {
    if (value > limit) return limit;
    if (value < -limit) return -limit;
    return value;
}

} // namespace

namespace boostlimits {

void setSpeedMultiplier(Player& hero, float multiplier) {
    hero.speedMultiplier = multiplier;
    hero.velocity.x = clampToLimit(hero.velocity.x, multiplier * hero.maxRunSpeed);
}

void setJumpMultiplier(Player& hero, float multiplier) {
    hero.jumpMultiplier = multiplier;
    hero.velocity.y = clampToLimit(hero.velocity.y, multiplier * hero.maxVerticalSpeed);
}

} // namespace boostlimits
