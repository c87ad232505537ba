#pragma once
// A moving enemy of a level: a GameObject drawn by its own sprite whose
// removal is announced to remove observers. Eight kinds share the class:
// walkers that fall and turn at walls (some also at ledges), a walker that
// turns into a shell when stomped, vertical and horizontal patrollers that
// ignore gravity and bounce between tiles, a flyer that spots the hero,
// shows an alert, chases him and flies home, a swooper that dives over him
// along a curve, and a hopper.
//
// The game layer builds one per enemy marker with `create`, culls it into
// view (onEnter/onExitGameViewArea), steps it with `update` and, once it is
// `dead`, marks it `removed` and calls `doDeadAnimation`. Speeds are points
// per frame and are not scaled; insets are design points divided by the
// content scale factor.

#include "actors/GameObject.h"
#include "engine/2d/Sprite.h"
#include "level/EnemyRemoveSubject.h"

#include <vector>

class Player;
class TiledLayer;

// The map object's tile id of each kind.
enum EnemyType : int {
    ENEMY_WALKER = 124,
    ENEMY_VERTICAL_PATROL = 125,
    ENEMY_HORIZONTAL_PATROL = 126,
    ENEMY_SHELL = 127,
    ENEMY_SPIKY = 128,
    ENEMY_CHASER = 130,
    ENEMY_SWOOPER = 131,
    ENEMY_HOPPER = 132,
};

class Enemy : public GameObject, public EnemyRemoveSubject, public qe::Sprite {
public:
    static constexpr float HARMLESS_AFTER_SPAWN = 0.2f;  // seconds
    static constexpr float SHELL_SECONDS = 2.f;
    static constexpr float SHELL_SPEED = 0.5f;            // points per frame, once walking again
    static constexpr float ALERT_SECONDS = 4.f / 3.f;
    static constexpr float CHASE_SECONDS = 6.f;
    static constexpr float REST_SECONDS = 2.f;             // at the spawn point after a chase
    static constexpr float CHASE_ACCEL = 0.1f;             // points per frame, per step
    static constexpr float MAX_CHASE_SPEED = 3.f;          // points per frame
    static constexpr float CHASE_RANGE_SHARE = 2.2f;       // range = window width / this
    static constexpr float MAX_WALL_CORRECTION = 4.f;      // points per step, not scaled
    static constexpr int SWOOP_ACTION_TAG = 789;
    static constexpr float SWOOP_MOVE_SECONDS = 3.f;       // each of the two curves
    static constexpr int PATROL_UP = 2;                    // `facing` of a vertical patroller
    static constexpr int PATROL_DOWN = 3;

    // --- Building ------------------------------------------------------------------
    // The form the game layer uses. Null for a type without a first frame
    // (any id but the eight kinds) or when that frame is not in the cache.
    static Enemy* create(int type, float x, float y, const qe::Size& tileSize, int rows, int cols);
    // With a starting velocity, for kinds whose table speed is 0.
    static Enemy* create(int type, float x, float y, const qe::Vec2& velocity, const qe::Size& tileSize, int rows,
                         int cols);
    // With geometry and velocity; the kind's size and insets replace the geometry.
    static Enemy* create(int type, float x, float y, float w, float h, float insetLeft, float insetRight,
                         float insetTop, float insetBottom, const qe::Vec2& velocity, const qe::Size& tileSize,
                         int rows, int cols);
    ~Enemy() override;

    // The kind's walk animation, forever (none for the swooper). Runs when
    // the sprite enters the scene and when a shell walks again.
    void runFirstAction();

    // --- The step ------------------------------------------------------------------
    // One fixed step; does nothing while dead, resting or never seen.
    void update(float dt, TiledLayer* groundLayer, std::vector<TiledLayer*> maskLayers, const qe::Vec2& gravity,
                Player* hero);
    using qe::Sprite::update;
    // Walls push back (and turn a walker facing into them); floors land;
    // walkers that turn at ledges turn before stepping off. The bool is unused.
    void resolveTileCollisions(bool unused, TiledLayer* layer);
    // Behind a mask layer's scenery the enemy is shown exactly while the
    // mask is hidden, and counts as always in view.
    void resolveMaskTileCollisions(TiledLayer* layer);
    // Reverses velocity.x and faces (and flips the sprite) accordingly.
    void reversedMoveX();

    // --- Damage --------------------------------------------------------------------
    // Stomp (false) or projectile (true): a walking shell walker becomes a
    // shell, anything else dies.
    void hurt(const bool& byBullet) override;
    // Called by the game layer when it removes the dead enemy; the sprite
    // leaves its parent at the end.
    void doDeadAnimation();

    // --- View and picture ----------------------------------------------------------
    void onEnterGameViewArea() override;
    void onExitGameViewArea() override;
    // Sprite at the centre of the physics box.
    void syncPosition() override;
    // Moves the sprite and, while running, tells every position observer.
    void setPosition(const qe::Vec2& position) override;
    void setPosition(float x, float y);
    // Adds to the sprite and stops its own tick: components run in the step.
    bool addComponent(qe::Component* component) override;
    void updateComponents(const float& dt) override;
    using GameObject::registerObserver;
    using GameObject::removeObserver;
    using EnemyRemoveSubject::registerObserver;
    using EnemyRemoveSubject::removeObserver;
    void notifyObserver(PositionObserver* observer) const override;
    void notifyObserver(EnemyRemoveObserver* observer) const override;
    void onEnter() override;
    // Tells every remove observer before the engine's own handling.
    void onExit() override;

    // The chaser's alert mark; null until first shown.
    qe::Sprite* getAlertSprite() const { return alertSprite; }

    bool killedByBullet = false;
    bool touchesSlope = false;
    bool turnsAtLedge = true;
    int enemyType = ENEMY_WALKER;
    bool chasing = false;
    bool returning = false;
    float chaseSpeed = 0.f;   // points per frame
    float restTime = 0.f;     // seconds; nothing but this countdown while non-zero
    float alertTime = 0.f;    // seconds
    float chaseTime = 0.f;    // seconds
    float shellTime = 0.f;    // seconds
    float harmlessTime = HARMLESS_AFTER_SPAWN;  // seconds; the hero ignores it while non-zero
    int hopCountdown = 0;     // steps
    qe::Vec2 spawnPoint;

protected:
    Enemy(int type, float x, float y, float w, float h, float insetLeft, float insetRight, float insetTop,
          float insetBottom, const qe::Size& tileSize, int rows, int cols, const qe::Vec2& velocity = qe::Vec2());
    static Enemy* build(Enemy* enemy);
    // Applies the kind's table and takes the sprite's first frame; false
    // when the kind has none or the frame is missing.
    [[nodiscard]] virtual bool initEnemy();

    void faceFromVelocity();
    void applyCommonMotion(float dt, float t, const qe::Vec2& gravity);
    void collideWithLevel(TiledLayer* groundLayer, const std::vector<TiledLayer*>& maskLayers);
    void updatePatroller(float t, TiledLayer* groundLayer);
    bool patrollerMeetsEdge() const;
    bool patrollerMeetsTile(TiledLayer* groundLayer) const;
    void updateHopper();
    void updateChaser(float dt, float t, Player* hero);
    void returnToSpawn();
    void chase(float dt, float t, Player* hero);
    void watch(float dt, Player* hero);
    void showAlert();
    void hideAlert();
    void updateSwooper(Player* hero);
    void startSwoop(Player* hero);
    void updateShell(float dt);
    void turnAtLedge(const Collision& floor, TiledLayer* layer);

    qe::Sprite* alertSprite = nullptr;  // child of this sprite
};
