#pragma once
// Marks the pick-up of a projectile item for a single step: switched on by
// the pick-up, off again at its first update (it has no duration).

#include "actors/PlayerBoostComp.h"

class BoostIncreaseBulletComp : public PlayerBoostComp {
public:
    static constexpr const char* COMPONENT_NAME = "BoostIncreaseBulletComp";

    static BoostIncreaseBulletComp* create();

protected:
    BoostIncreaseBulletComp() = default;
};
