/*
 * Lays out the status row outwards from the pause button and widens the coin panel when its count
 * does not fit. place() works as a chain in which each position is read from boxes already set, so
 * the order of its steps matters. fitCoinLabel() needs the icon and panel placed first; when it
 * widens the panel, the positions to the left are out of date until place() runs again.
 */
#include "ui/StatusRow.h"

#include "engine/2d/Node.h"
#include "engine/ui/Label.h"
#include "toolkit/UiMetrics.h"

namespace {
// Distances in picture pixels.
constexpr float kPauseRisePx = 1.f;
constexpr float kRowBelowPausePx = 5.f;
constexpr float kFirstIndicatorGapPx = 15.f;
constexpr float kIndicatorGapPx = 5.f;
constexpr float kPanelGapPx = 15.f;
constexpr float kCoinIconInsetPx = 2.f;
constexpr float kIconGapPx = 15.f;
constexpr float kCoinLabelLeftGapPx = 1.f;
constexpr float kCoinLabelRightGapPx = 5.f;
constexpr float kCoinLabelRisePx = 1.f;

float px(float pixels) { return UiMetrics::px(pixels); }
float widthOf(const qe::Node* node) { return node->getBoundingBox().size.width; }
} // namespace

namespace StatusRow {

// Ignores the node's current scale. Content of 40 by 40 at scale 0.5, anchored in the middle at
// (100, 50), gives a box from (90, 40) to (110, 60).
qe::Rect restingBox(const qe::Node* node, float scale) {
    const qe::Size size(node->getContentSize().width * scale, node->getContentSize().height * scale);
    const qe::Vec2 anchor = node->getAnchorPoint();
    return qe::Rect(node->getPositionX() - size.width * anchor.x, node->getPositionY() - size.height * anchor.y,
                    size.width, size.height);
}

void place(const Nodes& row, const qe::Size& window) {
    row.pause->setPosition(window.width * 0.5f,
                           window.height - row.pause->getBoundingBox().size.height * 0.5f + px(kPauseRisePx));
    const qe::Rect pauseBox = row.pause->getBoundingBox();
    const float rowY = pauseBox.getMidY() - px(kRowBelowPausePx);

    float left = pauseBox.getMaxX();
    float gap = px(kFirstIndicatorGapPx);
    // Taking a pixel as one unit, with the pause button ending at 100 and middle-anchored
    // indicators 40 wide, the first is centred at 135 and ends at 155, the second is centred at
    // 180.
    for (qe::Node* indicator : row.indicators) {
        indicator->setPosition(left + widthOf(indicator) * 0.5f + gap, rowY);
        left = indicator->getBoundingBox().getMaxX();
        gap = px(kIndicatorGapPx);
    }

    row.coinPanel->setPosition(pauseBox.getMinX() - widthOf(row.coinPanel) * 0.5f - px(kPanelGapPx), rowY);
    const qe::Rect panelBox = row.coinPanel->getBoundingBox();
    row.coinIcon->setPosition(panelBox.getMinX() + px(kCoinIconInsetPx), panelBox.getMidY());
    const float scale = row.iconScale;
    // The label's width is reserved between this icon and the coin icon, so a longer count pushes
    // this icon, and the heart after it, further left.
    row.bulletIcon->setPosition(restingBox(row.coinIcon, 1.f).getMinX() -
                                    restingBox(row.bulletIcon, scale).size.width * 0.5f - px(kIconGapPx) -
                                    widthOf(row.bulletLabel),
                                rowY);
    row.heartIcon->setPosition(restingBox(row.bulletIcon, scale).getMinX() -
                                   restingBox(row.heartIcon, scale).size.width * 0.5f - px(kIconGapPx) -
                                   widthOf(row.lifeLabel),
                               rowY);
    // Uses the life label's height, not the clock's own.
    row.timeLabel->setPosition(pauseBox.getMidX(),
                               pauseBox.getMinY() - row.lifeLabel->getBoundingBox().size.height * 0.5f);
}

bool fitCoinLabel(qe::Label* label, const qe::Node* coinIcon, qe::Node* coinPanel) {
    const float left = restingBox(coinIcon, 1.f).getMaxX() + px(kCoinLabelLeftGapPx);
    float right = coinPanel->getBoundingBox().getMaxX() - px(kCoinLabelRightGapPx);
    label->setPosition(left + (right - left) * 0.5f, coinPanel->getBoundingBox().getMidY() + px(kCoinLabelRisePx));
    bool widened = false;
    // The label stays put while the panel grows, so the panel's anchor must let its right end move
    // right, or the loop would not end. With a middle anchor at scale 1, each step moves that end
    // by half a unit: a label ending at 92 against a limit of 90 takes five steps, to 92.5.
    while (label->getBoundingBox().getMaxX() >= right) {
        qe::Size size = coinPanel->getContentSize();
        size.width += 1.f;
        coinPanel->setContentSize(size);
        right = coinPanel->getBoundingBox().getMaxX() - px(kCoinLabelRightGapPx);
        widened = true;
    }
    return widened;
}

} // namespace StatusRow
