#pragma once
// Speed shoes: the hero runs 1.5 times as fast for the upgraded duration.
// Switching off cuts a speed above the normal limit at once.

#include "actors/PlayerBoostComp.h"

class BoostMoveSpeedComp : public PlayerBoostComp {
public:
    static constexpr const char* COMPONENT_NAME = "BoostMoveSpeedComp";
    static constexpr float SPEED_MULTIPLIER = 1.5f;

    static BoostMoveSpeedComp* create();
    // Duration from the move-speed upgrade.
    void reset() override;

protected:
    BoostMoveSpeedComp() = default;
    void switchOn() override;
    void switchOff() override;
};
