#pragma once
// A ledge the hero can stand on, jump through from below and be carried by.
// Its box is its sprite's box (anchored bottom-left, so the box origin is the
// sprite position). Five kinds come from the map's markers:
//   136 breaks once the hero has stood on it for breakDelay seconds in all,
//   137 sinks under the hero and rises back to its start when he leaves,
//   138 shakes, fades and lets the hero drop for a second, then returns,
//   139 does nothing by itself (follows its polyline when given one),
//   140 sinks under the hero and stays where it is when he leaves.
// The game layer steps it once per frame before the hero; the hero tells it
// each frame whether he stands on it.

#include "actors/MovingObject.h"
#include "engine/2d/Sprite.h"
#include "level/PositionSubject.h"

#include <vector>

class Platform : public MovingObject, public PositionSubject, public qe::Sprite {
public:
    static constexpr int BREAKING = 136;
    static constexpr int SINKING = 137;
    static constexpr int HIDING = 138;
    static constexpr int NORMAL = 139;
    static constexpr int FALLING = 140;

    // A platform of marker id `type` with its bottom-left at (x, y), points.
    // Null for an unknown type or when the kind's sprite frame is missing.
    static Platform* create(const int& type, const int& x, const int& y);
    ~Platform() override;

    // --- Path ----------------------------------------------------------------------
    // The closed polyline to follow for ever (level coordinates); heads first
    // for the end of the segment the platform stands on.
    void setPoints(const std::vector<qe::Vec2>& points);
    // The index of the point ending the first segment (i, i + 1 mod n) whose
    // rectangle holds the position; 0 if none.
    int getIndex() const;
    // c between a and b, ends included, either order.
    static bool inRange(float a, float b, float c);
    // p inside the rectangle spanned by a and b.
    static bool inRange(const qe::Vec2& a, const qe::Vec2& b, const qe::Vec2& p);

    // --- What the game layer and the hero use --------------------------------------
    // Culling: nothing moves until the platform has once been in the area.
    void onEnterGameViewArea() override;
    void onExitGameViewArea() override;
    // One step: the kind's behaviour, then the path, then the move.
    void update(float dt) override;
    // The sprite's box.
    qe::Rect getPlatformCollisionBound() const override;
    void setHeroStanding(const bool& standing) { heroStanding = standing; }
    float getTop() const { return position.y + size.height; }

    // --- Kind 136 and 138 sequences (started by update) ----------------------------
    // Marks the platform removed and lets its two halves fall off.
    void broken();
    // Shakes a copy of the ledge, fades it and drops the hero through for a second.
    void doHideAction();

    // --- Picture -------------------------------------------------------------------
    // Moves the sprite; tells every position observer when it actually moved.
    void setPosition(const qe::Vec2& position) override;
    void setPosition(float x, float y);
    void syncPosition() { setPosition(position); }
    void notifyObserver(PositionObserver* observer) const override;
    // Adds to the sprite and stops its own per-frame update: components run
    // only through updateComponents inside the step.
    bool addComponent(qe::Component* component) override;
    void updateComponents(const float& dt);

    float riseSpeed;   // points per frame, not scaled (kind 137 returning)
    float sinkSpeed;   // points per frame, not scaled (kinds 137, 140)
    float pathSpeed;   // points per frame, not scaled
    float breakDelay;  // seconds of standing before kind 136 breaks
    bool removed = false;  // broken; the game layer drops it
    bool solid = true;     // the hero can land on it
    bool heroStanding = false;
    bool hiding = false;   // kind 138's sequence is running
    int platformType = 0;
    int pathIndex = 0;     // the point being headed for
    float standTime = 0.f; // seconds, summed over all visits, never reset
    float maxSink;         // points below the start (kinds 137, 140)
    qe::Vec2 startPosition;
    qe::Vec2 pathTarget;
    std::vector<qe::Vec2> pathPoints;  // empty for marker platforms

protected:
    Platform(int type, float x, float y);
    // Takes the kind's frame, anchors it bottom-left and takes its size as the box.
    [[nodiscard]] virtual bool initWithKind();

    void stepKind(float dt, float t);
    // Vertical velocity of a sinking ledge under the hero.
    void sink(float t);
    void rise(float t);
    void followPath(float t);
};
