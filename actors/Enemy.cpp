#include "actors/Enemy.h"

Enemy::Enemy(int type, float x, float y, float w, float h, float insetLeft_, float insetRight_, float insetTop_,
             float insetBottom_, const qe::Size& tileSize_, int rows, int cols)
    : GameObject(x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_, tileSize_, rows, cols),
      enemyType(type) {}

Enemy::~Enemy() = default;

Enemy* Enemy::create(int, float, float, const qe::Size&, int, int) { return nullptr; }

void Enemy::update(float, TiledLayer*, std::vector<TiledLayer*>, const qe::Vec2&, Player*) {}

void Enemy::hurt(const bool& byBullet) {
    dead = true;
    killedByBullet = byBullet;
}

void Enemy::doDeadAnimation() {}

void Enemy::syncPosition() {
    qe::Sprite::setPosition(qe::Vec2(position.x + size.width * 0.5f, position.y + size.height * 0.5f));
}

void Enemy::notifyObserver(PositionObserver* observer) const { notifyPosition(observer, this, getPosition()); }

void Enemy::notifyObserver(EnemyRemoveObserver* observer) const { notifyRemoval(observer, this, removed); }
