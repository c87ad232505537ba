/*
 * Supplies only the factory; the timing and switching come from PlayerBoostComp.
 */
#include "actors/BoostIncreaseHPComp.h"

BoostIncreaseHPComp* BoostIncreaseHPComp::create() { return createNamed(new BoostIncreaseHPComp(), COMPONENT_NAME); }
