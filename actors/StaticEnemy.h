#pragma once
// A stationary hazard of a level: a box drawn by its own sprite that
// publishes its position. Gears and fixed spikes only stand; growing spikes
// push out of their cell, wait, sink back and stay hidden a while; the riser
// climbs out of its wall and back; the spider goes down and up on its thread
// (a SpiderWeb observing it) between the tiles above and below it.
//
// The game layer builds it from a map marker, copies the map's size into
// it, culls it, steps it and removes it once `dead`. The hero reads `reach`,
// `unstompable`, `insetBottom` and the collision box; projectiles read
// `bulletProof`.

#include "actors/StaticObject.h"
#include "engine/2d/Sprite.h"
#include "level/PositionSubject.h"

class SpiderWeb;
class TiledLayer;

// The map marker's tile id of each kind.
enum StaticEnemyType : int {
    STATIC_GEAR = 122,
    STATIC_RISER = 129,
    STATIC_SPIDER = 133,
    STATIC_SPIKE = 146,
    SPIKE_UP = 147,
    SPIKE_DOWN = 148,
    LONG_SPIKE_UP = 149,
    LONG_SPIKE_DOWN = 150,
};

class StaticEnemy : public StaticObject, public PositionSubject, public qe::Sprite {
public:
    // `phase` values.
    static constexpr int PHASE_UP = 3;    // rising, or growing
    static constexpr int PHASE_DOWN = 4;  // sinking, or shrinking

    // The map marker ids that are stationary hazards.
    static bool isStaticEnemy(int gid);
    // A hazard of `type` with its box's bottom-left at (x, y) before the
    // kind's offset. The kind's own insets replace the given ones. Null for
    // an unknown type or when its picture is missing.
    static StaticEnemy* create(int type, float x, float y, float insetLeft, float insetRight, float insetTop,
                               float insetBottom);
    ~StaticEnemy() override;

    // One level step; does nothing until first seen, nor while dead or
    // waiting. The ground layer is where the spider finds its turning tiles.
    void update(float dt, TiledLayer* groundLayer);
    using qe::Sprite::update;
    // The inset box; a growing spike's box only covers its visible `reach`.
    qe::Rect getPlatformCollisionBound() const override;
    bool isGrowingSpike() const;

    // Culling: entering the view activates it for good and shows it.
    void onEnterGameViewArea() override;
    void onExitGameViewArea() override;

    // Stomp (false) or projectile (true): dead, with the matching sound.
    virtual void hurt(const bool& byBullet);
    // Called by the game layer once dead: a projectile's victim or the
    // spider jumps upside down, fades and removes itself.
    void doDeadAnimation();

    // Places the sprite by its anchor on the box and tells the observers.
    void syncPosition();
    void notifyObserver(PositionObserver* observer) const override;

    // Components run only inside the level step, through updateComponents.
    bool addComponent(qe::Component* component) override;
    void updateComponents(const float& dt);

    // Hangs the spider's thread on it: kept (retained) and told every move.
    void attachWeb(SpiderWeb* thread);
    // Takes the web with it.
    void removeFromParentAndCleanup(bool cleanup) override;

    bool bulletProof = false;  // projectiles pass through it
    bool unstompable = true;   // the hero cannot stomp it
    bool dead = false;
    bool killedByBullet = false;
    bool removed = false;  // set by the game layer when it drops it
    int animClock = 0;     // milli-frames, wraps at one second
    int frameMillis = 0;   // length of the last step
    int enemyType = 0;     // StaticEnemyType
    int phase = 0;         // PHASE_UP or PHASE_DOWN for the kinds that move
    int mapRows = 0;
    int mapCols = 0;
    qe::Size tileSize;
    float waitTime = 0.f;  // seconds of pause left
    float insetLeft = 0.f;
    float insetRight = 0.f;
    float insetTop = 0.f;
    float insetBottom = 0.f;
    float baseY = 0.f;        // the riser's lowest y
    float reach = 0.f;        // points; a growing spike's visible length, else the picture's height
    qe::Rect textureRect;     // the whole picture, as initialised
    SpiderWeb* web = nullptr;  // the spider's thread, a sibling node; retained

protected:
    StaticEnemy() = default;
    [[nodiscard]] virtual bool initWithType(int type, float x, float y, float insetLeft, float insetRight, float insetTop,
                              float insetBottom);

private:
    void stepGrowingSpike(float t);
    void stepRiser(float t);
    void stepSpider(float t, TiledLayer* groundLayer);
    bool spiderMeetsTile(TiledLayer* groundLayer) const;
};
