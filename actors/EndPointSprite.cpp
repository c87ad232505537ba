#include "actors/EndPointSprite.h"

EndPointSprite::~EndPointSprite() = default;
EndPointSprite* EndPointSprite::create(Player*, GameLayer*, const qe::Vec2&) { return nullptr; }
bool EndPointSprite::initAt(Player*, GameLayer*, const qe::Vec2&) { return false; }
qe::Sprite* EndPointSprite::createFlagSprite() { return nullptr; }
void EndPointSprite::update(float) {}
void EndPointSprite::setLevelCompletion(LevelCompletion) {}
