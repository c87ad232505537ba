/*
 * Fills in a cell's collision data, with the flags looked up by tile id.
 */
#include "map/CollisionTile.h"

#include "actors/CollisionFlags.h"

uint16_t CollisionTile::reinit(int newGid, bool newCollidable, uint16_t newFlags) {
    gid = newGid;
    collidable = newCollidable;
    flags = newFlags;
    flags = CollisionFlags::forGID(gid);
    // The table can only turn collision off; a false `newCollidable` stays false.
    if (flags == 0) collidable = false;
    return flags;
}
