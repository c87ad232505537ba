#pragma once
// The board and text label of the text pop-ups, and the size of a panel
// around a text.

#include "engine/math/Size.h"

#include <string>

namespace qe {
class Label;
class Scale9Sprite;
} // namespace qe

struct PopUpPanel {
    static constexpr float kMinHeightPx = 200.f;
    static constexpr float kWidthPerTextWidth = 1.5f;
    static constexpr float kHeightPerTextHeight = 2.f;

    // "images/board_bg.png" sliced by its caps; null when the frame is missing.
    static qe::Scale9Sprite* createBoard();
    // Centred text in "images/font_words.fnt"; null when the font is missing.
    static qe::Label* createLabel(const std::string& text);
    // Half as wide again as the text, twice as high but at least 200 px.
    static qe::Size sizeAround(const qe::Label* label);
};
