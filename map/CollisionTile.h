#pragma once
// What the physics learns about one cell of the ground layer: its id,
// whether it collides and with which faces (CollisionFlags bits).

#include <cstdint>

struct CollisionTile {
    int gid = 0;
    bool collidable = false;
    uint16_t flags = 0;

    // Stores the three values, then takes the flags from the collision table
    // for `gid` (0 for ids without an entry); a tile whose entry is 0 does
    // not collide. Returns the flags.
    uint16_t reinit(int gid, bool collidable, uint16_t flags);
};
