/*
 * Copies and exchanges contact records field by field; the free swap in the header relies on the
 * member swap. A field added to the class has to be added to both methods, or it stays behind when
 * records change places.
 */
#include "actors/Collision.h"

#include <utility>

Collision::~Collision() = default;

void Collision::copy(const Collision& other) {
    offset = other.offset;
    area = other.area;
    pushLeft = other.pushLeft;
    pushRight = other.pushRight;
    pushDown = other.pushDown;
    pushUp = other.pushUp;
    slopeUp = other.slopeUp;
    slopeDown = other.slopeDown;
    tileCenter = other.tileCenter;
    tileFlags = other.tileFlags;
    onSlopeSpan = other.onSlopeSpan;
}

// Exchanging a record with itself leaves it unchanged.
void Collision::swap(Collision& other) {
    std::swap(offset, other.offset);
    std::swap(area, other.area);
    std::swap(pushLeft, other.pushLeft);
    std::swap(pushRight, other.pushRight);
    std::swap(pushDown, other.pushDown);
    std::swap(pushUp, other.pushUp);
    std::swap(slopeUp, other.slopeUp);
    std::swap(slopeDown, other.slopeDown);
    std::swap(tileCenter, other.tileCenter);
    std::swap(tileFlags, other.tileFlags);
    std::swap(onSlopeSpan, other.onSlopeSpan);
}
