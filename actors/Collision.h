#pragma once
// One contact between an actor's collision box and a tile: the correction
// that takes the actor out of it, which face was met, and how much they
// overlap. A fresh record is all zero.

#include "engine/math/Vec2.h"

#include <cstdint>

class Collision {
public:
    Collision() = default;
    Collision(const Collision& other) = default;
    Collision& operator=(const Collision& other) = default;
    virtual ~Collision();

    void copy(const Collision& other);
    void swap(Collision& other);

    qe::Vec2 offset;       // add to the actor's position to leave the tile
    float area = 0.f;      // overlap area of the collision box and the tile
    bool pushLeft = false;   // met the tile's left face (dx < 0)
    bool pushRight = false;  // met its right face (dx >= 0)
    bool pushDown = false;   // head against its bottom face (dy <= 0)
    bool pushUp = false;     // came down on its top face (dy > 0)
    bool slopeUp = false;    // slope rising to the right
    bool slopeDown = false;  // slope falling to the right
    qe::Vec2 tileCenter;
    uint16_t tileFlags = 0;
    bool onSlopeSpan = false;  // the box's middle x lies within the tile's span
};

inline void swap(Collision& a, Collision& b) { a.swap(b); }
