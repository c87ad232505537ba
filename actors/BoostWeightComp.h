#pragma once
// Weight: for five seconds every visible item in the view widened by 0.3
// screen widths to the left and half a screen height upwards drops out of
// its place as a falling item. A weight hangs over the hero's head and a
// second picture of it bobs 10 / scale points above and below.

#include "actors/PlayerBoostComp.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Ref.h"

class BoostWeightComp : public PlayerBoostComp {
public:
    static constexpr const char* COMPONENT_NAME = "BoostWeightComp";
    static constexpr const char* WEIGHT_FRAME = "images/tile/item_wieght_1.png";
    static constexpr const char* BOB_FRAME = "images/tile/item_wieght_2.png";
    static constexpr float DURATION_SECONDS = 5.f;
    static constexpr float LEFT_WIDENING_OF_WIDTH = 0.3f;  // share of the window width
    static constexpr float HEIGHT_OF_WINDOW = 1.5f;        // the area's height, in window heights
    static constexpr float BOB_STEP = 1.f;                 // points per step, not scaled
    static constexpr float BOB_LIMIT = 10.f;               // design points
    static constexpr float BOB_START = -5.f;               // design points
    static constexpr float BOB_SHIFT_LEFT = 5.f;           // design points
    static constexpr float HANG_ABOVE_HEAD = 20.f;         // design points

    static BoostWeightComp* create();
    // Five seconds, and the bobbing starts over (upwards from -5 / scale).
    void reset() override;
    // While on: the drop, then the bobbing.
    void update(float dt) override;

    // Null while off (or without their pictures).
    qe::Sprite* getWeightSprite() const { return weightSprite.get(); }
    qe::Sprite* getBobSprite() const { return bobSprite.get(); }

    float bobOffset = 0.f;  // points
    bool bobUp = true;

protected:
    BoostWeightComp() = default;
    void switchOn() override;
    void switchOff() override;
    void dropItems();
    void bob();
    void placeSprites();

    // Retained: the hero's parent may go before the component does.
    qe::RefPtr<qe::Sprite> weightSprite;
    qe::RefPtr<qe::Sprite> bobSprite;
};
