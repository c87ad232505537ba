#pragma once
// A picture of the level's background, without behaviour of its own.

#include "engine/2d/Sprite.h"

#include <string>

class DecorationSprite : public qe::Sprite {
public:
    // Null when the frame is not in the sprite-frame cache.
    static DecorationSprite* create(const std::string& frameName);
    ~DecorationSprite() override;

    void onEnter() override;

    std::string frameName;

protected:
    DecorationSprite() = default;
};
