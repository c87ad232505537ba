#include "actors/StaticItemSprite.h"

StaticItemSprite::~StaticItemSprite() = default;

StaticItemSprite* StaticItemSprite::create(const int&, const int&, const int&, const qe::Vec2&) { return nullptr; }

void StaticItemSprite::onEnterGameViewArea() { StaticObject::onEnterGameViewArea(); }

void StaticItemSprite::onExitGameViewArea() { StaticObject::onExitGameViewArea(); }

void StaticItemSprite::moveToPlayerByMagnet(Player*) {}

void StaticItemSprite::scheduleMoveToPlayer(float) {}

void StaticItemSprite::changeToMovingItemSprite() {}
