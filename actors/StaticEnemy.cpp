/*
 * Builds hazards from a table of kinds and moves them once per level step: spikes grow and shrink,
 * risers travel a fixed distance, spiders turn at tiles and gears only spin. update() runs the
 * components, sits out any pause, moves the enemy by its kind and then syncs the sprite, which
 * also notifies position observers such as the spider's thread. The physics box is worked out from
 * position, size, insets and, for spikes, reach. Death takes two calls: hurt() records the cause,
 * and doDeadAnimation() reads it.
 */
#include "actors/StaticEnemy.h"

#include "actors/SpiderWeb.h"
#include "engine/2d/Director.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"
#include "map/TiledLayer.h"
#include "toolkit/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

// What sets each kind apart. Insets and offsets are design points.
struct Kind {
    int type;
    const char* frame;
    qe::Vec2 anchor;
    float insetLeft, insetRight, insetTop, insetBottom;
    qe::Vec2 offset;
    bool bulletProof;
    bool unstompable;
    int phase;  // 0 for the kinds that do not move
};

constexpr qe::Vec2 kMiddle(0.5f, 0.5f);
constexpr qe::Vec2 kMiddleBottom(0.5f, 0.f);
constexpr qe::Vec2 kMiddleTop(0.5f, 1.f);

// A row here is all that isStaticEnemy and initWithType need to accept a type. A type without a
// row makes creation fail.
constexpr Kind kKinds[] = {
    {STATIC_GEAR, "images/enemies/gear.png", kMiddle, 22, 22, 22, 22, {}, true, true, 0},
    {STATIC_RISER, "images/enemies/enemy5_1.png", kMiddle, 15, 14, 30, 0, {}, false, true,
     StaticEnemy::PHASE_UP},
    {STATIC_SPIDER, "images/enemies/enemy9_1.png", kMiddle, 10, 10, 20, 15, {}, false, false,
     StaticEnemy::PHASE_DOWN},
    {STATIC_SPIKE, "images/enemies/static_spike.png", kMiddle, 0, 0, 4, 0, {}, true, true, 0},
    {SPIKE_UP, "images/enemies/normal_spike_up_spike.png", kMiddleBottom, 7, 7, 0, 0, {}, true,
     true, StaticEnemy::PHASE_DOWN},
    {SPIKE_DOWN, "images/enemies/normal_spike_down_spike.png", kMiddleTop, 7, 7, 0, 0, {}, true,
     true, StaticEnemy::PHASE_DOWN},
    {LONG_SPIKE_UP, "images/enemies/long_spike_up_spike.png", kMiddleBottom, 5, 5, 9, 9, {5, 3},
     true, true, StaticEnemy::PHASE_DOWN},
    {LONG_SPIKE_DOWN, "images/enemies/long_spike_down_spike.png", kMiddleTop, 5, 5, 9, 9,
     {5, -170}, true, true, StaticEnemy::PHASE_DOWN},
};

const char* const kStompSound = "sounds/sound_hitbybullet.mp3";
const char* const kShotSound = "sounds/sound_treat.mp3";

// One second on animClock, counted in thousandths of a 1/60 second frame: 60 * 1000.
constexpr int kMillisPerSecond = 60000;
constexpr float kGearTurnSeconds = 5.f;  // one full turn
constexpr float kFullTurnDegrees = 360.f;
constexpr float kSpikeOutSeconds = 1.5f;
constexpr float kSpikeHiddenSeconds = 3.f;
constexpr float kTurnPauseSeconds = 2.f;     // riser and spider, at each end
constexpr double kRiserTravel = 2.0 * 54.0;  // design points
constexpr float kSpiderFeelAbove = 30.f;     // design points the spider's box bottom is raised by for its tile scan
constexpr float kDeathSeconds = 0.3f;
constexpr float kDeathJumpHeight = 50.f;  // design points

float contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

float scaled(float designPoints) { return designPoints / contentScale(); }

const Kind* kindOf(int type) {
    for (const Kind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

} // namespace

// Drops the reference to a thread that is still attached; removeFromParentAndCleanup has already
// cleared it otherwise.
StaticEnemy::~StaticEnemy() { qe::releaseAndNull(web); }

bool StaticEnemy::isStaticEnemy(int gid) { return kindOf(gid) != nullptr; }

StaticEnemy* StaticEnemy::create(int type, float x, float y, float insetLeft_, float insetRight_, float insetTop_,
                                 float insetBottom_) {
    auto* enemy = new StaticEnemy();
    return qe::createWith(enemy, enemy->initWithType(type, x, y, insetLeft_, insetRight_, insetTop_, insetBottom_));
}

bool StaticEnemy::initWithType(int type, float x, float y, float insetLeft_, float insetRight_, float insetTop_,
                               float insetBottom_) {
    insetLeft = insetLeft_;
    insetRight = insetRight_;
    insetTop = insetTop_;
    insetBottom = insetBottom_;
    const Kind* kind = kindOf(type);
    if (!kind || !initWithSpriteFrameName(kind->frame)) return false;
    insetLeft = scaled(kind->insetLeft);
    insetRight = scaled(kind->insetRight);
    insetTop = scaled(kind->insetTop);
    insetBottom = scaled(kind->insetBottom);
    bulletProof = kind->bulletProof;
    unstompable = kind->unstompable;
    phase = kind->phase;
    setAnchorPoint(kind->anchor);
    if (type == STATIC_GEAR)
        runAction(qe::RepeatForever::create(qe::RotateBy::create(kGearTurnSeconds, kFullTurnDegrees)));
    enemyType = type;
    position = qe::Vec2(x + scaled(kind->offset.x), y + scaled(kind->offset.y));
    // The full picture size, kept even while a spike's texture rectangle shrinks; the box and the
    // sprite's placement both rely on that.
    size = qe::Sprite::getBoundingBox().size;
    baseY = position.y;
    textureRect = getTextureRect();
    // Spikes start fully out, and as their table phase is PHASE_DOWN they sink first.
    reach = textureRect.size.height;
    syncPosition();
    return true;
}

// This is a range test, so any type numbered between SPIKE_UP and LONG_SPIKE_DOWN is treated as a
// growing spike.
bool StaticEnemy::isGrowingSpike() const { return enemyType >= SPIKE_UP && enemyType <= LONG_SPIKE_DOWN; }

// --- The step ------------------------------------------------------------------------

void StaticEnemy::update(float dt, TiledLayer* groundLayer) {
    // Nothing moves before the first entry into the view area. Leaving the view does not clear
    // activated, so the enemy goes on moving while hidden.
    if (!activated) return;
    // A step of 1/60 second gives about 1000, which makes t below about 1. Movement by t is
    // therefore about 60 points per second.
    frameMillis = int(dt * 60.f * 1000.f);
    animClock += frameMillis;
    if (animClock > kMillisPerSecond - 1) animClock -= kMillisPerSecond;
    if (dead) return;
    updateComponents(dt);
    // Checked again because a component may have killed the enemy during updateComponents.
    if (dead) return;
    if (waitTime > 0.f) {
        waitTime -= dt;
        // A pause that ends exactly on 0 still uses up this step. One that runs past it, such as
        // 0.01 left with a dt of 0.016, is set to 0 and the enemy moves at once.
        if (waitTime >= 0.f) return;
        waitTime = 0.f;
    }
    float t = float(frameMillis) / 1000.f;
    if (isGrowingSpike())
        stepGrowingSpike(t);
    else if (enemyType == STATIC_RISER)
        stepRiser(t);
    else if (enemyType == STATIC_SPIDER)
        stepSpider(t, groundLayer);
    syncPosition();
}

// Changes reach by t and turns round only once it passes an end. From 0.5 with t = 1, a sinking
// spike gets -0.5, so it is hidden, set to 0, switched to PHASE_UP and paused for 3 seconds. Past
// full height it is cut back, switched to PHASE_DOWN and paused for 1.5 seconds.
void StaticEnemy::stepGrowingSpike(float t) {
    if (phase == PHASE_UP) {
        reach += t;
        setVisible(true);
    } else {
        reach -= t;
    }
    const float fullHeight = textureRect.size.height;
    if (reach < 0.f) {
        setVisible(false);
        phase = PHASE_UP;
        waitTime = kSpikeHiddenSeconds;
        reach = 0.f;
    } else if (reach > fullHeight) {
        waitTime = kSpikeOutSeconds;
        reach = fullHeight;
        phase = PHASE_DOWN;
    }
    // The tip is what shows: the top of an upward picture, the bottom of a downward one.
    qe::Rect shown = textureRect;
    // Cutting the height alone keeps the upper part of the picture. A downward spike must also
    // shift the origin: height 80 and reach 30 move it by 50, leaving the lowest 30.
    shown.size.height = reach;
    if (enemyType == SPIKE_DOWN || enemyType == LONG_SPIKE_DOWN)
        shown.origin.y = textureRect.origin.y + textureRect.size.height - reach;
    if (!shown.equals(qe::Rect::ZERO)) setTextureRect(shown);
}

void StaticEnemy::stepRiser(float t) {
    position.y += phase == PHASE_UP ? t : -t;
    // The travel is 108 design points, so with a content scale of 2 and baseY 100 the riser turns
    // at 154. Each end is set exactly, so overshoot does not add up.
    const double top = double(baseY) + kRiserTravel / double(contentScale());
    if (double(position.y) > top) {
        position.y = float(top);
        phase = PHASE_DOWN;
        waitTime = kTurnPauseSeconds;
    } else if (position.y < baseY) {
        position.y = baseY;
        phase = PHASE_UP;
        waitTime = kTurnPauseSeconds;
    }
}

// Moves first and looks for a tile afterwards. The step is not undone on contact; the flipped
// phase makes the next scan look the other way. Without a ground layer the spider keeps its
// direction.
void StaticEnemy::stepSpider(float t, TiledLayer* groundLayer) {
    position.y += phase == PHASE_UP ? t : -t;
    if (!groundLayer || !spiderMeetsTile(groundLayer)) return;
    phase = phase == PHASE_UP ? PHASE_DOWN : PHASE_UP;
    waitTime = kTurnPauseSeconds;
}

// Rising it feels the row of its box's top; sinking, the row under its box.
bool StaticEnemy::spiderMeetsTile(TiledLayer* groundLayer) const {
    // Without a tile size the divisions below would have no usable result, so no tile is reported.
    if (tileSize.width <= 0.f || tileSize.height <= 0.f) return false;
    qe::Rect box = getPlatformCollisionBound();
    const float raise = scaled(kSpiderFeelAbove);
    // Raising the origin and cutting the height by the same amount leaves the top edge in place,
    // so only the sinking spider turns earlier.
    box.origin.y += raise;
    box.size.height -= raise;
    auto col = [&](float x) { return int(std::floor(x / tileSize.width)); };
    // Rows count downwards from the top of the map while y grows upwards. With 20 rows of height
    // 32, y = 100 gives 20 - ceil(3.125) = 16.
    auto row = [&](float y) { return int(float(mapRows) - std::ceil(y / tileSize.height)); };
    const int c0 = col(box.getMinX()), c1 = col(box.getMaxX());
    const int r0 = row(box.getMinY()), r1 = row(box.getMaxY());
    const int scanRow = phase == PHASE_UP ? std::max(r1, 0) : std::min(mapRows, r0 + 1);
    // Columns outside the map are skipped, and one non-zero tile anywhere across the box's width
    // is enough.
    for (int c = std::max(c0, 0); c < std::min(mapCols, c1 + 1); ++c)
        if (groundLayer->getTileGIDAt(qe::Vec2(float(c), float(scanRow))) != 0) return true;
    return false;
}

// --- Box -----------------------------------------------------------------------------

qe::Rect StaticEnemy::getPlatformCollisionBound() const {
    const float width = size.width - insetLeft - insetRight;
    if (!isGrowingSpike())
        return qe::Rect(position.x + insetLeft, position.y + insetBottom, width, size.height - insetTop - insetBottom);
    // The box grows with the visible part. An upward spike keeps its bottom edge and moves its
    // top; a downward one keeps its top. With position.y 100, height 60, no vertical insets and
    // reach 20, a downward box spans 140 to 160.
    const float height = reach - insetTop - insetBottom;
    if (enemyType == SPIKE_UP || enemyType == LONG_SPIKE_UP)
        return qe::Rect(position.x + insetLeft, position.y + insetBottom, width, height);
    return qe::Rect(position.x + insetLeft, position.y + size.height + insetTop - reach, width, height);
}

void StaticEnemy::syncPosition() {
    const qe::Vec2& anchor = getAnchorPoint();
    // position is the bottom-left corner, while the sprite is placed by its anchor. Spikes are
    // anchored at their base edge, so that edge stays put as the picture shrinks.
    qe::Sprite::setPosition(qe::Vec2(position.x + size.width * anchor.x, position.y + size.height * anchor.y));
    notifyObserver(nullptr);
}

void StaticEnemy::notifyObserver(PositionObserver* observer) const { notifyPosition(observer, this, getPosition()); }

// --- View and life -------------------------------------------------------------------

void StaticEnemy::onEnterGameViewArea() {
    inViewArea = true;
    activated = true;
    setVisible(true);
}

void StaticEnemy::onExitGameViewArea() {
    inViewArea = false;
    setVisible(false);
}

void StaticEnemy::hurt(const bool& byBullet) {
    dead = true;
    // Must be set before doDeadAnimation() runs, which chooses by it.
    killedByBullet = byBullet;
    SoundManager::getInstance()->playSound(byBullet ? kShotSound : kStompSound);
}

void StaticEnemy::doDeadAnimation() {
    stopAllActions();
    // Kinds other than the spider that were not shot just stop their actions here and stay in the
    // scene.
    if (!killedByBullet && enemyType != STATIC_SPIDER) return;
    setFlippedY(true);
    auto* fall = qe::Spawn::create(qe::JumpBy::create(kDeathSeconds, qe::Vec2(0.f, 0.f), scaled(kDeathJumpHeight), 1),
                                   qe::FadeOut::create(kDeathSeconds), nullptr);
    // The hop and the fade run together for 0.3 seconds; removal comes last in the sequence so
    // that both can finish.
    runAction(qe::Sequence::create(fall, qe::RemoveSelf::create(true), nullptr));
}

void StaticEnemy::attachWeb(SpiderWeb* thread) {
    // The old thread leaves the observers before its reference is dropped, so no notice can reach
    // a released object. Passing null just detaches it.
    if (web) removeObserver(web);
    qe::setRetained(web, thread);
    if (web) registerObserver(web);
}

void StaticEnemy::removeFromParentAndCleanup(bool cleanup) {
    // The thread is removed along with its spider. The retained reference keeps it alive through
    // both calls and is released last; a second removal finds web null and skips this part.
    if (web) {
        removeObserver(web);
        web->removeFromParentAndCleanup(cleanup);
        qe::releaseAndNull(web);
    }
    qe::Sprite::removeFromParentAndCleanup(cleanup);
}

bool StaticEnemy::addComponent(qe::Component* component) {
    bool added = qe::Sprite::addComponent(component);
    // Leaves the components to updateComponents, which update() calls, so they follow the level
    // step and its activated and dead checks.
    unscheduleUpdate();
    return added;
}

void StaticEnemy::updateComponents(const float& dt) {
    if (!_components.empty()) qe::Sprite::updateComponents(dt);
}
