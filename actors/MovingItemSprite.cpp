#include "actors/MovingItemSprite.h"

MovingItemSprite::MovingItemSprite(int type, float x, float y, float w, float h, const qe::Size& tileSize_, int rows,
                                   int cols)
    : GameObject(x, y, w, h, 0.f, 0.f, 0.f, 0.f, tileSize_, rows, cols), itemType(type) {
    moveState = MOVE_FALL;
}

MovingItemSprite::~MovingItemSprite() = default;

void MovingItemSprite::update(float, TiledLayer*, std::vector<TiledLayer*>, const qe::Vec2&) {}

void MovingItemSprite::syncPosition() {
    qe::Sprite::setPosition(qe::Vec2(float(double(position.x) + double(size.width) * 0.5),
                                     float(double(position.y) + double(size.height) * 0.5)));
}

void MovingItemSprite::notifyObserver(PositionObserver*) const {}
