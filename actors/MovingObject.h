#pragma once
// A box that moves: the state at the start of the current step and the
// velocity, a displacement per step in points.

#include "actors/StaticObject.h"

class MovingObject : public StaticObject {
public:
    MovingObject() = default;
    MovingObject(const qe::Vec2& position, const qe::Size& size);

    qe::Vec2 prevPosition;
    qe::Vec2 prevVelocity;
    qe::Vec2 velocity;
};
