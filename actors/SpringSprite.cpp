/*
 * Catches a falling hero, lets him drive the compression and flags when he may be launched.
 * update() links the spring to the hero and clears count and released; the hero then calls
 * stepFrame once per step until released is set. The top of the box depends on frameIndex, so
 * getTop() follows the picture shown.
 */
#include "actors/SpringSprite.h"

#include "actors/Player.h"
#include "engine/2d/Director.h"

#include <algorithm>
#include <array>

namespace {

// The pictures of the compression steps, and how far (design points) each
// lowers the top of the box below the sprite's top.
const std::array<const char*, 4> kFrames = {"images/enemies/spring_3.png", "images/enemies/spring_2.png",
                                            "images/enemies/spring_1.png", "images/enemies/spring_3.png"};
constexpr std::array<float, 4> kTopDrop = {6.f, 19.f, 30.f, 19.f};
constexpr float kSink = 1.f;  // design points below the marker cell

float contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

} // namespace

SpringSprite::~SpringSprite() = default;

SpringSprite* SpringSprite::create(const qe::Vec2& position) {
    auto* spring = new SpringSprite();
    if (!spring->initAt(position)) {
        delete spring;
        return nullptr;
    }
    spring->autorelease();
    return spring;
}

bool SpringSprite::initAt(const qe::Vec2& position) {
    if (!initWithSpriteFrameName(kFrames[0])) return false;
    setAnchorPoint(qe::Vec2::ANCHOR_MIDDLE_BOTTOM);
    float halfWidth = qe::Sprite::getBoundingBox().size.width * 0.5f;
    setPosition(float(double(position.x) + double(halfWidth)), position.y - kSink / contentScale());
    return true;
}

qe::Rect SpringSprite::getBoundingBox() const {
    qe::Rect box = qe::Sprite::getBoundingBox();
    box.size.height -= kTopDrop[size_t(std::clamp(frameIndex, 0, 3))] / contentScale();
    return box;
}

void SpringSprite::update(float, Player* hero) {
    // Only a living hero who moves down and has no spring yet is caught; his spring pointer also
    // keeps a second spring from taking him.
    if (!hero || hero->dead || hero->spring || hero->velocity.y >= 0.f) return;
    qe::Rect box = getBoundingBox();
    qe::Rect heroBox = hero->getPlatformCollisionBound();
    if (!box.intersectsRect(heroBox) || heroBox.getMinY() > box.getMaxY()) return;
    hero->spring = this;
    hero->position.y = box.getMaxY();
    count = 0;
    released = false;
}

void SpringSprite::stepFrame() {
    ++count;
    // Counts 2 and 3 give index 1, 4 and 5 give 2, and from 6 on it stays at 3.
    frameIndex = std::min(count / 2, 3);
    setSpriteFrame(kFrames[size_t(frameIndex)]);
    // The ninth call sets released, and count is held at 8.
    if (count > RELEASE_COUNT) {
        released = true;
        count = RELEASE_COUNT;
    }
}
