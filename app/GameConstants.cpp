/*
 * Defines the keys the header declares extern; without that include these consts would have
 * internal linkage.
 */
#include "app/GameConstants.h"

const char* const PLAYER_COINS = "PLAYER_COINS";
const char* const TIME_REMAINING = "TIME_REMAINING";
const char* const PLAYER_LIFES = "PLAYER_LIFES";
const char* const PLAYER_BULLETS = "PLAYER_BULLETS";
const char* const CURRENT_WORLD = "CURRENT_WORLD";
const char* const CURRENT_LEVEL = "CURRENT_LEVEL";
