#pragma once
// The level's status row as the HUD shows it and the control-layout editor
// pictures it: the pause button at the top middle, the four boost
// indicators to its right, the coin panel, the projectile icon and the life
// icon to its left, the clock under the pause button. The two count labels
// are placed by their owners; their widths are kept free beside the icons.

#include "engine/math/Rect.h"
#include "engine/math/Size.h"

#include <array>

namespace qe {
class Label;
class Node;
} // namespace qe

namespace StatusRow {

struct Nodes {
    qe::Node* pause = nullptr;
    std::array<qe::Node*, 4> indicators{};  // shield, magnet, speed, jump
    qe::Node* coinPanel = nullptr;
    qe::Node* coinIcon = nullptr;
    qe::Node* bulletIcon = nullptr;
    qe::Node* heartIcon = nullptr;
    qe::Node* timeLabel = nullptr;
    const qe::Node* bulletLabel = nullptr;
    const qe::Node* lifeLabel = nullptr;
    // The scale the layout gives the projectile and life icons; the coin
    // icon keeps its own size.
    float iconScale = 1.f;
};

// A node's box at `scale`: an icon still swelling from a pulse must not
// widen the panel or move the row.
qe::Rect restingBox(const qe::Node* node, float scale);

// Places every node but the two count labels, each by the boxes of those
// placed before it, in a parent of the window's size.
void place(const Nodes& row, const qe::Size& window);
// Centres the coin count between the coin icon and the panel's right end,
// widening the panel until the count ends 5 px inside it; true when it had
// to be widened (the row then needs placing again).
bool fitCoinLabel(qe::Label* label, const qe::Node* coinIcon, qe::Node* coinPanel);

} // namespace StatusRow
