/*
 * Places a check point on its marker cell and tests on each update whether the hero's collision
 * box overlaps a fixed trigger box. The first overlap sets reached, hands this sprite to the hero
 * as lastSavePoint, captures the level data, plays the sound and starts a looping wave. From then
 * on reached ends update at its first line.
 */
#include "actors/SavePointSprite.h"

#include "actors/Player.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionInterval.h"
#include "level/LevelData.h"
#include "toolkit/AnimateCreator.h"
#include "toolkit/SoundManager.h"

namespace {

const char* const kFirstFrame = "images/enemies/save_1.png";
const char* const kWaveFrames = "images/enemies/save_%d.png";
constexpr float kWaveFrameSeconds = 0.1f;
const char* const kReachedSound = "sounds/sound_checkpoints.mp3";

} // namespace

SavePointSprite::~SavePointSprite() = default;

SavePointSprite* SavePointSprite::create(Player* hero, const qe::Vec2& position) {
    auto* point = new SavePointSprite();
    if (!point->initAt(hero, position)) {
        delete point;
        return nullptr;
    }
    point->autorelease();
    return point;
}

bool SavePointSprite::initAt(Player* hero_, const qe::Vec2& position) {
    if (!initWithSpriteFrameName(kFirstFrame)) return false;
    hero = hero_;
    setAnchorPoint(qe::Vec2::ANCHOR_MIDDLE_BOTTOM);
    float halfWidth = getBoundingBox().size.width * 0.5f;
    setPosition(float(double(position.x) + double(halfWidth)), position.y);
    // Taken once, after the sprite is placed, so the later wave frames do not change the area that
    // is tested.
    triggerBox = getBoundingBox();
    scheduleUpdate();
    return true;
}

void SavePointSprite::update(float) {
    if (reached || !hero || !hero->getPlatformCollisionBound().intersectsRect(triggerBox)) return;
    reached = true;
    hero->lastSavePoint = this;
    LevelData::getInstance()->captureCurrentData();
    SoundManager::getInstance()->playSound(kReachedSound);
    if (qe::Animate* wave = AnimateCreator::createAnimate(kWaveFrames, 1, 2, kWaveFrameSeconds))
        runAction(qe::RepeatForever::create(wave));
}
