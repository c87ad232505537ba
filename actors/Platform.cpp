/*
 * Moves a ledge by one displacement per call to update(): the kind's rule sets the vertical
 * velocity or starts a sequence, a polyline replaces that velocity, and the result goes to the box
 * and then to the sprite. The standing flag the rules read is the one Player::landOnPlatforms left
 * behind, and that method in turn uses the previous position and the velocity kept here to land
 * and carry the hero. Breaking and hiding hand their pictures to separate sprites in the parent,
 * which run their own actions.
 */
#include "actors/Platform.h"

#include "engine/2d/Director.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Ref.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRiseSpeed = 1.11f;   // points per frame, not scaled
constexpr float kSinkSpeed = 3.35f;   // points per frame, not scaled
constexpr float kPathSpeed = 1.8f;    // points per frame, not scaled
constexpr float kBreakDelay = 0.7f;   // seconds of standing
constexpr float kMaxSink = 1188.f;    // design points

// The broken halves: a tip past the vertical, back to hanging, then gone.
constexpr float kPieceTipAngle = 105.f;   // degrees, mirrored for the right half
constexpr float kPieceHangAngle = 90.f;
constexpr float kPieceTurnTime = 0.2f;    // seconds, each turn
constexpr float kPieceFadeTime = 0.2f;

// The shake of kind 138 (seconds, degrees).
constexpr float kShakeDelay = 0.5f;
constexpr float kShakeAngle = 5.f;
constexpr float kShakeQuarterTime = 0.03f;
constexpr unsigned kShakeCount = 4;
constexpr float kShakeFadeTime = 0.48f;
constexpr uint8_t kShakeFadeOpacity = 128;
constexpr float kVanishTime = 0.4f;
constexpr float kDropTime = 1.f;       // not solid
constexpr float kReturnFadeTime = 0.5f;
constexpr float kReturnTurnTime = 0.1f;

const char* const kBrokenLeftFrame = "images/platforms/platform_broken_left.png";
const char* const kBrokenRightFrame = "images/platforms/platform_broken_right.png";
const char* const kHideFrame = "images/platforms/platform_hide.png";

float contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

// The kind's sprite frame; null for an unknown kind.
const char* frameForKind(int type) {
    switch (type) {
    case Platform::BREAKING: return "images/platforms/platform_break.png";
    case Platform::SINKING: return "images/platforms/platform_down.png";
    case Platform::HIDING: return kHideFrame;
    case Platform::NORMAL: return "images/platforms/platform_normal.png";
    case Platform::FALLING: return "images/platforms/platform_fall.png";
    default: return nullptr;
    }
}

// One broken half, hanging from the corner at `corner` and falling off; `sense` 1 left, -1 right.
void dropPiece(qe::Node* parent, int z, const char* frame, const qe::Vec2& anchor, const qe::Vec2& corner,
               float sense) {
    // The anchor is the outer top corner, so the half swings about that point like a hinge: it
    // turns to 105 degrees, comes back to 90 and fades, 0.6 seconds in all before it removes
    // itself. A missing frame just leaves this half out.
    qe::Sprite* piece = qe::Sprite::createWithSpriteFrameName(frame);
    if (!piece) return;
    piece->setAnchorPoint(anchor);
    piece->setPosition(corner);
    parent->addChild(piece, z);
    piece->runAction(qe::Sequence::create(qe::RotateTo::create(kPieceTurnTime, sense * kPieceTipAngle),
                                          qe::RotateTo::create(kPieceTurnTime, sense * kPieceHangAngle),
                                          qe::FadeOut::create(kPieceFadeTime), qe::RemoveSelf::create()));
}

} // namespace

// The size stays empty until initWithKind has a frame to measure. The previous position starts
// equal to the position, so the hero's landing test has a real former top to compare in the first
// step.
Platform::Platform(int type, float x, float y)
    : MovingObject(qe::Vec2(x, y), qe::Size()),
      riseSpeed(kRiseSpeed),
      sinkSpeed(kSinkSpeed),
      pathSpeed(kPathSpeed),
      breakDelay(kBreakDelay),
      platformType(type),
      maxSink(kMaxSink / contentScale()),
      startPosition(x, y),
      pathTarget(x, y) {
    prevPosition = position;
}

Platform::~Platform() = default;

Platform* Platform::create(const int& type, const int& x, const int& y) {
    auto* platform = new Platform(type, float(x), float(y));
    if (!platform->initWithKind()) {
        delete platform;
        return nullptr;
    }
    platform->autorelease();
    return platform;
}

bool Platform::initWithKind() {
    const char* frame = frameForKind(platformType);
    if (!frame || !initWithSpriteFrameName(frame)) return false;
    setAnchorPoint(qe::Vec2::ANCHOR_BOTTOM_LEFT);
    size = qe::Sprite::getBoundingBox().size;
    setPosition(position);
    return true;
}

// ---------------------------------------------------------------------- path

void Platform::setPoints(const std::vector<qe::Vec2>& points) {
    pathPoints = points;
    if (pathPoints.empty()) return;
    pathIndex = getIndex();
    pathTarget = pathPoints[size_t(pathIndex)];
}

// Tests the segment's bounding rectangle and not the line itself, and the first match wins. With
// points (0,0), (100,0), (100,50) and position (100,20), the first segment fails on y, the second
// matches and index 2 is returned.
int Platform::getIndex() const {
    const size_t n = pathPoints.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        if (inRange(pathPoints[i], pathPoints[j], position)) return int(j);
    }
    return 0;
}

bool Platform::inRange(float a, float b, float c) { return (a <= c && c <= b) || (b <= c && c <= a); }

bool Platform::inRange(const qe::Vec2& a, const qe::Vec2& b, const qe::Vec2& p) {
    return inRange(a.x, b.x, p.x) && inRange(a.y, b.y, p.y);
}

// ---------------------------------------------------------------------- step

void Platform::onEnterGameViewArea() {
    inViewArea = true;
    activated = true;
    setVisible(true);
}

void Platform::onExitGameViewArea() {
    // activated is not cleared here, so a platform seen once goes on moving out of view; leaving
    // the area hides just the picture.
    inViewArea = false;
    setVisible(false);
}

void Platform::update(float dt) {
    if (removed) {
        unscheduleUpdate();
        return;
    }
    if (!activated) return;
    // Time is cut to whole thousandths of a 1/60 second frame: at 30 frames per second this gives
    // about 2000 and t about 2, so speeds in points per frame keep their pace at other frame
    // rates.
    const int frameMillis = int(dt * 60.f * 1000.f);
    const float t = float(frameMillis) / 1000.f;
    updateComponents(dt);
    prevPosition = position;
    prevVelocity = velocity;
    stepKind(dt, t);
    // The path comes after the kind's rule and overwrites both velocity components, so a ledge
    // with points does not sink or rise.
    if (!pathPoints.empty()) followPath(t);
    position += velocity;
    setPosition(position);
}

void Platform::stepKind(float dt, float t) {
    switch (platformType) {
    case BREAKING:
        if (heroStanding) {
            standTime += dt;
            if (standTime >= breakDelay) broken();
        }
        break;
    case SINKING:
        if (heroStanding) sink(t);
        else rise(t);
        break;
    case HIDING:
        if (heroStanding && !hiding) {
            // Set before the sequence starts and cleared by its return callback, so standing on
            // does not restart it.
            hiding = true;
            doHideAction();
        }
        break;
    case FALLING:
        if (heroStanding) sink(t);
        else velocity.y = 0.f;
        break;
    default: break;
    }
}

void Platform::sink(float t) { velocity.y = startPosition.y - position.y < maxSink ? -sinkSpeed * t : 0.f; }

void Platform::rise(float t) {
    // The remaining distance caps the step: 0.5 points below the start at t = 1 gives 0.5 instead
    // of 1.11, so the ledge stops at its start without overshooting.
    velocity.y = position.y < startPosition.y ? std::min(startPosition.y - position.y, riseSpeed * t) : 0.f;
}

// Closed path: from the last point straight back to the first. A step that
// would end farther from the point than it starts is cut to land on it, so
// every point is reached exactly (a smaller overshoot is taken back next step).
void Platform::followPath(float t) {
    if (position.distance(pathTarget) == 0.f) {
        pathIndex = (pathIndex + 1) % int(pathPoints.size());
        pathTarget = pathPoints[size_t(pathIndex)];
    }
    qe::Vec2 d = pathTarget - position;
    qe::Vec2 v = d.getNormalized() * pathSpeed * t;
    // At t = 1 the step is 1.8. A target 0.5 away would be passed by 1.3, more than 0.5, so the
    // step becomes 0.5. A target 1 away is passed by 0.8, which is allowed, and the next step is
    // cut to 0.8.
    if ((position + v).distance(pathTarget) > position.distance(pathTarget)) v = d;
    velocity = v;
}

qe::Rect Platform::getPlatformCollisionBound() const { return getBoundingBox(); }

// ----------------------------------------------------------------- sequences

void Platform::broken() {
    // The flag is set first and the box read while the ledge is still in place; the halves go to
    // the parent because they must outlive the ledge.
    removed = true;
    const qe::Rect box = getBoundingBox();
    if (qe::Node* parent = getParent()) {
        const int z = getLocalZOrder();
        dropPiece(parent, z, kBrokenLeftFrame, qe::Vec2::ANCHOR_TOP_LEFT, qe::Vec2(box.getMinX(), box.getMaxY()),
                  1.f);
        dropPiece(parent, z, kBrokenRightFrame, qe::Vec2::ANCHOR_TOP_RIGHT, qe::Vec2(box.getMaxX(), box.getMaxY()),
                  -1.f);
    }
    setVisible(false);
    // Kept to the end of the frame: the step that broke it is still running.
    retain();
    autorelease();
    removeFromParentAndCleanup(true);
}

void Platform::doHideAction() {
    stopAllActions();
    // Opacity, not visibility, hides the ledge, since the culling calls set visibility themselves
    // and would show it again. It stays solid while the copy shakes.
    setOpacity(0);
    qe::Node* parent = getParent();
    qe::Sprite* shaking = parent ? qe::Sprite::createWithSpriteFrameName(kHideFrame) : nullptr;
    if (shaking) {
        const qe::Rect box = getBoundingBox();
        shaking->setPosition(box.getMidX(), box.getMidY());
        parent->addChild(shaking, getLocalZOrder() + 1);
    }

    // Held until the sequence ends or is cleaned up with the level.
    qe::RefPtr<Platform> self(this);
    // The hero's landing test skips a platform whose solid flag is off, so he falls through from
    // this moment, 0.5 + 0.48 + 0.4 = 1.38 seconds after the sequence began.
    auto* drop = qe::CallFunc::create([self] { self->solid = false; });
    auto* back = qe::CallFunc::create([self] {
        self->solid = true;
        self->hiding = false;
        self->runAction(qe::Spawn::create(qe::FadeIn::create(kReturnFadeTime),
                                          qe::RotateTo::create(kReturnTurnTime, 0.f)));
    });
    if (!shaking) {
        // Without its shaking picture the ledge still drops the hero and
        // comes back on time; left hidden it would stay solid for ever.
        runAction(qe::Sequence::create(qe::DelayTime::create(kShakeDelay + kShakeFadeTime + kVanishTime), drop,
                                       qe::DelayTime::create(kDropTime), back));
        return;
    }
    // The three turns, -5, +10 and -5 degrees, cancel out. One wobble takes 0.12 seconds, so four
    // fill the 0.48 seconds of the fade beside them.
    auto* wobble = qe::Sequence::create(qe::RotateBy::create(kShakeQuarterTime, -kShakeAngle),
                                        qe::RotateBy::create(2.f * kShakeQuarterTime, 2.f * kShakeAngle),
                                        qe::RotateBy::create(kShakeQuarterTime, -kShakeAngle));
    shaking->runAction(qe::Sequence::create(
        qe::DelayTime::create(kShakeDelay),
        qe::Spawn::create(qe::Repeat::create(wobble, kShakeCount), qe::FadeTo::create(kShakeFadeTime, kShakeFadeOpacity)),
        qe::FadeOut::create(kVanishTime), drop, qe::DelayTime::create(kDropTime), back, qe::RemoveSelf::create()));
}

// ------------------------------------------------------------------- picture

void Platform::setPosition(const qe::Vec2& p) {
    // Compared before the base call overwrites the old place, so a resting ledge does not bother
    // its observers.
    const bool moved = p != getPosition();
    qe::Sprite::setPosition(p);
    if (moved) notifyObserver(nullptr);
}

void Platform::setPosition(float x, float y) { setPosition(qe::Vec2(x, y)); }

void Platform::notifyObserver(PositionObserver* observer) const { notifyPosition(observer, this, getPosition()); }

bool Platform::addComponent(qe::Component* component) {
    bool added = qe::Sprite::addComponent(component);
    unscheduleUpdate();
    return added;
}

void Platform::updateComponents(const float& dt) {
    if (!_components.empty()) qe::Sprite::updateComponents(dt);
}
