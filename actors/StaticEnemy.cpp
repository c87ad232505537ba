#include "actors/StaticEnemy.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kStaticEnemyIds[] = {122, 129, 133, 146, 147, 148, 149, 150};

} // namespace

StaticEnemy::StaticEnemy(int type, float x, float y, float insetLeft_, float insetRight_, float insetTop_,
                         float insetBottom_)
    : StaticObject(qe::Vec2(x, y), qe::Size()),
      enemyType(type),
      insetLeft(insetLeft_),
      insetRight(insetRight_),
      insetTop(insetTop_),
      insetBottom(insetBottom_) {}

StaticEnemy::~StaticEnemy() = default;

bool StaticEnemy::isStaticEnemy(int gid) {
    return std::find(std::begin(kStaticEnemyIds), std::end(kStaticEnemyIds), gid) != std::end(kStaticEnemyIds);
}

StaticEnemy* StaticEnemy::create(int, float, float, float, float, float, float) { return nullptr; }

void StaticEnemy::update(float, TiledLayer*) {}

qe::Rect StaticEnemy::getPlatformCollisionBound() const {
    return qe::Rect(position.x + insetLeft, position.y + insetBottom, size.width - insetLeft - insetRight,
                    size.height - insetTop - insetBottom);
}

void StaticEnemy::hurt(const bool& byBullet) {
    dead = true;
    killedByBullet = byBullet;
}

void StaticEnemy::doDeadAnimation() {}

void StaticEnemy::syncPosition() {
    qe::Sprite::setPosition(qe::Vec2(position.x + size.width * 0.5f, position.y + size.height * 0.5f));
    notifyObserver(nullptr);
}

void StaticEnemy::notifyObserver(PositionObserver* observer) const { notifyPosition(observer, this, getPosition()); }
