#pragma once
// Magnet: for the upgraded duration, every visible item on screen within
// three quarters of a screen width of the hero flies to him and is eaten
// on arrival. Items hidden in a block wait until the block is smashed. A
// pulsing, turning aura follows the hero meanwhile.

#include "actors/PlayerBoostComp.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Ref.h"

class BoostMagnetComp : public PlayerBoostComp {
public:
    static constexpr const char* COMPONENT_NAME = "BoostMagnetComp";
    static constexpr const char* EFFECT_FRAME = "images/player/effect_magnet.png";
    static constexpr float PULL_RANGE_OF_WIDTH = 0.75f;  // share of the window width

    static BoostMagnetComp* create();
    // Duration from the magnet upgrade.
    void reset() override;
    // While on: the aura follows the hero, then the pull.
    void update(float dt) override;

    // The aura, null while off (or without its picture).
    qe::Sprite* getEffectSprite() const { return effectSprite.get(); }

protected:
    BoostMagnetComp() = default;
    void switchOn() override;
    void switchOff() override;
    void pullItems();

    // Retained: the hero's parent may go before the component does.
    qe::RefPtr<qe::Sprite> effectSprite;
};
