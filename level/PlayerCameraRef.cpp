/*
 * Moves the layer so that the hero stays near an anchor on the screen. On each update the facing
 * is settled first, as it decides whether the horizontal position follows the anchor exactly or
 * drifts towards it; the vertical position comes next, and both are clamped to the map. The
 * layer's position is the negated lower left corner of the view, so the layer moves left when the
 * view moves right.
 */
#include "level/PlayerCameraRef.h"

#include "actors/Player.h"
#include "engine/2d/Director.h"

#include <algorithm>
#include <cmath>

PlayerCameraRef::PlayerCameraRef(Player* hero, qe::Node* movedLayer, const qe::Rect& mapBounds)
    : bounds(mapBounds), viewSize(qe::Director::getInstance()->getWinSize()), player(hero), layer(movedLayer) {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    deadZoneY = kDeadZonePx / scale * kDeadZoneFactor;
    placeAnchors();
    // Taken from the hero at once, so the first update does not mistake his initial facing for a
    // turn.
    facingLeft = hero && hero->isFlippedX();
}

void PlayerCameraRef::placeAnchors() {
    targetY = kTargetYShare * viewSize.height;
    anchorRightX = kAnchorRightShare * viewSize.width;
    anchorLeftX = kAnchorLeftShare * viewSize.width;
}

void PlayerCameraRef::setViewSize(const qe::Size& size) {
    viewSize = size;
    placeAnchors();
    if (!layer) return;
    layer->setPositionX(clampX(layer->getPositionX()));
    layer->setPositionY(clampY(layer->getPositionY()));
}

void PlayerCameraRef::update(float) {
    if (!player || !layer) return;
    bool steady = updateFacing();
    layer->setPositionX(clampX(horizontalPosition(steady)));
    float y = 0.f;
    if (verticalPosition(y)) layer->setPositionY(clampY(y));
}

// A turn starts a drift that lasts until horizontalPosition() clears catchingUp; turning again
// meanwhile only changes the side it heads for.
bool PlayerCameraRef::updateFacing() {
    bool now = player->isFlippedX();
    if (catchingUp) {
        facingLeft = now;
        return false;
    }
    bool changed = facingLeft != now;
    facingLeft = now;
    catchingUp = changed;
    return !changed;
}

float PlayerCameraRef::horizontalPosition(bool steady) {
    float anchor = facingLeft ? anchorLeftX : anchorRightX;
    // With the anchor at 300 and the hero at 1000, the layer belongs at -700.
    float desired = anchor - player->getPlatformCollisionBound().getMidX();
    if (steady) {
        speedX = 0.f;
        return desired;
    }
    speedX = std::min(speedX + kSpeedStep, maxSpeedX);
    // Keep the hero where he is on the screen and drift towards the new anchor.
    float x = layer->getPositionX() - player->velocity.x + (facingLeft ? speedX : -speedX);
    // Passing the goal ends the drift; the next steady frame sets speedX back to 0, so a later
    // turn starts slowly again.
    if ((facingLeft && x > desired) || (!facingLeft && x < desired)) {
        x = desired;
        catchingUp = false;
    }
    return x;
}

bool PlayerCameraRef::verticalPosition(float& y) {
    float y0 = layer->getPositionY();
    float line = targetY - y0;
    float mid = player->getPlatformCollisionBound().getMidY();
    if (mid == line) {
        speedY = 0.f;
        return false;
    }
    // Negative when the hero is above the line. With a dead zone of 40, a line at 250 and the hero
    // at 310, d is -60 and the layer drops by 20, leaving him 40 above the new line.
    float d = line - mid;
    if (std::fabs(d) > deadZoneY) {
        // Snap so that the hero sits exactly on the edge of the dead zone.
        float over = std::fabs(d) - deadZoneY;
        movingUp = d < 0.f;
        y = movingUp ? y0 - over : y0 + over;
        speedY = 0.f;
        return true;
    }
    float step;
    // A change of direction starts again from one speed step instead of carrying over the speed
    // gained the other way.
    bool reverses = (d > 0.f && movingUp) || (d < 0.f && !movingUp);
    if (reverses) {
        step = kSpeedStep;
        movingUp = d < 0.f;
    } else {
        step = speedY + kSpeedStep;
    }
    step = std::min(step, maxSpeedY);
    speedY = step;
    y = d < 0.f ? y0 - step : y0 + step;
    // A step that would carry the line past the hero lands it on him instead, which prevents
    // swinging around him.
    bool passes = d > 0.f ? targetY - y < mid : targetY - y > mid;
    if (passes) {
        speedY = 0.f;
        y = targetY - mid;
    }
    return true;
}

float PlayerCameraRef::clampX(float x) const {
    x = std::min(x, bounds.origin.x);
    // Tested last, so the right edge wins when the map is narrower than the view: 800 against 1000
    // gives x = 200. A map of 3000 stops the layer at -2000.
    float farEdge = bounds.getMaxX() - viewSize.width;
    if (farEdge < -x) x = -farEdge;
    return x;
}

float PlayerCameraRef::clampY(float y) const {
    y = std::min(y, bounds.origin.y);
    float farEdge = bounds.getMaxY() - viewSize.height;
    if (farEdge < -y) y = -farEdge;
    return y;
}
