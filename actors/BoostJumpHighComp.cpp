/*
 * Raises the hero's jump multiplier while the boost is on and puts it back to 1 when it goes off.
 */
#include "actors/BoostJumpHighComp.h"

#include "actors/Player.h"
#include "actors/SpeedLimits.h"
#include "data/UserData.h"

BoostJumpHighComp* BoostJumpHighComp::create() { return createNamed(new BoostJumpHighComp(), COMPONENT_NAME); }

void BoostJumpHighComp::reset() {
    // Looked up at each reset, so the duration follows the current upgrade level.
    timeLeft = secondsFromMillis(UserData::getInstance()->playerJumpHighForCurrentLevel());
    PlayerBoostComp::reset();
}

void BoostJumpHighComp::switchOn() { boostlimits::setJumpMultiplier(*hero, JUMP_MULTIPLIER); }

void BoostJumpHighComp::switchOff() { boostlimits::setJumpMultiplier(*hero, 1.f); }
