#pragma once
// The parts the level-complete and game-over pop-ups share: the full-screen
// dimming, the panel that pops in and out, the board, and the coin count
// on its coin board.

#include "engine/math/Size.h"

#include <functional>

namespace qe {
class Label;
class LayerColor;
class Node;
class Scale9Sprite;
class Sprite;
} // namespace qe

struct ResultBoard {
    // The board's size; the pop-up and its panel take it as their content size.
    static qe::Size boardSize();

    // The pop-ups' dimming (ModalPopUp::createDimmingLayer).
    static qe::LayerColor* createDimLayer();
    // A plain node of board size, anchor middle, fading with its children.
    static qe::Node* createPanel();
    // The nine-slice board at board size, anchor middle. Null when the frame is missing.
    static qe::Scale9Sprite* createBoard();
    // "/total" and "collected" in the coin font, anchor middle-right. Null when the font is missing.
    static qe::Label* createCoinLabel(const char* format, int value);
    // Puts both labels right-aligned on the coin board and shrinks them in
    // steps until the count clears the coin picture.
    static void placeCoinLabels(const qe::Sprite* coinBoard, qe::Label* totalLabel, qe::Label* collectedLabel);

    // The panel opens as every pop-up's does (ModalPopUp::openPanel), then runs `settled`.
    static void popIn(qe::Node* panel, const std::function<void()>& settled = nullptr);

    static constexpr float kCoinShrinkStep = 0.05f;
    // The shrinking stops here, so an unfittable count stays readable.
    static constexpr float kCoinMinScale = 0.3f;
};
