/*
 * Runs the enemies: a table row gives a kind its frame, speed and insets, and update moves it step
 * by step. The step applies gravity first, then branches by kind: walkers and the hopper keep that
 * motion, patrollers and the chaser restart from prevPosition, and the swooper takes its place
 * from the sprite's curve. Position is the lower-left corner of the physics box, and syncPosition
 * carries it to the centred sprite at the end. Setting dead ends the stepping; doDeadAnimation
 * then plays the exit and takes the sprite out of its parent.
 */
#include "actors/Enemy.h"

#include "actors/CollisionFlags.h"
#include "actors/Player.h"
#include "engine/2d/Director.h"
#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMove.h"
#include "map/TiledLayer.h"
#include "toolkit/AnimateCreator.h"
#include "toolkit/GameRandom.h"
#include "toolkit/SoundManager.h"

#include <algorithm>
#include <string>

namespace {

// One row of the kind table. Insets are design points; speeds are points
// per frame and stay unscaled.
struct Kind {
    int type;
    const char* firstFrame;
    float velocityX;
    float insetLeft, insetRight, insetTop, insetBottom;
    bool turnsAtLedge;
    const char* walkPattern;  // null: no walk animation
    int walkFrames;
    float walkDelay;  // seconds per frame
};

const Kind kKinds[] = {
    {ENEMY_WALKER, "images/enemies/enemy0_1.png", -1.0f, 3, 4, 6, 0, false, "images/enemies/enemy0_%d.png", 6, 0.1f},
    {ENEMY_VERTICAL_PATROL, "images/enemies/enemy1_1.png", 0.f, 18, 0, 0, 0, false, "images/enemies/enemy1_%d.png", 6,
     0.1f},
    {ENEMY_HORIZONTAL_PATROL, "images/enemies/enemy2_1.png", 0.f, 16, 0, 0, 0, false, "images/enemies/enemy2_%d.png",
     6, 0.1f},
    {ENEMY_SHELL, "images/enemies/enemy3_1.png", -0.5f, 8, 1, 4, 0, true, "images/enemies/enemy3_%d.png", 4, 0.15f},
    {ENEMY_SPIKY, "images/enemies/enemy4_1.png", -1.5f, 5, 0, 0, 0, true, "images/enemies/enemy4_%d.png", 6, 0.08f},
    {ENEMY_CHASER, "images/enemies/enemy6_1.png", 0.f, 5, 0, 0, 14, false, "images/enemies/enemy6_%d.png", 4, 0.08f},
    {ENEMY_SWOOPER, "images/enemies/enemy7_1.png", 0.f, 10, 0, 0, 8, false, nullptr, 0, 0.f},
    {ENEMY_HOPPER, "images/enemies/enemy8_1.png", -2.0f, 29, 0, 0, 0, true, "images/enemies/enemy8_%d.png", 4, 0.1f},
};

const Kind* kindOf(int type) {
    for (const Kind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

const char* const kShellFrame = "images/enemies/enemy3_22.png";
const char* const kTreadedFrame = "images/enemies/enemy0_treaded.png";
const char* const kAlertFrame = "images/enemies/alert_1.png";
const char* const kAlertPattern = "images/enemies/alert_%d.png";
const char* const kStompSound = "sounds/sound_hitbybullet.mp3";
const char* const kShotSound = "sounds/sound_treat.mp3";

constexpr int kAlertFrames = 2;
constexpr float kAlertFrameDelay = 0.1f;  // seconds
constexpr float kAlertRise = 35.f;        // design points above the sprite's top
constexpr int kAlertZ = 1;

// The hopper: a hop every 3 to 5 seconds (tenths of a second), lifting by
// 40 to 60 points (tenths of a point).
constexpr int kHopTenthsMin = 30, kHopTenthsMax = 50;
constexpr int kHopLiftTenthsMin = 400, kHopLiftTenthsMax = 600;

// The swooper's curves, design points.
constexpr double kSwoopRise = 100.0;       // P1: above the middle of swooper and hero
constexpr double kSwoopPass = 150.0;       // P2: past the hero
constexpr double kSwoopHigh = 200.0;       // P3: above the hero
constexpr double kSwoopPull = 250.0;       // P4
constexpr double kSwoopAway = 450.0;       // P5
constexpr double kSwoopExitDepth = 200.0;  // below the map's bottom

// Killed by a projectile: a little hop while fading.
constexpr float kShotJumpSeconds = 0.3f;
constexpr float kShotJumpHeight = 50.f;  // design points
constexpr float kTreadedFadeSeconds = 1.f;

float contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

float windowWidth() { return qe::Director::getInstance()->getWinSize().width; }

bool isPatroller(int type) { return type == ENEMY_VERTICAL_PATROL || type == ENEMY_HORIZONTAL_PATROL; }

bool isWalker(int type) { return type == ENEMY_WALKER || type == ENEMY_SHELL || type == ENEMY_SPIKY; }

} // namespace

// --- Building ------------------------------------------------------------------------

Enemy::Enemy(int type, float x, float y, float w, float h, float insetLeft_, float insetRight_, float insetTop_,
             float insetBottom_, const qe::Size& tileSize_, int rows, int cols, const qe::Vec2& velocity_)
    : GameObject(x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_, tileSize_, rows, cols),
      enemyType(type) {
    velocity = velocity_;
    facing = velocity.x >= 0.f ? 1 : -1;
    moveState = velocity.x >= 0.f ? MOVE_RIGHT : MOVE_LEFT;
}

Enemy::~Enemy() = default;

// Takes over a freshly allocated enemy: on failure it is deleted and null returned, otherwise it
// is autoreleased, so the caller has to add it to a parent or retain it to keep it.
Enemy* Enemy::build(Enemy* enemy) {
    if (!enemy->initEnemy()) {
        delete enemy;
        return nullptr;
    }
    enemy->autorelease();
    return enemy;
}

Enemy* Enemy::create(int type, float x, float y, const qe::Size& tileSize_, int rows, int cols) {
    return build(new Enemy(type, x, y, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, tileSize_, rows, cols));
}

Enemy* Enemy::create(int type, float x, float y, const qe::Vec2& velocity_, const qe::Size& tileSize_, int rows,
                     int cols) {
    return build(new Enemy(type, x, y, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, tileSize_, rows, cols, velocity_));
}

Enemy* Enemy::create(int type, float x, float y, float w, float h, float insetLeft_, float insetRight_,
                     float insetTop_, float insetBottom_, const qe::Vec2& velocity_, const qe::Size& tileSize_,
                     int rows, int cols) {
    return build(new Enemy(type, x, y, w, h, insetLeft_, insetRight_, insetTop_, insetBottom_, tileSize_, rows, cols,
                           velocity_));
}

bool Enemy::initEnemy() {
    const Kind* kind = kindOf(enemyType);
    if (!kind) return false;
    if (kind->velocityX != 0.f) {
        velocity.x = kind->velocityX;
        moveState = MOVE_LEFT;
    }
    float scale = contentScale();
    insetLeft = kind->insetLeft / scale;
    insetRight = kind->insetRight / scale;
    insetTop = kind->insetTop / scale;
    baseInsetTop = insetTop;
    insetBottom = kind->insetBottom / scale;
    turnsAtLedge = kind->turnsAtLedge;
    if (!initWithSpriteFrameName(kind->firstFrame)) return false;
    // The order matters from here: size comes from the frame just set, syncPosition needs half of
    // it to centre the sprite, and spawnPoint records the place the chaser later flies back to.
    size = qe::Sprite::getBoundingBox().size;
    faceFromVelocity();
    syncPosition();
    spawnPoint = position;
    return true;
}

// The art faces left: facing right shows it flipped.
void Enemy::faceFromVelocity() {
    // Zero counts as rightward, so a kind that starts at rest, such as the horizontal patroller,
    // begins with facing 1.
    bool right = velocity.x >= 0.f;
    facing = right ? 1 : -1;
    moveState = right ? MOVE_RIGHT : MOVE_LEFT;
    setFlippedX(right);
}

void Enemy::runFirstAction() {
    const Kind* kind = kindOf(enemyType);
    if (!kind || !kind->walkPattern) return;
    if (qe::Animate* walk = AnimateCreator::createAnimate(kind->walkPattern, 1, kind->walkFrames, kind->walkDelay))
        runAction(qe::RepeatForever::create(walk));
}

// --- The step ------------------------------------------------------------------------

void Enemy::update(float dt, TiledLayer* groundLayer, std::vector<TiledLayer*> maskLayers, const qe::Vec2& gravity,
                   Player* hero) {
    if (dead) return;
    if (restTime != 0.f) {
        restTime = std::max(0.f, restTime - dt);
        return;
    }
    if (!activated) return;
    // t is the step's length in sixtieths of a second, cut to thousandths: a dt of 0.025 gives
    // 1500 and then 1.5, so a speed of -1 moves the enemy 1.5 points left.
    int frameMillis = int(dt * 60.f * 1000.f);
    float t = float(frameMillis) / 1000.f;
    updateComponents(dt);
    // Saved before the common motion, because updatePatroller and updateChaser go back to it to
    // discard the gravity step.
    prevPosition = position;
    prevVelocity = velocity;
    if (facing == 1 && !isFlippedX())
        setFlippedX(true);
    else if (facing == -1 && isFlippedX())
        setFlippedX(false);
    applyCommonMotion(dt, t, gravity);

    if (isPatroller(enemyType)) {
        updatePatroller(t, groundLayer);
    } else if (isWalker(enemyType)) {
        collideWithLevel(groundLayer, maskLayers);
    } else if (enemyType == ENEMY_HOPPER) {
        // Hopping before the collision pass lets the lifted box meet ceilings in the same step.
        updateHopper();
        collideWithLevel(groundLayer, maskLayers);
    } else if (enemyType == ENEMY_CHASER) {
        updateChaser(dt, t, hero);
        if (velocity.x > 0.f)
            facing = 1;
        else if (velocity.x < 0.f)
            facing = -1;
        collideWithLevel(groundLayer, maskLayers);
    } else if (enemyType == ENEMY_SWOOPER) {
        updateSwooper(hero);
    }

    if (enemyType == ENEMY_SHELL && shellTime != 0.f) updateShell(dt);
    if (harmlessTime != 0.f) harmlessTime = std::max(0.f, harmlessTime - dt);
    // One step's extra pull is given back when it walks off a slope.
    if (slopeKind == 0 && prevSlopeKind != 0 && !grounded) {
        position.y += slopeStick;
        velocity.y += slopeStick;
    }
    syncPosition();
    // Leaving counts on the left and at the bottom, by more than the box plus one point: a box 32
    // wide dies once x is below -33.
    if (double(position.x) < -1.0 - double(size.width) || double(position.y) < -1.0 - double(size.height))
        dead = true;
}

// The slope pull is added before the clamp, so it cannot push the fall speed past
// maxVerticalSpeed. It keeps the box pressed to a surface that drops away beneath it; update gives
// the pull back once the enemy has left the slope.
void Enemy::applyCommonMotion(float dt, float t, const qe::Vec2& gravity) {
    velocity.x += dt * gravity.x * t;
    velocity.y += dt * gravity.y * t;
    if (slopeKind != 0 || onOneWay) velocity.y -= slopeStick;
    velocity.y = std::clamp(velocity.y, -maxVerticalSpeed, maxVerticalSpeed);
    position += velocity * t;
}

void Enemy::collideWithLevel(TiledLayer* groundLayer, const std::vector<TiledLayer*>& maskLayers) {
    for (TiledLayer* mask : maskLayers) resolveMaskTileCollisions(mask);
    populateCollisionTileArray(groundLayer);
    resolveTileCollisions(false, groundLayer);
}

// --- Patrollers ----------------------------------------------------------------------

void Enemy::updatePatroller(float t, TiledLayer* groundLayer) {
    // They fly: the common motion is undone.
    position = prevPosition;
    // The direction is rebuilt from facing, which drops the gravity added to velocity. A fresh
    // vertical patroller has facing 1 or -1, not PATROL_UP, so it sinks first and then turns to
    // PATROL_UP.
    if (enemyType == ENEMY_HORIZONTAL_PATROL)
        velocity = qe::Vec2(facing == 1 ? 1.f : -1.f, 0.f);
    else
        velocity = qe::Vec2(0.f, facing == PATROL_UP ? 1.f : -1.f);
    position += velocity * t;
    bool turn = patrollerMeetsEdge() || (groundLayer && patrollerMeetsTile(groundLayer));
    if (!turn) return;
    // The blocked move is taken back and the direction turned, so the turning step leaves the box
    // where it was and the next one moves away.
    position = prevPosition;
    if (enemyType == ENEMY_HORIZONTAL_PATROL)
        facing = facing == -1 ? 1 : -1;
    else
        facing = facing == PATROL_UP ? PATROL_DOWN : PATROL_UP;
}

// Tests the side it is heading for, so a patroller that has just turned at an edge is not turned
// again by that same edge.
bool Enemy::patrollerMeetsEdge() const {
    if (velocity.y > 0.f && position.y + size.height >= float(mapRows) * tileSize.height) return true;
    if (velocity.x < 0.f && position.x < 0.f) return true;
    if (velocity.x > 0.f && position.x + size.width > float(mapCols) * tileSize.width) return true;
    return velocity.y < 0.f && position.y < 0.f;
}

// Any tile but 0 and 1 turns it: the rows of its box when horizontal; the
// row of its top when rising, the row under its box when sinking.
bool Enemy::patrollerMeetsTile(TiledLayer* groundLayer) const {
    qe::Rect box = getPlatformCollisionBound();
    qe::Vec2 low = coordForPosition(box.getMinX(), box.getMinY());
    qe::Vec2 high = coordForPosition(box.getMaxX(), box.getMaxY());
    // Rows count downwards, so the box's top gives the smaller row r1. With r1 = 4 and r0 = 5 in a
    // 20-row map, a horizontal patroller scans rows 4 and 5, a rising one row 4 and a sinking one
    // row 6.
    int c0 = int(low.x), r0 = int(low.y), c1 = int(high.x), r1 = int(high.y);
    int firstRow = std::max(r1, 0), lastRow = std::min(mapRows, r0 + 1) - 1;  // inclusive
    if (enemyType == ENEMY_VERTICAL_PATROL) {
        lastRow = std::min(mapRows, r0 + 1);
        if (velocity.y > 0.f) lastRow = firstRow;
        if (velocity.y < 0.f) firstRow = lastRow;
    }
    for (int row = firstRow; row <= lastRow; ++row)
        for (int col = std::max(c0, 0); col < std::min(mapCols, c1 + 1); ++col)
            if (groundLayer->getTileGIDAt(qe::Vec2(float(col), float(row))) >= 2) return true;
    return false;
}

// --- Hopper --------------------------------------------------------------------------

void Enemy::updateHopper() {
    // The countdown starts at 0, so the first step hops at once; later hops wait for it to run
    // down.
    if (hopCountdown != 0) --hopCountdown;
    if (hopCountdown != 0) return;
    int tenths = GameRandom::nextInt(kHopTenthsMin, kHopTenthsMax);
    // Seconds become steps at 60 a second: a draw of 45 gives 4.5 seconds and 270 steps.
    hopCountdown = int(float(tenths) * 0.1f * 60.f);
    // Downward speed gathered while standing would eat into the hop, so it is cleared; in a fall
    // it still counts against the lift.
    if (velocity.y < 0.f && moveState != MOVE_FALL) velocity.y = 0.f;
    int lift = GameRandom::nextInt(kHopLiftTenthsMin, kHopLiftTenthsMax);
    position.x += velocity.x;
    // The lift is added after this step's clamp, so it goes into the move below uncut; the next
    // step limits the speed to maxVerticalSpeed again.
    velocity.y += float(lift) * 0.1f;
    position.y += velocity.y;
}

// --- Chaser --------------------------------------------------------------------------

void Enemy::updateChaser(float dt, float t, Player* hero) {
    // Drops the gravity move, then runs one of three states: watching turns to chasing when the
    // alert runs out, chasing to returning when chaseTime runs out, and returning back to watching
    // after the rest at the spawn point.
    position = prevPosition;
    if (returning)
        returnToSpawn();
    else if (chasing)
        chase(dt, t, hero);
    else
        watch(dt, hero);
}

void Enemy::returnToSpawn() {
    float before = position.distance(spawnPoint);
    qe::Vec2 towards = (spawnPoint - position).getNormalized();
    chaseSpeed = std::min(chaseSpeed + CHASE_ACCEL, MAX_CHASE_SPEED);
    velocity = towards * chaseSpeed;
    position += velocity;
    // An example near home: 2 points away at speed 3 it lands 1 point beyond, which is closer, so
    // it goes on; the next move ends 2 points off, which is farther, and the enemy is set on
    // spawnPoint.
    float after = position.distance(spawnPoint);
    // A move that brings it no closer has passed (or reached) the spawn
    // point. An equal distance counts too: flying home along an axis it can
    // land as far beyond the point as it was before it, and would swing
    // across it for ever.
    if (after < before) return;
    position = spawnPoint;
    restTime = REST_SECONDS;
    chasing = false;
    returning = false;
}

void Enemy::chase(float dt, float t, Player* hero) {
    if (chaseTime == 0.f) return;
    chaseTime = std::max(0.f, chaseTime - dt);
    if (chaseTime == 0.f) {
        chasing = false;
        returning = true;
    }
    qe::Vec2 target = hero ? hero->position : position;
    qe::Vec2 towards = (target - position).getNormalized();
    chaseSpeed = std::min(chaseSpeed + CHASE_ACCEL, MAX_CHASE_SPEED);
    velocity = towards * chaseSpeed;
    position += velocity * t;
}

void Enemy::watch(float dt, Player* hero) {
    velocity = qe::Vec2();
    if (!hero) return;
    float range = windowWidth() / CHASE_RANGE_SHARE;
    bool inRange = position.distance(hero->position) <= range;
    if (alertTime != 0.f) {
        alertTime = std::max(0.f, alertTime - dt);
        facing = hero->isFlippedX() ? 1 : -1;  // a flipped hero faces left, towards it
        if (!inRange) {
            // Ends the warning without a chase. The mark is hidden by the next step if the hero is
            // still out of range; if he is back, a full new alert begins.
            alertTime = 0.f;
        } else if (alertTime == 0.f) {
            hideAlert();
            chasing = true;
            chaseTime = CHASE_SECONDS;
        }
        return;
    }
    if (!inRange) {
        hideAlert();
        return;
    }
    alertTime = ALERT_SECONDS;
    showAlert();
}

void Enemy::showAlert() {
    // Made once and then shown or hidden. If its frame is missing the pointer stays null and the
    // alert goes on without a mark, so the chase still starts.
    if (!alertSprite) {
        alertSprite = qe::Sprite::createWithSpriteFrameName(kAlertFrame);
        if (!alertSprite) return;
        addChild(alertSprite, kAlertZ);
        const qe::Size& box = getContentSize();
        alertSprite->setPosition(box.width * 0.5f, box.height + kAlertRise / contentScale());
        if (qe::Animate* blink = AnimateCreator::createAnimate(kAlertPattern, 1, kAlertFrames, kAlertFrameDelay))
            alertSprite->runAction(qe::RepeatForever::create(blink));
    }
    alertSprite->setVisible(true);
}

void Enemy::hideAlert() {
    if (alertSprite) alertSprite->setVisible(false);
}

// --- Swooper -------------------------------------------------------------------------

void Enemy::updateSwooper(Player* hero) {
    // The tag keeps a running swoop from being started again. After the curves the sequence sets
    // dead, so update returns early and no second dive begins.
    if (hero && !getActionByTag(SWOOP_ACTION_TAG) && position.distance(hero->position) <= windowWidth())
        startSwoop(hero);
    // The curve moves the sprite; the box follows it.
    prevPosition = position;
    // Sprite centre minus half the size gives the box corner, the reverse of syncPosition. This
    // also overwrites the common motion, so gravity has no effect on the flight.
    position = getPosition() - qe::Vec2(size.width * 0.5f, size.height * 0.5f);
    if (position.x > prevPosition.x)
        setFlippedX(true);
    else if (position.x < prevPosition.x)
        setFlippedX(false);
}

// Over the hero and past him, then down and away below the map.
void Enemy::startSwoop(Player* hero) {
    const double scale = contentScale();
    const double px = hero->position.x, py = hero->position.y, x = position.x, y = position.y;
    const double rise = kSwoopRise / scale, pass = kSwoopPass / scale, high = kSwoopHigh / scale;
    const double pull = kSwoopPull / scale, away = kSwoopAway / scale, exitY = -kSwoopExitDepth / scale;
    auto point = [](double px_, double py_) { return qe::Vec2(float(px_), float(py_)); };
    // With the swooper at (100, 300), the hero at (300, 100) and a scale of 1, this point, shared
    // by the two curves, is (550, 300).
    const qe::Vec2 over = point((3 * px - x) / 2 + pass, (py + y) / 2 + rise);
    qe::BezierConfig dive{point((px + x) / 2, (py + y) / 2 + rise), point(px + pass, py + high), over};
    // 2 * px - x mirrors the swooper's x in the hero: 100 and 300 give 500, so at scale 1 these
    // points lie at x 750 and 950.
    qe::BezierConfig leave{over, point(2 * px - x + pull, 0.0), point(2 * px - x + away, exitY)};
    auto* swoop = qe::Sequence::create(qe::BezierTo::create(SWOOP_MOVE_SECONDS, dive),
                                       qe::BezierTo::create(SWOOP_MOVE_SECONDS, leave), qe::Hide::create(),
                                       qe::CallFunc::create([this] { dead = true; }), nullptr);
    swoop->setTag(SWOOP_ACTION_TAG);
    runAction(swoop);
}

// --- Shell ---------------------------------------------------------------------------

void Enemy::updateShell(float dt) {
    // Until the time is up the shell has no walking speed, though gravity and collisions still act
    // on it.
    shellTime = std::max(0.f, shellTime - dt);
    if (shellTime != 0.f) return;
    bool right = GameRandom::nextInt(0, 1) == 1;
    facing = right ? 1 : -1;
    moveState = right ? MOVE_RIGHT : MOVE_LEFT;
    setFlippedX(right);
    velocity.x = right ? SHELL_SPEED : -SHELL_SPEED;
    runFirstAction();
}

// --- Tiles ---------------------------------------------------------------------------

void Enemy::resolveTileCollisions(bool, TiledLayer* layer) {
    TileContacts c;
    gatherTileContacts(c);
    touchesSlope = false;
    for (const Collision& hit : collisions)
        if (hit.area > 0.f && (hit.slopeUp || hit.slopeDown)) touchesSlope = true;
    const Collision& wall = c.bestWall;
    const Collision& floor = c.bestFloor;

    if (wallContactApplies(c)) {
        hitWall = true;
        ++contactCount;
        // A deep overlap is worked off over several steps: 10 points sideways go as 4, 4 and 2 if
        // nothing else moves the box.
        float dx = std::clamp(wall.offset.x, -MAX_WALL_CORRECTION, MAX_WALL_CORRECTION);
        position += qe::Vec2(dx, wall.offset.y);
        // Turning requires movement into the wall, so an enemy that has turned but still overlaps
        // it is not turned back.
        if ((wall.pushLeft && velocity.x > 0.f) || (wall.pushRight && velocity.x < 0.f)) reversedMoveX();
    }

    applySlopeContact(c.bestSlope);

    if (!floorContactApplies(c)) return;
    // The vertical speed decides what the contact does: a rising enemy is not pulled back on to
    // the floor, which lets a hop leave the ground, and a falling one is not stopped by a ceiling.
    if (floor.pushUp && velocity.y <= 0.f) {
        landOnFloor(floor);
    } else if (floor.pushDown && velocity.y >= 0.f) {
        stopAtCeiling(floor);
    }
    if (turnsAtLedge) turnAtLedge(floor, layer);
}

// Turns back before the box passes the middle of the last floor tile.
void Enemy::turnAtLedge(const Collision& floor, TiledLayer* layer) {
    if (!layer) return;
    // Looks in the row of the floor tile itself, so a drop of one tile already counts as a ledge.
    qe::Vec2 cell = coordForPosition(floor.tileCenter);
    int col = int(cell.x), row = int(cell.y);
    auto empty = [&](int c) { return layer->getTileGIDAt(qe::Vec2(float(c), float(row))) == 0; };
    if (facing == 1) {
        // At scale 1 a shell walker 32 wide at x 82 has its right side at 82 + 32 - 1 = 113; with
        // the tile's centre at 112 and the next cell empty, it turns. In the map's last column
        // there is no next cell and no turn.
        if (col + 1 < mapCols && empty(col + 1) && position.x + size.width - insetRight > floor.tileCenter.x)
            reversedMoveX();
    } else if (facing == -1) {
        if (col > 0 && empty(col - 1) && position.x < floor.tileCenter.x) reversedMoveX();
    }
}

void Enemy::reversedMoveX() {
    float old = velocity.x;
    velocity.x = -old;
    // A negative old speed means it now goes right: -1.5 becomes 1.5 with facing 1. At zero speed
    // the facing stays as it was.
    bool right = old < 0.f || (old == 0.f && facing == 1);
    if (old != 0.f) facing = right ? 1 : -1;
    moveState = right ? MOVE_RIGHT : MOVE_LEFT;
    setFlippedX(right);
}

void Enemy::resolveMaskTileCollisions(TiledLayer* layer) {
    if (!layer) return;
    const bool behind = boxOverlapsTileOf(layer);
    if (behind) {
        // alwaysActive changes on entering or leaving the mask, and keeps the view culling from
        // overriding the visibility set below.
        if (!layer->isMasking(this)) {
            layer->addToMask(this);
            alwaysActive = true;
        }
        setVisible(!layer->isVisible());
        return;
    }
    if (layer->isMasking(this)) {
        layer->removeFromMask(this);
        alwaysActive = false;
    }
    setVisible(true);
}

// --- Damage --------------------------------------------------------------------------

void Enemy::hurt(const bool& byBullet) {
    // A projectile also makes a shell. shellTime doubles as the state: while it is non-zero the
    // next hit takes the other branch and kills.
    if (enemyType == ENEMY_SHELL && shellTime == 0.f) {
        velocity = qe::Vec2();
        shellTime = SHELL_SECONDS;
        harmlessTime = HARMLESS_AFTER_SPAWN;
        // Without this the walk loop would overwrite the shell frame; updateShell starts the loop
        // again.
        stopAllActions();
        setSpriteFrame(kShellFrame);
    } else {
        dead = true;
        killedByBullet = byBullet;
    }
    SoundManager::getInstance()->playSound(byBullet ? kShotSound : kStompSound);
}

void Enemy::doDeadAnimation() {
    // Ends walk loops and swoops, which would otherwise go on changing the frame or moving the
    // sprite during the exit.
    stopAllActions();
    if (killedByBullet) {
        setFlippedY(true);
        auto* hop = qe::JumpBy::create(kShotJumpSeconds, qe::Vec2(), kShotJumpHeight / contentScale(), 1);
        runAction(qe::Sequence::create(qe::Spawn::create(hop, qe::FadeOut::create(kShotJumpSeconds), nullptr),
                                       qe::RemoveSelf::create(), nullptr));
    } else if (enemyType == ENEMY_WALKER) {
        setSpriteFrame(kTreadedFrame);
        runAction(qe::Sequence::create(qe::FadeOut::create(kTreadedFadeSeconds), qe::RemoveSelf::create(), nullptr));
    } else {
        // Leaving the parent may release the last reference, so nothing that touches the enemy may
        // follow.
        removeFromParentAndCleanup(true);
    }
}

// --- View and picture ----------------------------------------------------------------

void Enemy::onEnterGameViewArea() {
    inViewArea = true;
    // onExitGameViewArea leaves this set, so an enemy seen once keeps moving off screen.
    activated = true;
    if (!alwaysActive) setVisible(true);
}

void Enemy::onExitGameViewArea() {
    inViewArea = false;
    if (!alwaysActive) setVisible(false);
}

void Enemy::syncPosition() { setPosition(position.x + size.width * 0.5f, position.y + size.height * 0.5f); }

void Enemy::setPosition(const qe::Vec2& p) {
    qe::Sprite::setPosition(p);
    // Placement before the sprite enters the scene, as in initEnemy, is not announced. The cast
    // picks the overload for position observers.
    if (isRunning()) notifyObserver(static_cast<PositionObserver*>(nullptr));
}

void Enemy::setPosition(float x, float y) { setPosition(qe::Vec2(x, y)); }

bool Enemy::addComponent(qe::Component* component) {
    bool added = qe::Sprite::addComponent(component);
    unscheduleUpdate();
    return added;
}

// update calls this after its early returns, so components stand still while the enemy is dead,
// resting or not yet activated.
void Enemy::updateComponents(const float& dt) {
    if (!_components.empty()) qe::Sprite::updateComponents(dt);
}

void Enemy::notifyObserver(PositionObserver* observer) const { notifyPosition(observer, this, getPosition()); }

void Enemy::notifyObserver(EnemyRemoveObserver* observer) const { notifyRemoval(observer, this, removed); }

void Enemy::onEnter() {
    qe::Sprite::onEnter();
    runFirstAction();
}

void Enemy::onExit() {
    notifyObserver(static_cast<EnemyRemoveObserver*>(nullptr));
    qe::Sprite::onExit();
}
