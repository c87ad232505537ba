/*
 * Each frame the sign compares the hero's collision box with its own trigger box and, on contact,
 * opens a pop-up built by a function that all signs share. `shown` blocks further openings until
 * the pop-up's exit callback clears it, restarts the cooldown and sends the resume event.
 */
#include "actors/TutorialPointSprite.h"

#include "actors/Player.h"
#include "app/GameConstants.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/Value.h"
#include "engine/event/EventDispatcher.h"
#include "level/PauseStatusEvent.h"

namespace {

const char* const kSignFrame = "images/enemies/info.png";

// Built on first use, so setting a maker does not depend on the order in which statics are
// initialised.
TutorialPointSprite::PopUpMaker& popUpMaker() {
    static TutorialPointSprite::PopUpMaker maker;
    return maker;
}

} // namespace

TutorialPointSprite::~TutorialPointSprite() = default;

TutorialPointSprite* TutorialPointSprite::create(Player* hero, const qe::Vec2& position) {
    auto* sign = new TutorialPointSprite();
    if (!sign->initAt(hero, position)) {
        delete sign;
        return nullptr;
    }
    sign->autorelease();
    return sign;
}

bool TutorialPointSprite::initAt(Player* hero_, const qe::Vec2& position) {
    if (!initWithSpriteFrameName(kSignFrame)) return false;
    hero = hero_;
    setAnchorPoint(qe::Vec2::ANCHOR_BOTTOM_LEFT);
    setPosition(position);
    // Taken once, after anchor and position, because the box depends on both; moving the sign
    // later leaves the trigger behind.
    triggerBox = getBoundingBox();
    scheduleUpdate();
    return true;
}

void TutorialPointSprite::update(float dt) {
    if (shown) return;
    if (hero && hero->getPlatformCollisionBound().intersectsRect(triggerBox) && cooldown <= 0.f) {
        shown = true;
        // Without a pop-up for the stage the sign stays shown and never opens.
        qe::Node* popUp = popUpMaker() ? popUpMaker()() : nullptr;
        qe::Scene* scene = qe::Director::getInstance()->getRunningScene();
        if (popUp && scene) {
            popUp->setOnExitCallback([this] {
                cooldown = REOPEN_COOLDOWN;
                shown = false;
                dispatchPauseEvent(false);
            });
            dispatchPauseEvent(true);
            scene->addChild(popUp);
        }
    }
    // The early return skips this while `shown`, so the wait runs down with the pop-up closed. It
    // may fall below zero, which the test above accepts.
    cooldown -= dt;
}

void TutorialPointSprite::dispatchPauseEvent(const bool& paused) {
    qe::EventDispatcher* dispatcher = getEventDispatcher();
    if (!dispatcher) dispatcher = qe::Director::getInstance()->getEventDispatcher();
    dispatchPauseStatus(dispatcher, paused);
}

void TutorialPointSprite::setPopUpMaker(PopUpMaker maker) { popUpMaker() = std::move(maker); }
