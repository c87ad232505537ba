#pragma once
// The control-layout editor: a full-screen layer where the player drags the
// four control buttons of the level (left, right, jump, throw) inside the
// area under a grey band, resizes and fades the selected one with the panel
// that follows it, and leaves with the exit button, which asks to save when
// something changed; the reset button brings back the default arrangement.
// The band at the top shows a still picture of the level's status row.
//
// Opened over the title scene and over the pause pop-up. Every finger that
// reaches it is claimed, on a button or not, so nothing underneath hears one.

#include "engine/2d/Scene.h"
#include "engine/math/Rect.h"

#include <memory>
#include <vector>

namespace qe {
class Event;
class LayerColor;
class Menu;
class Sprite;
class Touch;
} // namespace qe
class ControlButtonLayout;
class MenuItemSpriteFrame;
class OpacityAndScaleSettingSlideNode;

class LayoutSettingLayer : public qe::Layer {
public:
    static constexpr const char* kButtonSound = "sound_btnDown.mp3";
    static constexpr float kBannerCheckSeconds = 1.f;
    static constexpr uint8_t kBandOpacity = 100;

    // Null when a picture or a font is missing.
    static LayoutSettingLayer* create();

    // --- Building -------------------------------------------------------------
    // The exit and reset buttons and the status-row picture in the band.
    void initTopUI();
    // The four button pictures and the panel.
    void initButtonControls();
    // Each button at the layout's position (pulled inside the movable area),
    // scale and opacity, all grey again; the panel hidden. Null: the stored layout.
    void layoutButtonControlWithSavedSetting(ControlButtonLayout* layout);
    void registeEventTouch();
    // `position` moved so that the box of `node` (of the held button when
    // null) lies inside the movable area and under the band.
    qe::Vec2 covertInsideSafeArea(const qe::Vec2& position, qe::Node* node);

    // --- Dragging ---------------------------------------------------------------
    // Claims every finger; one landing on a button, while no other finger
    // holds one, takes that button and shows the panel on it.
    bool onTouchBegan(qe::Touch* touch, qe::Event* event);
    void onTouchMoved(qe::Touch* touch, qe::Event* event);
    void onTouchEnded(qe::Touch* touch, qe::Event* event);
    // The finger holding a button is gone without ending: it lets go.
    void onTouchCancelled(qe::Touch* touch, qe::Event* event);
    // The held button follows the finger's movement, kept inside the area.
    void moveHolderWithTouch(qe::Touch* touch);

    // --- Buttons ----------------------------------------------------------------
    // Leaves at once when nothing changed, else asks whether to save first.
    void onBtnExitTouched(qe::Ref* sender);
    // The default arrangement on screen; nothing is stored until a save.
    void onBtnResetTouched(qe::Ref* sender);
    // Stores the layout shown; the HUD follows through the layout event.
    void saveSetting();
    // The banner ad stays hidden while the editor is open.
    void checkBannerShow(float delta);
    // The window changed size (the resize event calls it): background, band,
    // its buttons and picture, the movable area and the panel follow; each
    // button goes back to the place it was given (stored or dragged to),
    // brought inside the new area when that lies outside it.
    void layOutForWindow();

    // A button was moved, resized, faded or reset since the editor opened.
    bool isChanged() const { return changed; }
    void markChanged() { changed = true; }

    // --- Inspection -------------------------------------------------------------
    // Left, right, jump, throw.
    const std::vector<qe::Sprite*>& getButtons() const { return buttons; }
    qe::Sprite* getHolder() const { return holder; }
    OpacityAndScaleSettingSlideNode* getSlideNode() const { return slideNode; }
    MenuItemSpriteFrame* getExitButton() const { return exitButton; }
    MenuItemSpriteFrame* getResetButton() const { return resetButton; }
    qe::LayerColor* getTopBand() const { return topBand; }
    const qe::Rect& getMovableArea() const { return movableArea; }

protected:
    LayoutSettingLayer() = default;
    [[nodiscard]] bool init() override;
    // The still picture of the HUD's status row, with sample counts.
    [[nodiscard]] bool initStatusRowPicture();
    // Removes the editor from its parent.
    void close();
    // Band, its buttons and the movable area for the window as it is.
    void placeBand();
    // The status-row picture by the HUD's rules, for the window as it is.
    void placeStatusRowPicture();

    bool changed = false;
    qe::LayerColor* background = nullptr;  // children, as are the nodes below
    qe::LayerColor* topBand = nullptr;
    OpacityAndScaleSettingSlideNode* slideNode = nullptr;
    qe::Sprite* holder = nullptr;  // one of the buttons, while a finger drags it
    int holderTouchId = -1;        // that finger
    qe::Sprite* leftButton = nullptr;
    qe::Sprite* rightButton = nullptr;
    qe::Sprite* jumpButton = nullptr;
    qe::Sprite* fireButton = nullptr;
    qe::Menu* menu = nullptr;
    MenuItemSpriteFrame* exitButton = nullptr;  // in the menu
    MenuItemSpriteFrame* resetButton = nullptr;  // in the menu
    std::vector<qe::Sprite*> buttons;
    // Where each button was put (from a layout or by a finger) before the
    // clamp to the window: a resize clamps these again.
    std::vector<qe::Vec2> givenPositions;
    qe::Rect movableArea;
    // The status-row picture's nodes (children).
    struct StatusPicture;
    std::shared_ptr<StatusPicture> statusPicture;
};
