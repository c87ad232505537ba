#pragma once
// A sprite of a picture given as Base64 text (any format the engine's image
// loader reads).

#include "engine/2d/Sprite.h"

#include <string>

class Base64Sprite : public qe::Sprite {
public:
    // Null when the text is not standard Base64 or not a picture.
    static Base64Sprite* create(const std::string& text);

protected:
    Base64Sprite() = default;
    [[nodiscard]] bool initWithBase64(const std::string& text);
};
