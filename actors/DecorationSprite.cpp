/*
 * Creates an autoreleased sprite from a cached frame and remembers the frame's name; when
 * initialisation fails the object is deleted and null returned.
 */
#include "actors/DecorationSprite.h"

DecorationSprite::~DecorationSprite() = default;

DecorationSprite* DecorationSprite::create(const std::string& frameName) {
    auto* decoration = new DecorationSprite();
    decoration->frameName = frameName;
    if (!decoration->initWithSpriteFrameName(frameName)) {
        delete decoration;
        return nullptr;
    }
    decoration->autorelease();
    return decoration;
}

void DecorationSprite::onEnter() { qe::Sprite::onEnter(); }
