#pragma once
// A platform the hero can ride: a moving box drawn by its own sprite
// (anchored bottom-left, so the box is the sprite's box).
//
// What the hero and the game layer use of it is declared here; the kinds'
// behaviour (breaking, sinking, hiding, following a path) arrives with the
// platforms themselves. Until then `create` builds nothing and `update`
// does nothing.

#include "actors/MovingObject.h"
#include "engine/2d/Sprite.h"
#include "level/PositionSubject.h"

#include <vector>

class Platform : public MovingObject, public PositionSubject, public qe::Sprite {
public:
    // Null while no kind can be built, or for an unknown type.
    static Platform* create(const int& type, const int& x, const int& y);
    ~Platform() override;

    void update(float dt) override;
    void setPoints(const std::vector<qe::Vec2>& points);
    // The sprite's box.
    qe::Rect getPlatformCollisionBound() const override;
    void setHeroStanding(const bool& standing) { heroStanding = standing; }
    float getTop() const { return position.y + size.height; }
    void notifyObserver(PositionObserver* observer) const override;

    bool removed = false;
    bool solid = true;  // the hero can land on it
    bool heroStanding = false;
    int platformType = 0;
    std::vector<qe::Vec2> pathPoints;

protected:
    Platform(int type, float x, float y);
};
