/*
 * Makes the parts of a result pop-up and fits a coin count onto its coin board. The functions are
 * static and keep no state: each creator returns a part that still has to be added to a parent,
 * and placeCoinLabels() then arranges two finished labels. createBoard() and createCoinLabel() can
 * return null, while placeCoinLabels() uses its arguments unchecked, so test the labels before
 * passing them on.
 */
#include "ui/ResultBoard.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Scale9Sprite.h"
#include "toolkit/ModalPopUp.h"
#include "toolkit/UiMetrics.h"
#include "ui/NumberLabel.h"

#include <cstdio>

namespace {

const char* const kBoardFrame = "images/board_bg.png";
// The board's stretchable middle and its size (px).
constexpr float kCapX = 53.f, kCapY = 50.f, kCapWidth = 77.f, kCapHeight = 58.f;
constexpr float kBoardWidthPx = 432.f, kBoardHeightPx = 235.f;
const char* const kCoinFont = "images/font_number_1.fnt";
const char* const kCoinFontPage = "images/font_number_1.png";
constexpr float kTotalInsetPx = 18.f;
// The coin picture at the left end of the coin board.
constexpr float kCoinPicturePx = 55.f;
// Absorbs the rounding of repeated float steps.
constexpr float kScaleSlack = 1e-4f;

float px(float pixels) { return UiMetrics::px(pixels); }

} // namespace

qe::Size ResultBoard::boardSize() { return qe::Size(px(kBoardWidthPx), px(kBoardHeightPx)); }

qe::LayerColor* ResultBoard::createDimLayer() { return ModalPopUp::createDimmingLayer(); }

qe::Node* ResultBoard::createPanel() {
    qe::Node* panel = qe::Node::create();
    const qe::Size size = boardSize();
    panel->setContentSize(size);
    panel->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    // Centred for a parent of board size; in a parent of another size the panel would sit off
    // centre.
    panel->setPosition(size.width * 0.5f, size.height * 0.5f);
    panel->setCascadeOpacityEnabled(true);
    return panel;
}

qe::Scale9Sprite* ResultBoard::createBoard() {
    const qe::Rect caps(px(kCapX), px(kCapY), px(kCapWidth), px(kCapHeight));
    qe::Scale9Sprite* board = qe::Scale9Sprite::createWithSpriteFrameName(kBoardFrame, caps);
    if (!board) return nullptr;
    board->setPreferredSize(boardSize());
    board->setAnchorPoint(qe::Vec2(0.5f, 0.5f));
    const qe::Size size = boardSize();
    board->setPosition(size.width * 0.5f, size.height * 0.5f);
    return board;
}

// The format must take exactly one int; text beyond 31 characters is cut. With the anchor on the
// right edge, a longer number grows to the left.
qe::Label* ResultBoard::createCoinLabel(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    qe::Label* label = NumberLabel::create(kCoinFont, kCoinFontPage, text, qe::TextHAlignment::RIGHT);
    if (label) label->setAnchorPoint(qe::Vec2(1.f, 0.5f));
    return label;
}

// The total ends 18 px inside the board and the collected count ends where the total begins, so
// the total has to be placed first.
void ResultBoard::placeCoinLabels(const qe::Sprite* coinBoard, qe::Label* totalLabel, qe::Label* collectedLabel) {
    const qe::Rect coinBox = coinBoard->getBoundingBox();
    auto place = [&] {
        totalLabel->setPosition(coinBox.getMaxX() - px(kTotalInsetPx), coinBox.getMidY());
        collectedLabel->setPosition(totalLabel->getBoundingBox().getMinX(), coinBox.getMidY());
    };
    place();
    const float limit = coinBox.getMinX() + px(kCoinPicturePx);
    float scale = totalLabel->getScale();
    // From scale 1 this reaches 0.3 at the lowest: at 0.35 the test is 0.30 > 0.2999 and passes,
    // at 0.30 it is 0.25 and fails. Both labels are placed again after each step, because a
    // narrower total moves the collected count's right edge. A count that is still too wide stays
    // at 0.3.
    while (collectedLabel->getBoundingBox().getMinX() < limit && scale - kCoinShrinkStep > kCoinMinScale - kScaleSlack) {
        scale -= kCoinShrinkStep;
        totalLabel->setScale(scale);
        collectedLabel->setScale(scale);
        place();
    }
}

void ResultBoard::popIn(qe::Node* panel, const std::function<void()>& settled) {
    ModalPopUp::openPanel(panel, settled);
}
