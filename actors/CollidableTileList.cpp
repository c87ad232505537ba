/*
 * Empties the three lists together, so equal indexes keep meaning one tile.
 */
#include "actors/CollidableTileList.h"

CollidableTileList::~CollidableTileList() = default;

void CollidableTileList::clear() {
    tiles.clear();
    flags.clear();
    gids.clear();
}
