#pragma once
// Spring shoes: the hero's vertical speed limit rises 1.28 times for the
// upgraded duration. Switching off cuts a faster rise or fall at once.

#include "actors/PlayerBoostComp.h"

class BoostJumpHighComp : public PlayerBoostComp {
public:
    static constexpr const char* COMPONENT_NAME = "BoostJumpHighComp";
    static constexpr float JUMP_MULTIPLIER = 1.28f;

    static BoostJumpHighComp* create();
    // Duration from the jump-height upgrade.
    void reset() override;

protected:
    BoostJumpHighComp() = default;
    void switchOn() override;
    void switchOff() override;
};
