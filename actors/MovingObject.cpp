/*
 * Builds a moving box by handing position and size to StaticObject.
 */
#include "actors/MovingObject.h"

MovingObject::MovingObject(const qe::Vec2& position_, const qe::Size& size_) : StaticObject(position_, size_) {}
