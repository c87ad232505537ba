/*
 * Builds a boost's icon with a radial ring over it and runs the ring as a countdown. initWithKind
 * picks the two pictures by kind and leaves the ring hidden; show then pops it up and drains it
 * from 100 to 0 percent. icon and ring are set together or not at all, so a null ring marks the
 * empty node and show does nothing on it.
 */
#include "ui/BoostItemUINode.h"

#include "engine/2d/Sprite.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/ui/ProgressTimer.h"

namespace {

constexpr float kFullPercent = 100.f;

struct KindFrames {
    const char* icon;
    const char* ring;
};

// Indexed by Kind, so the rows must keep the enum's order: MAGNET = 1 reads the second row.
const KindFrames kFrames[] = {
    {"images/boosts/shield.png", "images/boosts/shield_progress.png"},
    {"images/boosts/magnet.png", "images/boosts/magnet_progress.png"},
    {"images/boosts/speed.png", "images/boosts/speed_progress.png"},
    {"images/boosts/jump.png", "images/boosts/jump_progress.png"},
};

} // namespace

BoostItemUINode* BoostItemUINode::create(int kind) {
    auto* node = new BoostItemUINode();
    return qe::createWith(node, node->initWithKind(kind));
}

bool BoostItemUINode::initWithKind(int boostKind) {
    if (!Node::init()) return false;
    kind = boostKind;
    setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    if (kind < SHIELD || kind > JUMP) return true;
    const KindFrames& frames = kFrames[kind];
    qe::Sprite* iconSprite = qe::Sprite::createWithSpriteFrameName(frames.icon);
    qe::Sprite* ringSprite = qe::Sprite::createWithSpriteFrameName(frames.ring);
    if (!iconSprite || !ringSprite) return true;
    ring = qe::ProgressTimer::create(ringSprite);
    if (!ring) return true;
    icon = iconSprite;
    ring->setType(qe::ProgressTimer::Type::RADIAL);
    ring->setReverseDirection(true);
    ring->setPercentage(kFullPercent);
    ring->setVisible(false);
    const qe::Size size = ringSprite->getContentSize();
    setContentSize(size);
    icon->setPosition(size.width * 0.5f, size.height * 0.5f);
    ring->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(icon, 0);
    addChild(ring, 1);
    return true;
}

void BoostItemUINode::show(const float& seconds) {
    if (!ring || seconds <= 0.f) return;
    // A countdown still running from an earlier call would go on lowering the percentage and hide
    // the ring before the new time is up.
    ring->stopActionByTag(kCountdownActionTag);
    ring->setScale(kPopStartScale);
    ring->setPercentage(kFullPercent);
    ring->runAction(qe::ScaleTo::create(kPopSeconds, 1.f));
    // Show comes first because the ring is hidden between countdowns.
    qe::Action* countdown = qe::Sequence::create(qe::Show::create(), qe::ProgressTo::create(seconds, 0.f),
                                                 qe::Hide::create(), nullptr);
    countdown->setTag(kCountdownActionTag);
    ring->runAction(countdown);
}
