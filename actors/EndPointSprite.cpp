/*
 * Completes the level by polling: initAt stores a fixed trigger box and schedules update, which
 * tests the hero's box against it until they meet, then sets the layer's flag and stops its own
 * ticking. createFlagSprite separately builds the waving flag for the caller to add.
 */
#include "actors/EndPointSprite.h"

#include "actors/Player.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionInterval.h"
#include "level/GameLayer.h"
#include "toolkit/AnimateCreator.h"

namespace {

const char* const kGoalFrame = "images/enemies/flag.png";
const char* const kFlagFrame = "images/enemies/flag_2.png";
const char* const kFlagFrames = "images/enemies/flag_%d.png";
constexpr float kFlagFrameSeconds = 0.1f;

} // namespace

EndPointSprite::~EndPointSprite() = default;

EndPointSprite* EndPointSprite::create(Player* hero, GameLayer* layer, const qe::Vec2& position) {
    auto* goal = new EndPointSprite();
    if (!goal->initAt(hero, layer, position)) {
        delete goal;
        return nullptr;
    }
    goal->autorelease();
    return goal;
}

bool EndPointSprite::initAt(Player* hero_, GameLayer* layer, const qe::Vec2& position) {
    if (!initWithSpriteFrameName(kGoalFrame)) return false;
    hero = hero_;
    gameLayer = layer;
    setAnchorPoint(qe::Vec2::ANCHOR_BOTTOM_LEFT);
    setPosition(position);
    // Taken after the anchor and position are set, since the box depends on them; moving the goal
    // later does not move this copy.
    goalBox = getBoundingBox();
    scheduleUpdate();
    return true;
}

qe::Sprite* EndPointSprite::createFlagSprite() {
    qe::Sprite* flag = qe::Sprite::createWithSpriteFrameName(kFlagFrame);
    if (!flag) return nullptr;
    if (qe::Animate* wave = AnimateCreator::createAnimate(kFlagFrames, 2, 3, kFlagFrameSeconds))
        flag->runAction(qe::RepeatForever::create(wave));
    flag->setAnchorPoint(getAnchorPoint());
    flag->setPosition(getPosition());
    return flag;
}

void EndPointSprite::update(float) {
    // Without a hero the goal keeps waiting and no contact is reported.
    if (!hero || !hero->getPlatformCollisionBound().intersectsRect(goalBox)) return;
    if (gameLayer) gameLayer->levelCompleted = true;
    unscheduleUpdate();
}

