/*
 * Steps the hero once per frame: buttons, springs and gravity become a velocity, the velocity
 * moves the box, and the move is then corrected against platforms, ground tiles and the level's
 * edges while items and enemies are touched. The button methods record wishes and timers, which
 * the next update() consumes and landing() clears. Velocity is a displacement per step, and timers
 * count frameMillis, of which a 1/60 second frame has about 1000. Lost lives go through LevelData,
 * and lives here is a copy of its count. The picture is chosen after the collisions, from the
 * state they leave.
 */
#include "actors/Player.h"

#include "actors/CollisionFlags.h"
#include "actors/Enemy.h"
#include "actors/MovingItemSprite.h"
#include "actors/Platform.h"
#include "actors/SpringSprite.h"
#include "actors/StaticEnemy.h"
#include "actors/BoostIncreaseBulletComp.h"
#include "actors/BoostIncreaseHPComp.h"
#include "actors/BoostIndicators.h"
#include "actors/BoostJumpHighComp.h"
#include "actors/BoostMagnetComp.h"
#include "actors/BoostMoveSpeedComp.h"
#include "actors/BoostShieldComp.h"
#include "actors/BoostWeightComp.h"
#include "engine/2d/Director.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInterval.h"
#include "level/LevelData.h"
#include "map/Tile.h"
#include "map/TiledLayer.h"
#include "toolkit/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const char* const kStandFramePattern = "images/player/stand_%d.png";
const char* const kRunFramePattern = "images/player/run_%d.png";
const char* const kJumpFrame = "images/player/jump.png";
const char* const kJumpSound = "sounds/sound_jump.mp3";
const char* const kLostLifeSound = "sounds/sound_losthp.mp3";
const char* const kCoinSound = "sounds/sound_coin.mp3";
const char* const kPropSound = "sounds/sound_collectprop.mp3";
const char* const kTimeSound = "sounds/sound_getTime.mp3";
const char* const kLifeSound = "sounds/sound_getLife.mp3";

constexpr int kMillisPerSecond = 60000;
constexpr int kExtraTimeSeconds = 15;
constexpr float kBlinkFadeSeconds = 0.1f;
constexpr float kMinHazardReach = 7.f;   // design points: a spike this short does not hurt
constexpr float kBuriedLift = 2.f;       // points, not scaled
constexpr float kBuriedNudge = 5.f;      // points, not scaled
constexpr int kWedgeRowsAbove = 2;       // floor tile this many rows above the wall tile

float contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

qe::SpriteFrame* retainedFrame(const char* pattern, int number) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, number);
    qe::SpriteFrame* frame = qe::SpriteFrameCache::getInstance()->requireSpriteFrame(name);
    if (frame) frame->retain();
    return frame;
}

// Index of the first entry not less than n, less one, floored at 0.
template <size_t N>
int frameForTime(const std::array<int, N>& times, int n) {
    // The entries are upper ends: with runTimes, n = 0 to 10 gives 0, 11 gives 1 and 60 gives 5.
    // The result is at most N - 2 as long as n does not exceed the last entry, 60, which the wrap
    // of animClock in update() ensures.
    int i = int(std::lower_bound(times.begin(), times.end(), n) - times.begin());
    return std::max(i, 1) - 1;
}

} // namespace

const std::array<int, 4> Player::standTimes = {0, 20, 40, 60};
const std::array<int, 7> Player::runTimes = {0, 10, 20, 30, 40, 50, 60};
// Twelve slots of five ticks run through the six run pictures twice a second; fastRunFrames maps
// slot 6 back to picture 0.
const std::array<int, 13> Player::fastRunTimes = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60};
const std::array<int, 12> Player::fastRunFrames = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5};

Player::Player(float x, float y, float w, float h, float insetLeft_, float insetRight_, float insetTop_,
               float insetBottom_, const qe::Size& tileSize_, int rows, int cols)
    : GameObject(x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_, tileSize_, rows, cols) {}

Player::~Player() {
    for (qe::SpriteFrame* frame : standFrames)
        if (frame) frame->release();
    for (qe::SpriteFrame* frame : runFrames)
        if (frame) frame->release();
    if (jumpFrame) jumpFrame->release();
}

Player* Player::create(float x, float y, float w, float h, float insetLeft_, float insetRight_, float insetTop_,
                       float insetBottom_, const qe::Size& tileSize_, int rows, int cols) {
    auto* hero = new Player(x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_, tileSize_, rows, cols);
    if (!hero->init(x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_, tileSize_, rows, cols)) {
        delete hero;
        return nullptr;
    }
    hero->autorelease();
    return hero;
}

bool Player::init(float x, float y, float w, float h, float insetLeft_, float insetRight_, float insetTop_,
                  float insetBottom_, const qe::Size& tileSize_, int rows, int cols) {
    if (!initWithSpriteFrameName("images/player/stand_1.png")) return false;
    for (int i = 0; i < int(standFrames.size()); ++i) standFrames[size_t(i)] = retainedFrame(kStandFramePattern, i + 1);
    for (int i = 0; i < int(runFrames.size()); ++i) runFrames[size_t(i)] = retainedFrame(kRunFramePattern, i + 1);
    jumpFrame = qe::SpriteFrameCache::getInstance()->requireSpriteFrame(kJumpFrame);
    if (jumpFrame) jumpFrame->retain();
    if (!initialize(x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_)) return false;
    tileSize = tileSize_;
    mapRows = rows;
    mapCols = cols;
    frameMillis = 0;
    animClock = 0;
    syncPosition();
    return true;
}

// --- Buttons -------------------------------------------------------------------------

void Player::onButtonLeftEvent(bool pressed) {
    moveInput = pressed ? -1 : 0;
    setFlippedX(true);
}

void Player::onButtonRightEvent(bool pressed) {
    moveInput = pressed ? 1 : 0;
    setFlippedX(false);
}

void Player::onButtonJumpTouched() {
    if (jumpHoldTime == 0 && !embedded && !isAirborne()) {
        playSound(kJumpSound);
        jumpCount = 1;
        jumpHoldTime = JUMP_HOLD_MILLIS;
        jumpInput = 1;
        return;
    }
    if (!isAirborne()) return;
    // In the air a jump is allowed once more: freely after walking off an edge, or after a ground
    // jump while the unused hold time lies inside the window. jumpCount = 2 then rules out a third
    // jump until landing() resets it.
    bool walkedOff = jumpCount == 0;
    bool inWindow = jumpCount == 1 && jumpHoldTime >= DOUBLE_JUMP_WINDOW_MIN && jumpHoldTime <= DOUBLE_JUMP_WINDOW_MAX;
    if (!walkedOff && !inWindow) return;
    playSound(kJumpSound);
    jumpCount = 2;
    velocity.y = 0.f;
    jumpHoldTime = DOUBLE_JUMP_HOLD_MILLIS;
    jumpInput = 1;
}

void Player::onButtonJumpReleased() {
    // The unused jumpHoldTime is kept, since the double jump window is measured on it.
    if (jumpInput == 1) jumpInput = 0;
}

// --- The step ------------------------------------------------------------------------

void Player::update(float dt, TiledLayer* groundLayer, TiledLayer* itemLayer, std::vector<TiledLayer*> maskLayers,
                    qe::Vector<Enemy*>& enemies, qe::Vector<StaticEnemy*>& staticEnemies,
                    qe::Vector<Platform*>& platforms, qe::Vector<MovingItemSprite*>& movingItems,
                    const qe::Vec2& gravity) {
    // At dt = 1/60 this is about 1000 and t about 1; at 1/30 both double, so per-frame
    // accelerations and limits scale with the real step.
    frameMillis = int(dt * 60.f * 1000.f);
    animClock += frameMillis;
    if (animClock > kMillisPerSecond - 1) animClock -= kMillisPerSecond;
    updateComponents(dt);
    float t = float(frameMillis) / 1000.f;

    applyDirectionInput(t);
    float runLimit = speedMultiplier * maxRunSpeed * t;
    velocity.x = std::clamp(velocity.x, -runLimit, runLimit);
    applySpring();
    applySpringLaunch(t);
    applyJumpHold(t);

    // Both dt and t enter, since velocity is a displacement per step: a gravity.y of -60 adds
    // about -1 per step at 1/60 second.
    velocity.x += dt * gravity.x * t;
    velocity.y += dt * gravity.y * t;
    // The extra pull keeps his feet on a ledge or slope that drops away beneath him. carried,
    // slopeKind and onOneWay still describe the previous step here; giveBackStick undoes the pull
    // when a ledge or slope was left.
    if (carried)
        velocity.y -= platformStick * t;
    else if (slopeKind != 0 || onOneWay)
        velocity.y -= slopeStick * t;
    float fallLimit = jumpMultiplier * maxVerticalSpeed * t;
    velocity.y = std::clamp(velocity.y, -fallLimit, fallLimit);

    wasCarried = carried;
    carried = false;
    prevPosition = position;
    prevVelocity = velocity;
    position += velocity;

    for (TiledLayer* mask : maskLayers) resolveMaskTileCollisions(mask);
    // Platforms come before tiles, because landing on one shifts the box and the tile pass then
    // corrects the shifted place.
    landOnPlatforms(platforms);
    populateCollisionTileArray(groundLayer);
    resolveTileCollisions(false, groundLayer);
    if (itemLayer) resolveItemCollisions(itemLayer);
    touchEnemies(enemies, t);
    // A shield switches the whole test off, so static enemies are not stomped either while it
    // lasts; moving enemies still are.
    if (shieldTime == 0) touchStaticEnemies(staticEnemies, t);
    touchMovingItems(movingItems);
    resolveFrame(0);
    countDownTimers();
    giveBackStick(t);
    clampToLevel();
    syncPosition();
    checkFallOut();
}

void Player::applyDirectionInput(float t) {
    int m = moveInput;
    if (m != 0) {
        if (!isAirborne()) moveState = m < 0 ? MOVE_LEFT : MOVE_RIGHT;
        facing = m < 0 ? -1 : 1;
        float a = velocity.x * float(m) < 0.f ? turnAccel : runAccel;
        if (slopeKind == 0 && !grounded) a = airControl * a;
        velocity.x += a * float(m) * t;
        return;
    }
    // Without input the horizontal speed is kept in the air. On the ground friction wears it down
    // and stops at zero: a speed of 0.3 with a friction step of 0.5 becomes 0, not -0.2.
    if (isAirborne()) return;
    if (velocity.x < 0.f) {
        velocity.x += friction * t;
        if (velocity.x > 0.f) velocity.x = 0.f;
    } else if (velocity.x > 0.f) {
        velocity.x -= friction * t;
        if (velocity.x < 0.f) velocity.x = 0.f;
    }
}

void Player::applySpring() {
    if (!spring) return;
    // The spring moves first so that the box takes its new height. On release the hero forgets the
    // spring, and applySpringLaunch starts in the same step.
    spring->stepFrame();
    position.y = spring->getTop();
    if (spring->released) {
        springLaunchTime = SPRING_LAUNCH_MILLIS;
        spring = nullptr;
    } else {
        velocity.y = 0.f;
    }
}

void Player::applySpringLaunch(float t) {
    if (springLaunchTime == 0) return;
    springLaunchTime -= frameMillis;
    if (springLaunchTime >= 0) {
        animClock = 0;
        animationFrame = 0;
        moveState = MOVE_JUMP;
        velocity.y += jumpAccel * t;
        return;
    }
    int overshoot = -springLaunchTime;
    springLaunchTime = 0;
    velocity.y = float(double(velocity.y) + (double(overshoot) / 1000.0) * double(jumpAccel) * double(t));
}

void Player::applyJumpHold(float t) {
    // Thrust lasts while the button is held and hold time remains, so a longer press jumps higher.
    // This runs before update() applies the stick and clears carried, so both read the same
    // contact state and the pull can be offset.
    if (jumpInput != 1 || jumpHoldTime < 1) return;
    moveState = MOVE_JUMP;
    jumpHoldTime -= frameMillis;
    float k = 1.f;
    if (jumpHoldTime < 0) {
        k = float(-jumpHoldTime) / 1000.f;
        jumpHoldTime = 0;
    }
    // Cancel the extra downward pull the stick step adds while the jump
    // starts from a platform, a slope or a one-way tile.
    if (carried) {
        velocity.y += k * platformStick * t;
    } else if (slopeKind != 0 || onOneWay) {
        velocity.y += k * slopeStick * t;
        if (slopeKind == 2) velocity.y += k * slopeStick * t;
    }
    velocity.y += k * jumpAccel * t;
}

void Player::landOnPlatforms(qe::Vector<Platform*>& platforms) {
    std::vector<Platform*>& list = platforms.data();
    if (list.size() == 1) {
        // The sort below clears the standing flags inside its comparison, which a single entry
        // would not reach, so it is cleared by hand.
        list.front()->setHeroStanding(false);
    } else if (list.size() >= 2) {
        // Lowest first, so of several ledges that qualify the lowest one takes him. This reorders
        // the caller's list itself.
        std::sort(list.begin(), list.end(), [](Platform* a, Platform* b) {
            a->setHeroStanding(false);
            b->setHeroStanding(false);
            return a->position.y < b->position.y;
        });
    }
    qe::Rect box = getPlatformCollisionBound();
    onPlatform = false;
    float bottom = position.y + insetBottom;
    for (Platform* p : list) {
        qe::Rect pBox = p->getBoundingBox();
        if (!p->solid || box.getMaxX() < pBox.getMinX() || box.getMinX() > pBox.getMaxX()) continue;
        // A rising hero passes through. position already contains this step's move, so adding
        // velocity.y looks one step ahead: bottom 101 with velocity -2 reaches a top at 100 and
        // lands.
        if (velocity.y > 0.f || bottom + velocity.y > p->getTop()) continue;
        // His bottom must have been at or above the ledge's top a step ago, otherwise he came from
        // the side or below and is not lifted onto it.
        if (prevPosition.y + insetBottom < p->size.height + p->prevPosition.y) continue;
        p->setHeroStanding(true);
        grounded = true;
        ++contactCount;
        landing();
        carried = true;
        velocity.y = 0.f;
        position.y = p->getTop() - insetBottom;
        onPlatform = true;
        position.x += p->velocity.x;
        return;
    }
}

void Player::touchEnemies(qe::Vector<Enemy*>& enemies, float t) {
    qe::Rect box = getPlatformCollisionBound();
    float heroBottom = position.y + insetBottom;
    float heroMiddle = position.x + size.width / 2;
    for (Enemy* e : enemies) {
        if (!e->isVisible() || e->dead || e->harmlessTime != 0.f) continue;
        qe::Rect eBox = e->getPlatformCollisionBound();
        if (!eBox.intersectsRect(box)) continue;
        // His bottom need only be higher than the enemy's lower edge to count as a stomp, but
        // spiky kinds hurt him instead. The rebound needs a falling hero; after it he is rising,
        // so a second enemy stomped in the same step gives no further one.
        if (heroBottom > eBox.getMinY()) {
            bool spiked = e->enemyType == ENEMY_SPIKY || e->enemyType == ENEMY_CHASER || e->enemyType == ENEMY_HOPPER;
            if (spiked) {
                if (invulnerableTime == 0) hurtUnlessShielded();
            } else {
                e->hurt(false);
                if (velocity.y < 0.f) bounce(t);
            }
            continue;
        }
        if (invulnerableTime != 0) continue;
        if (e->enemyType == ENEMY_SHELL) {
            // When he is not above its lower edge, a shell hurts only while it moves towards him:
            // velocity.x = 2 with his middle to its right counts, a resting shell does not.
            float enemyMiddle = e->position.x + e->size.width / 2;
            bool towards = (e->velocity.x > 0.f && heroMiddle > enemyMiddle) ||
                           (e->velocity.x < 0.f && heroMiddle < enemyMiddle);
            if (!towards) continue;
        }
        hurtUnlessShielded();
    }
}

void Player::touchStaticEnemies(qe::Vector<StaticEnemy*>& staticEnemies, float t) {
    qe::Rect box = getPlatformCollisionBound();
    float heroBottom = position.y + insetBottom;
    double minReach = double(kMinHazardReach) / double(contentScale());
    for (StaticEnemy* s : staticEnemies) {
        if (s->dead || double(s->reach) <= minReach) continue;
        if (!s->getPlatformCollisionBound().intersectsRect(box)) continue;
        if (!s->unstompable && heroBottom > s->position.y + s->insetBottom) {
            s->hurt(false);
            if (velocity.y < 0.f) bounce(t);
        } else if (invulnerableTime == 0) {
            hurt(false);
        }
    }
}

void Player::touchMovingItems(qe::Vector<MovingItemSprite*>& movingItems) {
    qe::Rect box = getPlatformCollisionBound();
    for (MovingItemSprite* item : movingItems) {
        if (item->dead || !item->getPlatformCollisionBound().intersectsRect(box)) continue;
        eatItem(item->itemType);
        // dead keeps a second touch from eating it again before it is removed; eaten tells its
        // onExit to launch treasure coins.
        item->dead = true;
        item->eaten = true;
    }
}

void Player::bounce(float t) { velocity.y = float(2.0 * double(jumpAccel) * double(t)); }

void Player::hurtUnlessShielded() {
    if (shieldTime == 0) hurt(false);
}

void Player::countDownTimers() {
    if (invulnerableTime != 0) {
        invulnerableTime -= frameMillis;
        if (invulnerableTime <= 0) {
            // Clamped to exactly zero, because the enemy tests compare with zero. Opacity is
            // restored since the blink may stop half faded.
            invulnerableTime = 0;
            stopActionByTag(BLINK_ACTION_TAG);
            setOpacity(255);
        }
    }
    shieldTime = std::max(0, shieldTime - frameMillis);
}

void Player::giveBackStick(float t) {
    // On the step he leaves a slope or ledge for the air, the pull added before the move is taken
    // back from both box and velocity; otherwise he would leave the edge with an extra drop.
    if (slopeKind == 0 && prevSlopeKind != 0 && !grounded) {
        position.y += slopeStick * t;
        velocity.y += slopeStick * t;
    }
    if (!carried && wasCarried && !grounded) {
        position.y += platformStick * t;
        velocity.y += platformStick * t;
    }
}

void Player::clampToLevel() {
    // The top is tested against his centre: with height 40 and levelTop 320, a position.y above
    // 300 is set back to 300. The lower side is left open for checkFallOut.
    if (position.x < 0.f)
        position.x = 0.f;
    else if (position.x + size.width > levelRight)
        position.x = levelRight - size.width;
    else if (double(position.y) + double(size.height) * 0.5 > double(levelTop))
        position.y = float(double(levelTop) - double(size.height) * 0.5);
}

void Player::checkFallOut() {
    if (position.y > FALL_OUT_Y) return;
    playSound(kLostLifeSound);
    dead = true;
    LevelData* level = LevelData::getInstance();
    level->decreaseLife();
    lives = level->lives;
}

// --- Tiles ---------------------------------------------------------------------------

void Player::resolveMaskTileCollisions(TiledLayer* layer) {
    if (!layer) return;
    // The mask is hidden while his box is behind it so that he stays in sight, and shown again
    // once he is clear. The layer is touched only when its state has to change.
    const bool behind = boxOverlapsTileOf(layer);
    if (behind && layer->isVisible())
        layer->setVisible(false);
    else if (!behind && !layer->isVisible())
        layer->setVisible(true);
}

void Player::resolveTileCollisions(bool, TiledLayer* layer) {
    embedded = false;
    TileContacts c;
    gatherTileContacts(c);
    const Collision& wall = c.bestWall;
    const Collision& floor = c.bestFloor;

    // Wedged: a floor two rows above a wall in the same column.
    qe::Vec2 wallCell = coordForPosition(wall.tileCenter);
    // Rows count downwards, so a wall in row 10 and a floor in row 8 of the same column mean he is
    // stuck; column 0 is exempt.
    qe::Vec2 floorCell = coordForPosition(floor.tileCenter);
    if (wall.tileCenter.x == floor.tileCenter.x && int(floorCell.y) == int(wallCell.y) - kWedgeRowsAbove &&
        int(wallCell.x) != 0)
        embedded = true;

    applySlopeContact(c.bestSlope);

    if (floorContactApplies(c)) {
        // A push up counts for a hero who is not rising and a push down for one who is not
        // falling; being embedded forces the landing whatever his speed.
        if ((floor.pushUp && velocity.y <= 0.f) || embedded) {
            landOnFloor(floor);
        } else if (floor.pushDown && velocity.y >= 0.f) {
            hitHead(floor, layer);
        }
    }

    if (wallContactApplies(c) && !embedded) {
        hitWall = true;
        ++contactCount;
        // The cap spreads a deep overlap over several steps instead of throwing him sideways at
        // once. Speed is cleared only when it points into the wall, so he can still walk away.
        float dx = std::clamp(wall.offset.x, -MAX_WALL_CORRECTION, MAX_WALL_CORRECTION);
        position += qe::Vec2(dx, wall.offset.y);
        if ((wall.pushLeft && velocity.x > 0.f) || (wall.pushRight && velocity.x < 0.f)) velocity.x = 0.f;
    }

    // Too much overlap means he is inside the tiles, except on a slope. The lift of 2 points and
    // the nudge of 5, to the left when he faces right, repeat in later steps while he is still
    // found stuck.
    if (c.verticalArea > BURIED_AREA && slopeKind == 0) embedded = true;
    if (embedded) {
        // Lift him out and nudge him back from where he faces.
        grounded = true;
        velocity.y = 0.f;
        position.y += kBuriedLift;
        landing();
        position.x -= kBuriedNudge * float(facing);
    }
}

void Player::hitHead(const Collision& floor, TiledLayer* layer) {
    grounded = true;
    ++contactCount;
    if (!carried) position += floor.offset;
    velocity.y = 0.f;
    moveState = MOVE_FALL;
    // Ends the remaining thrust, which would otherwise press him against the ceiling in the next
    // steps.
    if (springLaunchTime >= 1) springLaunchTime = 0;
    if (jumpHoldTime >= 1) jumpHoldTime = 0;
    if (!layer) return;
    qe::Vec2 cell = coordForPosition(floor.tileCenter);
    int gid = int(layer->getTileGIDAt(cell));
    if (Tile::isBreakableGID(gid)) layer->smashTile(cell, gid);
}

void Player::resolveItemCollisions(TiledLayer* layer) {
    if (!layer) return;
    forEachCellUnderBox([&](const qe::Vec2& cell) {
        int gid = int(layer->getTileGIDAt(cell));
        if (gid == 0) return true;
        qe::Sprite* tile = layer->getTileAt(cell);
        if (!tile || !tile->isVisible()) return true;
        eatItem(Tile::itemGIDtoItemType(gid));
        layer->removeChild(tile, true);
        return true;
    });
}

// --- Items and damage ----------------------------------------------------------------

void Player::eatItem(const int& itemType) {
    // Called for item tiles and falling items alike. hud may be null, in which case the boost
    // still starts without its indicator; an unknown type has no effect.
    LevelData* level = LevelData::getInstance();
    switch (itemType) {
    case ITEM_COIN:
        level->addCoins(1);
        playSound(kCoinSound);
        break;
    case ITEM_BULLET:
        level->addBullet();
        addBoostComp<BoostIncreaseBulletComp>(BoostIncreaseBulletComp::COMPONENT_NAME);
        playSound(kPropSound);
        break;
    case ITEM_EXTRA_TIME:
        level->addTime(kExtraTimeSeconds);
        playSound(kTimeSound);
        break;
    case ITEM_LIFE:
        level->addLife();
        addBoostComp<BoostIncreaseHPComp>(BoostIncreaseHPComp::COMPONENT_NAME);
        playSound(kLifeSound);
        break;
    case ITEM_MAGNET:
        if (hud) hud->showEnabledBoostManget();
        addBoostComp<BoostMagnetComp>(BoostMagnetComp::COMPONENT_NAME);
        playSound(kPropSound);
        break;
    case ITEM_SHIELD:
        if (hud) hud->showEnabledBoostShield();
        addBoostComp<BoostShieldComp>(BoostShieldComp::COMPONENT_NAME);
        playSound(kPropSound);
        break;
    case ITEM_SPRING_SHOES:
        if (hud) hud->showEnabledBoostJumpHigh();
        addBoostComp<BoostJumpHighComp>(BoostJumpHighComp::COMPONENT_NAME);
        playSound(kPropSound);
        break;
    case ITEM_SPEEDUP_SHOES:
        if (hud) hud->showEnabledBoostMoveSpeed();
        addBoostComp<BoostMoveSpeedComp>(BoostMoveSpeedComp::COMPONENT_NAME);
        playSound(kPropSound);
        break;
    case ITEM_TREASURE:
        playSound(kPropSound);
        break;
    case ITEM_WEIGHT:
        addBoostComp<BoostWeightComp>(BoostWeightComp::COMPONENT_NAME);
        playSound(kPropSound);
        break;
    default:
        break;
    }
}

void Player::hurt(const bool&) {
    playSound(kLostLifeSound);
    // Callers test shield and invulnerability; this method does not. Setting the time here also
    // keeps a second enemy touched in the same step from taking another life.
    invulnerableTime = HURT_INVULNERABLE_MILLIS;
    LevelData* level = LevelData::getInstance();
    level->decreaseLife();
    lives = level->lives;
    if (lives <= 0) {
        dead = true;
        return;
    }
    auto* blink = qe::RepeatForever::create(
        qe::Sequence::create(qe::FadeOut::create(kBlinkFadeSeconds), qe::FadeIn::create(kBlinkFadeSeconds)));
    blink->setTag(BLINK_ACTION_TAG);
    runAction(blink);
}

void Player::landing() {
    jumpCount = 0;
    jumpHoldTime = 0;
    springLaunchTime = 0;
    // A button still held does not jump again; it has to be touched anew.
    jumpInput = 0;
    GameObject::landing();
}

void Player::playSound(const std::string& file) const { SoundManager::getInstance()->playSound(file); }

// --- Components ----------------------------------------------------------------------

bool Player::addComponent(qe::Component* component) {
    bool added = qe::Sprite::addComponent(component);
    // update() runs the components itself; left scheduled, the node's own update would run them a
    // second time.
    unscheduleUpdate();
    return added;
}

void Player::updateComponents(const float& dt) {
    if (!_components.empty()) qe::Sprite::updateComponents(dt);
}

// --- Picture -------------------------------------------------------------------------

void Player::syncPosition() { setPosition(position.x + size.width * 0.5f, position.y + size.height * 0.5f); }

void Player::setPosition(const qe::Vec2& p) {
    qe::Sprite::setPosition(p);
    if (isRunning()) notifyObserver(nullptr);
}

void Player::setPosition(float x, float y) { setPosition(qe::Vec2(x, y)); }

void Player::notifyObserver(PositionObserver* observer) const { notifyPosition(observer, this, getPosition()); }

void Player::setAnimationState(ANIMATION state, int frame) { GameObject::setAnimationState(state, frame); }

void Player::resolveFrame(int) {
    if (velocity.y < 0.f && !onPlatform) moveState = MOVE_FALL;
    ANIMATION state = ANIMATION_STAND;
    if (moveState == MOVE_LEFT || moveState == MOVE_RIGHT)
        state = ANIMATION_RUN;
    else if (isAirborne())
        state = ANIMATION_JUMP;
    setAnimationState(state, 0);
    advanceAnimationFrame();
}

void Player::advanceAnimationFrame() {
    // An animClock of 10500 gives 11, counted in ticks of 1/60 second. The normal run then shows
    // picture 1, and the fast run takes slot 2, picture 2.
    int n = int(std::ceil(float(animClock) / 1000.f));
    switch (animation) {
    case ANIMATION_JUMP:
        if (jumpFrame) setSpriteFrame(jumpFrame);
        break;
    case ANIMATION_RUN: {
        int frame = speedMultiplier > 1.f ? fastRunFrames[size_t(frameForTime(fastRunTimes, n))]
                                          : frameForTime(runTimes, n);
        animationFrame = frame;
        if (runFrames[size_t(frame)]) setSpriteFrame(runFrames[size_t(frame)]);
        break;
    }
    case ANIMATION_STAND: {
        qe::SpriteFrame* frame = standFrames[size_t(frameForTime(standTimes, n))];
        if (frame) setSpriteFrame(frame);
        break;
    }
    }
}
