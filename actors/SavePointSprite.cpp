#include "actors/SavePointSprite.h"

SavePointSprite::~SavePointSprite() = default;
SavePointSprite* SavePointSprite::create(Player*, const qe::Vec2&) { return nullptr; }
bool SavePointSprite::initAt(Player*, const qe::Vec2&) { return false; }
void SavePointSprite::update(float) {}
