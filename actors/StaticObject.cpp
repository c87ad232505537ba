/*
 * Supplies the default box and view flag; overrides of the culling calls must call these to keep
 * inViewArea right.
 */
#include "actors/StaticObject.h"

StaticObject::StaticObject(const qe::Vec2& position_, const qe::Size& size_) : position(position_), size(size_) {}

StaticObject::~StaticObject() = default;

qe::Rect StaticObject::getPlatformCollisionBound() const { return qe::Rect(position, size); }

void StaticObject::onEnterGameViewArea() { inViewArea = true; }

void StaticObject::onExitGameViewArea() { inViewArea = false; }
