#pragma once
// The collision faces and shapes of every tile id the levels use: one entry
// per global tile id 0 to 220, read by the map's collision query and by the
// physics. An id whose entry is 0 does not collide.

#include <cstdint>

class CollisionFlags {
public:
    static constexpr int COUNT = 221;

    // Bits of an entry.
    static constexpr uint16_t SOLID_LEFT = 0x1;     // a push to the left is accepted
    static constexpr uint16_t SOLID_RIGHT = 0x2;    // a push to the right is accepted
    static constexpr uint16_t SOLID_TOP = 0x4;      // a push up (landing) is accepted
    static constexpr uint16_t SOLID_BOTTOM = 0x8;   // a push down (head hit) is accepted
    static constexpr uint16_t SLOPE_UP = 0x10;      // surface rising to the right
    static constexpr uint16_t SLOPE_DOWN = 0x20;    // surface falling to the right
    static constexpr uint16_t SLOPE_LOW = 0x40;     // slope over the lower half of the tile
    static constexpr uint16_t SLOPE_HIGH = 0x80;    // slope over the upper half
    static constexpr uint16_t SLOPE_FULL = 0x100;   // slope over the full height
    static constexpr uint16_t ONE_WAY = 0x200;      // jump-through platform
    static constexpr uint16_t RAISED_BOTTOM = 0x400;  // with SOLID_BOTTOM: bottom face two thirds up

    static constexpr uint16_t SOLID = SOLID_LEFT | SOLID_RIGHT | SOLID_TOP | SOLID_BOTTOM;
    static constexpr uint16_t LEDGE = ONE_WAY | SOLID_TOP;

    // The first of COUNT entries, indexed by tile id; built on first use.
    static const uint16_t* getInstance();
    // The entry of `gid`; 0 for ids without one (negative or above 220).
    static uint16_t forGID(int gid);
};
