#pragma once
// The level's camera: once per frame it moves the game layer so that the
// hero stays at a chosen point of the screen, with a look-ahead in the
// direction he faces (and an eased drift after he turns), a vertical dead
// zone with eased catch-up, and never anything outside the map shown.
// Every constant is per frame.

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"

namespace qe {
class Node;
}
class Player;

class PlayerCameraRef : public qe::Ref {
public:
    static constexpr float kSpeedStep = 0.1f;     // points per frame, added each frame of a catch-up
    static constexpr float kMaxSpeedX = 1.5f;     // points per frame
    static constexpr float kMaxSpeedY = 2.f;      // points per frame
    static constexpr float kDeadZonePx = 54.f;    // times kDeadZoneFactor, divided by the content scale
    static constexpr float kDeadZoneFactor = 1.5f;
    static constexpr float kTargetYShare = 0.55f;     // of the view height
    static constexpr float kAnchorRightShare = 0.369f;  // of the view width, facing right
    static constexpr float kAnchorLeftShare = 0.533f;   // of the view width, facing left

    // Not owned: the hero and the layer it moves; `bounds` is the map's box.
    PlayerCameraRef(Player* player, qe::Node* layer, const qe::Rect& bounds);

    // Moves the layer for this frame; `dt` is not used.
    void update(float dt);

    // The window changed size: the anchors and the target height follow it,
    // and the layer is put back inside the map's limits for the new view.
    void setViewSize(const qe::Size& size);
    const qe::Size& getViewSize() const { return viewSize; }

    // Ends a horizontal drift, so that the next update puts the view on the anchor at once.
    void setCatchingUp(bool catching) { catchingUp = catching; }
    bool isCatchingUp() const { return catchingUp; }
    float getSpeedX() const { return speedX; }
    float getSpeedY() const { return speedY; }
    float getDeadZoneY() const { return deadZoneY; }
    float getTargetY() const { return targetY; }
    float getAnchorRightX() const { return anchorRightX; }
    float getAnchorLeftX() const { return anchorLeftX; }
    bool isMovingUp() const { return movingUp; }

protected:
    void placeAnchors();
    // Whether the view follows the hero exactly this frame (no drift after a turn).
    bool updateFacing();
    float horizontalPosition(bool steady);
    // False when the hero is exactly on the target height (the view stays).
    bool verticalPosition(float& y);
    float clampX(float x) const;
    float clampY(float y) const;

    float speedX = 0.f;
    float speedY = 0.f;
    float maxSpeedX = kMaxSpeedX;
    float maxSpeedY = kMaxSpeedY;
    float deadZoneY;
    float targetY;
    float anchorRightX;
    float anchorLeftX;
    bool movingUp = false;
    bool catchingUp = false;
    bool facingLeft = false;
    qe::Rect bounds;
    qe::Size viewSize;
    Player* player;    // not owned
    qe::Node* layer;   // not owned
};
