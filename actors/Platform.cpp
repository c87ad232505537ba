#include "actors/Platform.h"

Platform::Platform(int type, float x, float y) : MovingObject(qe::Vec2(x, y), qe::Size()), platformType(type) {
    prevPosition = position;
}

Platform::~Platform() = default;

Platform* Platform::create(const int&, const int&, const int&) { return nullptr; }

void Platform::update(float) {}

void Platform::setPoints(const std::vector<qe::Vec2>& points) { pathPoints = points; }

qe::Rect Platform::getPlatformCollisionBound() const { return getBoundingBox(); }

void Platform::notifyObserver(PositionObserver* observer) const { notifyPosition(observer, this, getPosition()); }
