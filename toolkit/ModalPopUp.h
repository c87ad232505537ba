#pragma once
// What every pop-up of the game shares: it dims the whole screen, swallows
// every touch while open so nothing under it reacts, opens its panel (the
// container) with a small overshoot and closes it with the common shrink.
// Subclasses build the panel inside getContainer().

#include "engine/2d/Node.h"
#include "engine/math/Rect.h"

#include <functional>

namespace qe {
class Label;
class LayerColor;
class Scale9Sprite;
} // namespace qe

class ModalPopUp : public qe::Node {
public:
    static constexpr int kZOrder = 99999999;
    static constexpr uint8_t kDimOpacity = 128;
    static constexpr float kOpenFromScale = 0.1f;
    static constexpr float kOpenOvershootScale = 1.1f;
    static constexpr float kOpenOvershootSeconds = 0.2f;
    static constexpr float kOpenSettleSeconds = 0.15f;

    // The parts of a pop-up that screens built otherwise (result boards,
    // the level-start banner) share too.
    // Black at half opacity, three windows wide and high, centred on its parent's origin.
    static qe::LayerColor* createDimmingLayer();
    // Claims every touch that reaches `node` first, so nothing under it
    // reacts; the keys too reach only its menus (a focus scope), and a
    // resized window keeps it where it was from the window's centre.
    static void swallowTouches(qe::Node* node);
    // Moves `node` with the window's centre whenever the window is resized.
    static void followWindowCentre(qe::Node* node);
    // Scales the panel from small past its size and settles it, then runs
    // `settled` (when given).
    static void openPanel(qe::Node* panel, const std::function<void()>& settled = nullptr);

    [[nodiscard]] bool init() override;
    // Starts the opening of the panel.
    void onEnter() override;

    // Disables the sender's menu, then shrinks the panel and leaves the scene.
    void closePopUp(qe::Ref* sender);

    qe::Node* getContainer() const { return _container; }
    qe::LayerColor* getDimmingLayer() const { return _dimmingLayer; }

protected:
    ModalPopUp() = default;
    // Adds the pop-up to the running scene, centred on the window, above
    // everything; false (nothing added) when no scene runs.
    bool addToRunningScene();
    // Gives the pop-up and its panel this size, the panel centred in the
    // pop-up so that it opens and closes about its middle (left at the
    // origin it would grow out of its lower-left corner).
    void setPanelSize(const qe::Size& panel);
    // The text pop-ups' panel: the size around the label (PopUpPanel), the
    // board filling it; returns the board's box.
    qe::Rect fitBoardAround(qe::Scale9Sprite* board, const qe::Label* label);

    qe::LayerColor* _dimmingLayer = nullptr;  // a child
    qe::Node* _container = nullptr;           // a child
};
