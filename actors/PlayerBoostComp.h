#pragma once
// A timed power-up of the hero, attached to his sprite for the rest of the
// level. Eating the same item again calls reset(), which restarts the full
// duration; the boost switches itself off when its time runs out.
// Switching on twice never duplicates an effect.
//
// The hero runs his components once per level step (Player::updateComponents).

#include "engine/2d/Component.h"

class Player;

class PlayerBoostComp : public qe::Component {
public:
    // The owner as the hero (null for any other node), then reset().
    void onAdd() override;
    // Restarts the duration (derived boosts set timeLeft first) and switches on.
    virtual void reset();
    // While on: counts timeLeft down and switches off at 0.
    void update(float dt) override;
    // The engine's flag, then the effect switched on or off.
    void setEnabled(bool enabled) override;

    float timeLeft = 0.f;    // seconds
    Player* hero = nullptr;  // the owner, not owned

protected:
    PlayerBoostComp() = default;
    // Both run only with a hero; the base does nothing.
    virtual void switchOn() {}
    virtual void switchOff() {}
    // The create() of every boost: initialised, named after its type, autoreleased.
    template <typename T>
    static T* createNamed(T* comp, const char* name) {
        bool ok = comp->init();
        if (ok) comp->setName(name);
        return qe::createWith(comp, ok);
    }
    // Seconds from an upgrade table's unsigned milliseconds.
    static float secondsFromMillis(unsigned millis);
    // The engine's content scale factor, 1 when unset.
    static float contentScale();
};
