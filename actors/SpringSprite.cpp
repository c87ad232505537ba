#include "actors/SpringSprite.h"

SpringSprite::~SpringSprite() = default;
SpringSprite* SpringSprite::create(const qe::Vec2&) { return nullptr; }
bool SpringSprite::initAt(const qe::Vec2&) { return false; }
void SpringSprite::update(float, Player*) {}
void SpringSprite::stepFrame() {}
qe::Rect SpringSprite::getBoundingBox() const { return qe::Sprite::getBoundingBox(); }
