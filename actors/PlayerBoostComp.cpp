/*
 * Runs the countdown of a timed boost and routes each change of state through setEnabled, which
 * calls the switchOn or switchOff of the derived class.
 */
#include "actors/PlayerBoostComp.h"

#include "actors/Player.h"
#include "engine/2d/Director.h"

void PlayerBoostComp::onAdd() {
    qe::Component::onAdd();
    // The hero must be known before reset(), because setEnabled skips switchOn while hero is null.
    hero = dynamic_cast<Player*>(getOwner());
    reset();
}

void PlayerBoostComp::reset() { setEnabled(true); }

void PlayerBoostComp::update(float dt) {
    if (!isEnabled()) return;
    timeLeft -= dt;
    if (timeLeft <= 0.f) {
        timeLeft = 0.f;
        setEnabled(false);
    }
}

void PlayerBoostComp::setEnabled(bool enabled) {
    qe::Component::setEnabled(enabled);
    if (!hero) return;
    if (enabled)
        switchOn();
    else
        switchOff();
}

float PlayerBoostComp::secondsFromMillis(unsigned millis) { return float(millis) / 1000.f; }

float PlayerBoostComp::contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}
