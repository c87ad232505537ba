/*
 * Lets a loose item fall, slide down slopes and come to rest on tiles, and keeps its picture on
 * the physics box. update() is the whole step: components, speed, motion, mask layers, ground
 * collision, then syncPosition(). Results carry over to the next step: resolveTileCollisions()
 * leaves slideRight and slideLeft for applySlide(), and slopeKind and onOneWay for the downward
 * pull.
 */
#include "actors/MovingItemSprite.h"

#include "actors/CollisionFlags.h"
#include "actors/StaticItemSprite.h"
#include "actors/TreasureCoinSprite.h"
#include "map/Tile.h"
#include "map/TiledLayer.h"

#include <algorithm>

namespace {

// The faces that decide whether a landing needs the item to come from above.
constexpr uint16_t kLandingFaces = CollisionFlags::ONE_WAY | CollisionFlags::SOLID_BOTTOM | CollisionFlags::SOLID_TOP;

} // namespace

MovingItemSprite* MovingItemSprite::create(const int& type, const float& x, const float& y, const float& w,
                                           const float& h, const float& insetLeft_, const float& insetRight_,
                                           const float& insetTop_, const float& insetBottom_, const qe::Vec2& velocity_,
                                           const qe::Size& tileSize_, const int& mapRows_, const int& mapCols_) {
    auto* item = new MovingItemSprite(type, x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_, velocity_,
                                      tileSize_, mapRows_, mapCols_);
    return qe::createWith(item, item->initItem());
}

MovingItemSprite* MovingItemSprite::create(const int& type, const float& x, const float& y, const qe::Vec2& velocity_,
                                           const qe::Size& tileSize_, const int& mapRows_, const int& mapCols_) {
    // The zero width and height are placeholders, since initItem() takes the size from the
    // picture.
    return create(type, x, y, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, velocity_, tileSize_, mapRows_, mapCols_);
}

MovingItemSprite* MovingItemSprite::create(const int& type, const float& x, const float& y, const qe::Size& tileSize_,
                                           const int& mapRows_, const int& mapCols_) {
    return create(type, x, y, qe::Vec2::ZERO, tileSize_, mapRows_, mapCols_);
}

MovingItemSprite::MovingItemSprite(int type, float x, float y, float w, float h, float insetLeft_, float insetRight_,
                                   float insetTop_, float insetBottom_, const qe::Vec2& velocity_,
                                   const qe::Size& tileSize_, int rows, int cols)
    : GameObject(x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_, tileSize_, rows, cols),
      itemType(type) {
    velocity = velocity_;
    moveInput = 0;
    // Starts airborne, so a first landing without sideways speed turns the state to idle.
    moveState = MOVE_FALL;
    jumpHoldTime = 0;
}

MovingItemSprite::~MovingItemSprite() = default;

bool MovingItemSprite::initItem() {
    const char* frame = StaticItemSprite::frameForType(itemType);
    // A type without a frame name fails here, before any other field is touched.
    if (!frame || !initWithSpriteFrameName(frame)) return false;
    eaten = false;
    // Must precede syncPosition(), which adds half the size to find the picture's centre.
    size = getBoundingBox().size;
    moveState = MOVE_FALL;
    syncPosition();
    return true;
}

// --- The step ------------------------------------------------------------------------

void MovingItemSprite::update(float dt, TiledLayer* groundLayer, std::vector<TiledLayer*> maskLayers,
                              const qe::Vec2& gravity) {
    if (dead) return;
    // Runs before prevPosition is taken, so the landing tests compare against where this step's
    // own motion began. dt is used for nothing else here; the motion is per call.
    updateComponents(dt);
    prevPosition = position;
    prevVelocity = velocity;
    // Once per step and not scaled by dt: the fall reaches its limit at once.
    velocity += gravity;
    applySlide();
    // Keeps the item pressed against a surface that falls away beneath it. At scale 1 a resting
    // item with gravity -0.5 gets -10.5, and the clamp that follows limits the sum to -12.
    if (slopeKind != 0 || onOneWay) velocity.y -= slopeStick;
    velocity.y = std::clamp(velocity.y, -maxVerticalSpeed, maxVerticalSpeed);
    position += velocity;

    // Tests the box after the motion but before the ground has corrected it.
    for (TiledLayer* mask : maskLayers) resolveMaskTileCollisions(mask);
    // Has to follow the motion and precede the resolver, which tests only the tiles gathered here.
    populateCollisionTileArray(groundLayer);
    resolveTileCollisions(false, groundLayer);

    // Off the slope's end: give back the pull that held it on the slope.
    if (slopeKind == 0 && prevSlopeKind != 0 && !grounded) {
        position.y += slopeStick;
        velocity.y += slopeStick;
    }
    // Dead once more than half its size beyond the left or bottom edge of the level: an item 16
    // wide dies below x = -8.
    if (double(position.x) < -double(size.width) * 0.5 || double(position.y) < -double(size.height) * 0.5)
        dead = true;
    syncPosition();
}

void MovingItemSprite::applySlide() {
    // Sideways only while sliding down a slope.
    if (!slideRight && !slideLeft) {
        velocity.x = 0.f;
        return;
    }
    // With both flags set, as between two facing slopes, neither line applies and the item keeps
    // the speed it has.
    if (slideRight && !slideLeft) velocity.x += SLIDE_ACCEL;
    if (slideLeft && !slideRight) velocity.x -= SLIDE_ACCEL;
    velocity.x = std::clamp(velocity.x, -MAX_SLIDE_SPEED, MAX_SLIDE_SPEED);
}

void MovingItemSprite::resolveTileCollisions(bool, TiledLayer*) {
    // Rebuilt from this step's contacts; applySlide() reads them at the start of the next
    // update().
    slideRight = false;
    slideLeft = false;
    TileContacts c;
    gatherTileContacts(c);
    // Every slope touched counts, also a contact too small to be resolved.
    for (const Collision& hit : collisions) {
        // A slope marked down is high on its left, so the item slides right.
        if (hit.slopeDown) slideRight = true;
        if (hit.slopeUp) slideLeft = true;
    }

    if (wallContactApplies(c)) {
        hitWall = true;
        ++contactCount;
        // The sideways correction is capped, so an item deep in a wall is moved out over several
        // steps and not in one jump.
        float dx = std::clamp(c.bestWall.offset.x, -MAX_WALL_CORRECTION, MAX_WALL_CORRECTION);
        position += qe::Vec2(dx, c.bestWall.offset.y);
    }
    // Before the floor test, because a slope applied here sets slopeKind and so rules out a floor
    // contact in the same step.
    applySlopeContact(c.bestSlope);
    if (floorContactApplies(c)) landOrHitCeiling(c.bestFloor);
}

void MovingItemSprite::landOrHitCeiling(const Collision& floor) {
    // A contact counts only against the motion: a rising item ignores floors and a falling one
    // ignores ceilings.
    if (floor.pushUp && velocity.y <= 0.f) {
        // A top-only face holds the item only when it came from above it.
        bool topOnly = (floor.tileFlags & kLandingFaces) == CollisionFlags::SOLID_TOP;
        // If the corrected y is 48, an item that was at 47 passes through and one that was at 48
        // or higher lands. Tiles that also carry ONE_WAY or SOLID_BOTTOM skip this test.
        if (topOnly && prevPosition.y < position.y + floor.offset.y) return;
        landOnFloor(floor);
    } else if (floor.pushDown && velocity.y >= 0.f) {
        stopAtCeiling(floor);
    }
}

void MovingItemSprite::resolveMaskTileCollisions(TiledLayer* mask) {
    if (!mask) return;
    const bool behind = boxOverlapsTileOf(mask);
    if (behind) {
        // Registered once on entering and taken out once on leaving, so repeated steps behind the
        // same mask do not add the item again.
        if (!mask->isMasking(this)) mask->addToMask(this);
        // Behind a mask that is shown the item is hidden; behind one that is itself hidden the
        // item shows.
        setVisible(!mask->isVisible());
    } else {
        if (mask->isMasking(this)) mask->removeFromMask(this);
        setVisible(true);
    }
}

// --- Picture -------------------------------------------------------------------------

void MovingItemSprite::syncPosition() {
    // position is the lower left corner of the box and the picture goes to its centre: (32, 48)
    // with size 16 x 16 gives (40, 56).
    setPosition(qe::Vec2(float(double(position.x) + double(size.width) * 0.5),
                         float(double(position.y) + double(size.height) * 0.5)));
}

void MovingItemSprite::setPosition(const qe::Vec2& p) {
    // Compared before the base call, which overwrites the old position.
    bool changed = p != getPosition();
    qe::Sprite::setPosition(p);
    if (changed && isRunning()) notifyObserver(nullptr);
}

// Goes through the other overload so that the change test applies to both forms.
void MovingItemSprite::setPosition(float x, float y) { setPosition(qe::Vec2(x, y)); }

void MovingItemSprite::notifyObserver(PositionObserver*) const {}

bool MovingItemSprite::addComponent(qe::Component* component) {
    bool added = qe::Sprite::addComponent(component);
    // update() drives the components through updateComponents(), so the node's own scheduled
    // update is switched off after each addition.
    unscheduleUpdate();
    return added;
}

void MovingItemSprite::updateComponents(const float& dt) {
    if (!_components.empty()) qe::Sprite::updateComponents(dt);
}

void MovingItemSprite::onEnter() {
    qe::Sprite::onEnter();
    if (itemType != ITEM_COIN) return;
    if (qe::Action* spin = StaticItemSprite::createCoinSpin(StaticItemSprite::COIN_SPIN_FRAME_SECONDS)) runAction(spin);
}

void MovingItemSprite::onExit() {
    qe::Sprite::onExit();
    // Coins come out only of a treasure marked as eaten; one that leaves the scene for another
    // reason releases none.
    if (eaten && itemType == ITEM_TREASURE) TreasureCoinSprite::releaseCoins(treasureCoins, getPosition());
}
