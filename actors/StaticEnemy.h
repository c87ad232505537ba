#pragma once
// A stationary hazard (gear, riser, spider, spikes): a box drawn by its own
// sprite that publishes its position.
//
// What the hero and the game layer use of it is declared here; the kinds'
// behaviour arrives with the hazards themselves. Until then `create` builds
// nothing and `update` does nothing.

#include "actors/StaticObject.h"
#include "engine/2d/Sprite.h"
#include "level/PositionSubject.h"

class TiledLayer;

class StaticEnemy : public StaticObject, public PositionSubject, public qe::Sprite {
public:
    // The map object ids that are stationary hazards.
    static bool isStaticEnemy(int gid);
    // Null while no kind can be built, or for an unknown type.
    static StaticEnemy* create(int type, float x, float y, float insetLeft, float insetRight, float insetTop,
                               float insetBottom);
    ~StaticEnemy() override;

    void update(float dt, TiledLayer* groundLayer);
    using qe::Sprite::update;
    // The inset box.
    qe::Rect getPlatformCollisionBound() const override;
    // Stomp (false) or projectile (true): dead.
    virtual void hurt(const bool& byBullet);
    void doDeadAnimation();
    void syncPosition();
    void notifyObserver(PositionObserver* observer) const override;

    bool bulletProof = false;
    bool unstompable = true;  // the hero cannot stomp it
    bool dead = false;
    bool killedByBullet = false;
    bool removed = false;
    int enemyType = 0;
    int mapRows = 0;
    int mapCols = 0;
    qe::Size tileSize;
    float insetLeft = 0.f;
    float insetRight = 0.f;
    float insetTop = 0.f;
    float insetBottom = 0.f;
    float reach = 0.f;  // points; a growing spike's visible length

protected:
    StaticEnemy(int type, float x, float y, float insetLeft, float insetRight, float insetTop, float insetBottom);
};
