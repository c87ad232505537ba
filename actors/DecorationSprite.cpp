#include "actors/DecorationSprite.h"

DecorationSprite::~DecorationSprite() = default;
DecorationSprite* DecorationSprite::create(const std::string&) { return nullptr; }
void DecorationSprite::onEnter() { qe::Sprite::onEnter(); }
