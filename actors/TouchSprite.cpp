#include "actors/TouchSprite.h"

TouchSprite::~TouchSprite() = default;
TouchSprite* TouchSprite::create(const std::string&, const std::string&) { return nullptr; }
bool TouchSprite::init() { return false; }
void TouchSprite::touched() {}
void TouchSprite::untouched() {}
