/*
 * Supplies only the factory; the switching on and off is inherited from PlayerBoostComp.
 */
#include "actors/BoostIncreaseBulletComp.h"

BoostIncreaseBulletComp* BoostIncreaseBulletComp::create() { return createNamed(new BoostIncreaseBulletComp(), COMPONENT_NAME); }
