#pragma once
// A walking enemy of a level: a GameObject drawn by its own sprite whose
// removal is announced to remove observers.
//
// What the hero and the game layer use of it is declared here; the kinds'
// behaviour (walking, patrolling, chasing, shells) arrives with the enemies
// themselves. Until then `create` builds nothing and `update` does nothing.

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

    // Null while no kind can be built, or for an unknown type.
    static Enemy* create(int type, float x, float y, const qe::Size& tileSize, int rows, int cols);
    ~Enemy() override;

    void update(float dt, TiledLayer* groundLayer, std::vector<TiledLayer*> maskLayers, const qe::Vec2& gravity,
                Player* hero);
    using qe::Sprite::update;
    // Stomp (false) or projectile (true).
    void hurt(const bool& byBullet) override;
    void doDeadAnimation();

    void syncPosition() override;
    using GameObject::registerObserver;
    using GameObject::removeObserver;
    using EnemyRemoveSubject::registerObserver;
    using EnemyRemoveSubject::removeObserver;
    void notifyObserver(PositionObserver* observer) const override;
    void notifyObserver(EnemyRemoveObserver* observer) const override;

    bool killedByBullet = false;
    int enemyType = ENEMY_WALKER;
    float harmlessTime = HARMLESS_AFTER_SPAWN;  // seconds; the hero ignores it while non-zero

protected:
    Enemy(int type, float x, float y, float w, float h, float insetLeft, float insetRight, float insetTop,
          float insetBottom, const qe::Size& tileSize, int rows, int cols);
};
