#pragma once
// Where the hero shows the timed boosts he picks up: the HUD implements it
// (ui/ sits above actors/).

class BoostIndicators {
public:
    virtual void showEnabledBoostShield() = 0;
    virtual void showEnabledBoostManget() = 0;
    virtual void showEnabledBoostMoveSpeed() = 0;
    virtual void showEnabledBoostJumpHigh() = 0;

protected:
    ~BoostIndicators() = default;
};
