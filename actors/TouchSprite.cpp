/*
 * Swaps a button's picture and tint between normal and pressed. The isTouched flag makes repeated
 * calls in the same state do nothing.
 */
#include "actors/TouchSprite.h"

#include "engine/2d/SpriteFrameCache.h"

TouchSprite::~TouchSprite() = default;

TouchSprite* TouchSprite::create(const std::string& normal, const std::string& touchedName) {
    auto* sprite = new TouchSprite();
    // The names must be set before init, which takes no arguments and looks both up.
    sprite->normalFrame = normal;
    sprite->touchedFrame = touchedName;
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool TouchSprite::init() {
    qe::SpriteFrameCache* cache = qe::SpriteFrameCache::getInstance();
    qe::SpriteFrame* normal = cache->requireSpriteFrame(normalFrame);
    // The pressed frame is looked up only so that a missing one fails here, not at the first
    // touch.
    if (!normal || !cache->requireSpriteFrame(touchedFrame) || !qe::Sprite::init()) return false;
    setSpriteFrame(normal);
    return true;
}

void TouchSprite::touched() {
    if (isTouched) return;
    isTouched = true;
    setSpriteFrame(touchedFrame);
    setColor(touchedColor);
}

void TouchSprite::untouched() {
    if (!isTouched) return;
    isTouched = false;
    setSpriteFrame(normalFrame);
    setColor(qe::Color3B::WHITE);
}
