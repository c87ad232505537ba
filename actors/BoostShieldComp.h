#pragma once
// Shield: the hero takes no damage for the upgraded duration and flashes
// through red, blue, yellow and white meanwhile. A second shield taken
// while the flashing runs restarts the component's timer only: the hero's
// protection (Player::shieldTime) is not renewed, so the flashing may
// outlast it.

#include "actors/PlayerBoostComp.h"

class BoostShieldComp : public PlayerBoostComp {
public:
    static constexpr const char* COMPONENT_NAME = "BoostShieldComp";
    static constexpr int TINT_ACTION_TAG = 151;
    static constexpr float TINT_SECONDS = 0.3f;  // per colour

    static BoostShieldComp* create();
    // Duration from the shield upgrade.
    void reset() override;

protected:
    BoostShieldComp() = default;
    void switchOn() override;
    void switchOff() override;
};
