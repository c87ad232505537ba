/*
 * Gives the hero his protection time and a repeating colour flash. The tagged tint action doubles
 * as the mark that the shield is already running: switchOn tests for it and switchOff removes it.
 */
#include "actors/BoostShieldComp.h"

#include "actors/Player.h"
#include "data/UserData.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInterval.h"

namespace {

// Turns seconds into thousandths of a frame at 60 frames per second: 5 s become 300000.
constexpr float kMilliFramesPerSecond = 60.f * 1000.f;

} // namespace

BoostShieldComp* BoostShieldComp::create() { return createNamed(new BoostShieldComp(), COMPONENT_NAME); }

void BoostShieldComp::reset() {
    timeLeft = secondsFromMillis(UserData::getInstance()->playerShieldForCurrentLevel());
    PlayerBoostComp::reset();
}

void BoostShieldComp::switchOn() {
    if (hero->getActionByTag(TINT_ACTION_TAG)) return;
    hero->shieldTime = int(timeLeft * kMilliFramesPerSecond);
    auto* tint = qe::RepeatForever::create(qe::Sequence::create(
        qe::TintTo::create(TINT_SECONDS, qe::Color3B::RED), qe::TintTo::create(TINT_SECONDS, qe::Color3B::BLUE),
        qe::TintTo::create(TINT_SECONDS, qe::Color3B::YELLOW), qe::TintTo::create(TINT_SECONDS, qe::Color3B::WHITE),
        nullptr));
    tint->setTag(TINT_ACTION_TAG);
    hero->runAction(tint);
}

void BoostShieldComp::switchOff() {
    if (hero->getActionByTag(TINT_ACTION_TAG)) hero->stopActionByTag(TINT_ACTION_TAG);
    // A stopped tint leaves the hero in whatever blend it had reached, so his normal colour is set
    // explicitly.
    hero->setColor(qe::Color3B::WHITE);
}
