#pragma once
// The plain box every level object is: an axis-aligned rectangle in level
// coordinates (points, origin at the map's bottom-left, y up) with the
// flags the game layer's view culling keeps.

#include "engine/math/Rect.h"

class StaticObject {
public:
    StaticObject() = default;
    StaticObject(const qe::Vec2& position, const qe::Size& size);
    virtual ~StaticObject();

    // The box other objects collide with; by default the object's own box.
    virtual qe::Rect getPlatformCollisionBound() const;
    // Called by the game layer's culling each step.
    virtual void onEnterGameViewArea();
    virtual void onExitGameViewArea();

    bool activated = false;     // set the first time it enters the view; never cleared
    bool inViewArea = false;
    bool alwaysActive = false;  // counted as in view whatever its position
    qe::Vec2 position;          // bottom-left corner
    qe::Size size;
};
