#pragma once
// The picture of a HUD button: its normal frame, or its pressed frame tinted
// grey while touched.

#include "engine/2d/Sprite.h"

#include <string>

class TouchSprite : public qe::Sprite {
public:
    // Null when either frame is not in the sprite-frame cache.
    static TouchSprite* create(const std::string& normalFrame, const std::string& touchedFrame);
    ~TouchSprite() override;

    [[nodiscard]] bool init() override;
    void touched();
    void untouched();

    std::string normalFrame;
    std::string touchedFrame;
    qe::Color3B touchedColor = qe::Color3B::GRAY;
    bool isTouched = false;

protected:
    TouchSprite() = default;
};
