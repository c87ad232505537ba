/*
 * Runs a treasure coin from launch to collection. releaseCoins staggers the launches, moveToPlayer
 * plays the pop, and its last step attaches the pull that starts the homing update. Arrival and
 * the level-completed event both end in finishedMove, which the collected flag limits to one
 * count.
 */
#include "actors/TreasureCoinSprite.h"

#include "actors/Player.h"
#include "actors/StaticItemSprite.h"
#include "engine/2d/Director.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"
#include "level/MoveToTargetComp.h"
#include "toolkit/SoundManager.h"

#include <cmath>

namespace {

const char* const kCoinFrame = "images/tile/coin_1.png";
const char* const kCoinSound = "sounds/sound_coin.mp3";
const char* const kHomingKey = "TreasureCoinSprite::update";
constexpr float kShownScale = 1.f;

// Converts design points to level units by division, with 1 standing in for a scale that is zero
// or negative. At scale 2 the rise of 75 becomes 37.5 and the arrival distance of 5 becomes 2.5.
float contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

} // namespace

// Delays run 0, 0.1, 0.2 and so on from the back of the list; with 15 coins the front one waits
// 1.4 seconds.
void TreasureCoinSprite::releaseCoins(std::vector<TreasureCoinSprite*>& coins, const qe::Vec2& from) {
    double delay = 0.0;
    while (!coins.empty()) {
        TreasureCoinSprite* coin = coins.back();
        coin->setPosition(from);
        coin->moveToPlayer(float(delay));
        coins.pop_back();
        delay += RELEASE_INTERVAL;
    }
}

TreasureCoinSprite* TreasureCoinSprite::create(Player* hero_) {
    auto* coin = new TreasureCoinSprite();
    return qe::createWith(coin, coin->initCoin(hero_));
}

TreasureCoinSprite::~TreasureCoinSprite() = default;

bool TreasureCoinSprite::initCoin(Player* hero_) {
    if (!initWithSpriteFrameName(kCoinFrame)) return false;
    hero = hero_;
    if (qe::Action* spin = StaticItemSprite::createCoinSpin(SPIN_FRAME_SECONDS)) runAction(spin);
    auto* listener = qe::EventListenerCustom::create(GameLayer::EVENT_LEVEL_COMPLETED,
                                                     [this](qe::EventCustom* event) { onEventCustomFired(event); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void TreasureCoinSprite::moveToPlayer(float delay) {
    setScale(LAUNCH_SCALE);
    // Show, scale and rise run together, and homing waits for the longest, the 0.5 second rise: a
    // coin with a delay of 0.1 starts homing after 0.6 seconds.
    runAction(qe::Sequence::create(
        qe::DelayTime::create(delay),
        qe::Spawn::create(qe::Show::create(), qe::ScaleTo::create(POP_SCALE_SECONDS, kShownScale),
                          qe::MoveBy::create(POP_RISE_SECONDS, qe::Vec2(0.f, POP_RISE / contentScale())), nullptr),
        qe::CallFunc::create([this] { applyCompToMoveToPlayer(); }), nullptr));
}

void TreasureCoinSprite::applyCompToMoveToPlayer() {
    // The moving flag keeps a second call from attaching another pull.
    if (!hero || moving) return;
    moving = true;
    MoveToTargetComp* pull = MoveToTargetComp::create(hero);
    if (!pull) return;
    addComponent(pull);
    pull->setAcceleration(HOMING_ACCELERATION);
}

bool TreasureCoinSprite::addComponent(qe::Component* component) {
    bool added = qe::Sprite::addComponent(component);
    // The engine's own update would tick the pull after the touch test;
    // ours ticks it first.
    unscheduleUpdate();
    // The key check keeps a further component from adding a second tick per frame.
    if (added && !isScheduled(kHomingKey)) schedule([this](float dt) { update(dt); }, kHomingKey);
    return added;
}

void TreasureCoinSprite::update(float dt) {
    if (!moving) return;
    // The pull moves the coin first, so the touch test sees this frame's position.
    updateComponents(dt);
    // Overlapping boxes are not enough: the two positions must also lie within the arrival
    // distance.
    if (!hero || !getBoundingBox().intersectsRect(hero->getBoundingBox())) return;
    const double dx = double(getPositionX()) - double(hero->getPositionX());
    const double dy = double(getPositionY()) - double(hero->getPositionY());
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= double(ARRIVAL_DISTANCE) / double(contentScale())) finishedMove();
}

void TreasureCoinSprite::finishedMove() {
    if (collected) return;
    collected = true;
    LevelData::getInstance()->addCoins(1);
    SoundManager::getInstance()->playSound(kCoinSound);
    unschedule(kHomingKey);
    unscheduleUpdate();
    // Removal comes last because it may destroy the coin; nothing after it, here or in the
    // callers, touches a member.
    removeFromParent();
}

void TreasureCoinSprite::onEventCustomFired(qe::EventCustom* event) {
    if (!event || event->getEventName() != GameLayer::EVENT_LEVEL_COMPLETED) return;
    // Show runs only after the launch delay, so a coin still hidden and waiting is not counted.
    if (isVisible()) finishedMove();
}
