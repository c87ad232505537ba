/*
 * Creates the shared board and label of text pop-ups and works out how large a panel a text needs.
 * The pieces are independent: a caller creates both, sets the text, then asks for the size.
 */
#include "toolkit/PopUpPanel.h"

#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "toolkit/UiMetrics.h"

#include <algorithm>

namespace {
const char* const kBoardFrame = "images/board_bg.png";
const char* const kFont = "images/font_words.fnt";
const char* const kFontPage = "images/font_words.png";
// The board's stretchable middle: from the left, from the top, width, height (px).
constexpr float kCapX = 53.f, kCapY = 50.f, kCapWidth = 77.f, kCapHeight = 58.f;
} // namespace

qe::Scale9Sprite* PopUpPanel::createBoard() {
    const qe::Rect caps(UiMetrics::px(kCapX), UiMetrics::px(kCapY), UiMetrics::px(kCapWidth), UiMetrics::px(kCapHeight));
    qe::Scale9Sprite* board = qe::Scale9Sprite::createWithSpriteFrameName(kBoardFrame, caps);
    if (board) board->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    return board;
}

qe::Label* PopUpPanel::createLabel(const std::string& text) {
    qe::Label* label =
        qe::Label::createWithBMFont(kFont, text, qe::TextHAlignment::CENTER, 0.f, UiMetrics::imageOffsetOf(kFontPage));
    if (!label) return nullptr;
    label->setAlignment(qe::TextHAlignment::CENTER, qe::TextVAlignment::CENTER);
    label->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    return label;
}

qe::Size PopUpPanel::sizeAround(const qe::Label* label) {
    // The bounding box includes the label's own scale, which the content size would leave out.
    const qe::Size text = label->getBoundingBox().size;
    // If one px is one unit, a 300 x 80 text gives 450 x 200, as 160 is below the minimum; a 300 x
    // 150 text gives 450 x 300.
    return qe::Size(text.width * kWidthPerTextWidth,
                    std::max(text.height * kHeightPerTextHeight, UiMetrics::px(kMinHeightPx)));
}
