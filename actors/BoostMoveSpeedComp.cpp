/*
 * Sets the hero's speed multiplier to 1.5 while the boost is on and back to 1 when it ends.
 */
#include "actors/BoostMoveSpeedComp.h"

#include "actors/Player.h"
#include "actors/SpeedLimits.h"
#include "data/UserData.h"

BoostMoveSpeedComp* BoostMoveSpeedComp::create() { return createNamed(new BoostMoveSpeedComp(), COMPONENT_NAME); }

void BoostMoveSpeedComp::reset() {
    // Read afresh at each reset, so it matches the current upgrade level.
    timeLeft = secondsFromMillis(UserData::getInstance()->playerMoveSpeedForCurrentLevel());
    PlayerBoostComp::reset();
}

void BoostMoveSpeedComp::switchOn() { boostlimits::setSpeedMultiplier(*hero, SPEED_MULTIPLIER); }

void BoostMoveSpeedComp::switchOff() { boostlimits::setSpeedMultiplier(*hero, 1.f); }
