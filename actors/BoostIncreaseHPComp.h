#pragma once
// Marks the pick-up of an extra life item for a single step: switched on by
// the pick-up, off again at its first update (it has no duration).

#include "actors/PlayerBoostComp.h"

class BoostIncreaseHPComp : public PlayerBoostComp {
public:
    static constexpr const char* COMPONENT_NAME = "BoostIncreaseHPComp";

    static BoostIncreaseHPComp* create();

protected:
    BoostIncreaseHPComp() = default;
};
