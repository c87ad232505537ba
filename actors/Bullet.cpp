/*
 * Moves a pooled projectile, tests it against tiles and then actors, and plays out its end. The
 * physics works on `position`, the lower left corner of the box, and syncPosition carries that
 * over to the sprite, which is placed by its centre. reuse must come before update has any effect.
 * A hit goes through showBulletAni, which clears inFlight at once and leaves the return to the
 * idle state to an action that calls unuse.
 */
#include "actors/Bullet.h"

#include "actors/Enemy.h"
#include "actors/Player.h"
#include "actors/StaticEnemy.h"
#include "actors/TileCoords.h"
#include "app/GameConstants.h"
#include "engine/2d/Director.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Value.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "level/PauseStatusEvent.h"
#include "map/Tile.h"
#include "map/TiledLayer.h"
#include "toolkit/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

// A factor of zero or less counts as 1, so the divisions by it stay defined.
float contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

float scaled(float designPoints) { return designPoints / contentScale(); }

} // namespace

Bullet* Bullet::create(float mapCols, float mapRows, float tileW, float tileH) {
    auto* bullet = new Bullet();
    return qe::createWith(bullet, bullet->initWithMap(mapCols, mapRows, tileW, tileH));
}

Bullet::~Bullet() = default;

bool Bullet::initWithMap(float cols, float rows, float tileW, float tileH) {
    if (!initWithSpriteFrameName(FRAME)) return false;
    speed = scaled(SPEED);
    // Leftward until a launch picks the side; reuse without a hero leaves the velocity as it was.
    velocity = qe::Vec2(-speed, 0.f);
    mapCols = int(cols);
    mapRows = int(rows);
    tileSize = qe::Size(tileW, tileH);
    insetLeft = scaled(INSET_LEFT);
    insetRight = scaled(INSET_RIGHT);
    insetTop = scaled(INSET_TOP);
    insetBottom = scaled(INSET_BOTTOM);
    // Taken once from the unturned picture. The bounding box of a spinning sprite changes with its
    // angle, and the collision box must not.
    size = qe::Sprite::getBoundingBox().size;
    registerEvents();
    return true;
}

// --- Pool ------------------------------------------------------------------------------

void Bullet::reuse(Player* hero) {
    inFlight = true;
    // Opacity, visibility and rotation are restored because the last tumble left the sprite faded,
    // hidden and turned.
    setOpacity(255);
    setVisible(true);
    setRotation(0.f);
    if (hero) {
        SoundManager::getInstance()->playSound(SOUND_SHOOT);
        const qe::Rect box = hero->getPlatformCollisionBound();
        const float y = box.getMidY() - scaled(LAUNCH_BELOW_HERO_MIDDLE);
        if (hero->isFlippedX()) {
            // `position` is the lower left corner, so a left shot starts with its left edge on the
            // hero's left side, and a right shot with its left edge on his right side.
            position = qe::Vec2(box.getMinX(), y);
            shootLeft();
            velocity.x = -speed;
        } else {
            position = qe::Vec2(box.getMaxX(), y);
            velocity.x = speed;
            shootRight();
        }
    }
    syncPosition();
}

void Bullet::unuse() {
    inFlight = false;
    // Ends the spin or the tumble. If the bullet is recalled in mid-tumble, this also drops the
    // pending call back to unuse.
    stopAllActions();
    setVisible(false);
}

void Bullet::shootLeft() {
    runAction(qe::RepeatForever::create(qe::RotateBy::create(SPIN_SECONDS, -SPIN_DEGREES)));
}

void Bullet::shootRight() {
    runAction(qe::RepeatForever::create(qe::RotateBy::create(SPIN_SECONDS, SPIN_DEGREES)));
}

// --- The step --------------------------------------------------------------------------

void Bullet::update(float dt, TiledLayer* groundLayer, std::vector<TiledLayer*> maskLayers,
                    qe::Vector<Enemy*>& enemies, qe::Vector<StaticEnemy*>& staticEnemies) {
    if (paused || !inFlight) return;
    // Velocity is in points per frame at 60 frames per second: a dt of 1/30 s counts as 2 frames,
    // which is 36 design points of flight.
    const float frames = dt * 60.f;
    prevPosition = position;
    prevVelocity = velocity;
    position += velocity * frames;
    for (TiledLayer* mask : maskLayers) resolveMaskTileCollisions(mask);
    resolveTileCollisions(groundLayer);
    syncPosition();
    // The enemy test runs even when the ground stopped the bullet this step.
    const qe::Rect box = getCollisionBound();
    hitFirstEnemy(enemies, box);
    // inFlight is already false after a ground or enemy hit, so hazards are tested only for a
    // bullet that has met neither.
    if (inFlight) hitFirstStaticEnemy(staticEnemies, box);
}

void Bullet::hitFirstEnemy(qe::Vector<Enemy*>& enemies, const qe::Rect& box) {
    // List order decides, not distance: the first live overlapping enemy takes the hit and the
    // loop ends.
    for (Enemy* enemy : enemies) {
        if (enemy->dead || !enemy->getPlatformCollisionBound().intersectsRect(box)) continue;
        enemy->hurt(true);
        showBulletAni();
        return;
    }
}

void Bullet::hitFirstStaticEnemy(qe::Vector<StaticEnemy*>& staticEnemies, const qe::Rect& box) {
    for (StaticEnemy* enemy : staticEnemies) {
        // A bullet-proof hazard is passed over rather than hit, so the bullet flies on through it.
        if (enemy->dead || enemy->bulletProof || !enemy->getPlatformCollisionBound().intersectsRect(box)) continue;
        enemy->hurt(true);
        showBulletAni();
        return;
    }
}

// Rows count from the top while y grows upwards, so the box's upper edge gives the first row and
// its lower edge the last. The ranges are cut to the map, and a box wholly outside it visits
// nothing.
template <typename Visit>
void Bullet::forEachCellUnderBox(Visit visit) const {
    const qe::Rect box = getCollisionBound();
    const qe::Vec2 low = coordForPosition(box.getMinX(), box.getMinY());
    const qe::Vec2 high = coordForPosition(box.getMaxX(), box.getMaxY());
    // Both ends are included, hence the + 1: with tiles 32 wide, a box from x 70 to 100 covers
    // columns 2 and 3.
    for (int row = std::max(int(high.y), 0); row < std::min(mapRows, int(low.y) + 1); ++row)
        for (int col = std::max(int(low.x), 0); col < std::min(mapCols, int(high.x) + 1); ++col)
            if (!visit(qe::Vec2(float(col), float(row)))) return;
}

void Bullet::resolveMaskTileCollisions(TiledLayer* layer) {
    if (!layer) return;
    // Stays false when no cell is visited, so a bullet that has left the map makes the mask
    // visible again.
    bool behind = false;
    forEachCellUnderBox([&](const qe::Vec2& cell) {
        behind = layer->getTileGIDAt(cell) != 0;
        return !behind;
    });
    // Visibility is written only when it has to change.
    if (behind && layer->isVisible())
        layer->setVisible(false);
    else if (!behind && !layer->isVisible())
        layer->setVisible(true);
}

void Bullet::resolveTileCollisions(TiledLayer* layer) {
    if (!layer) return;
    qe::Vec2 hitCell;
    int gid = 0;
    // Stops at the first filled cell, so gid and hitCell describe the same tile. When the box
    // touches several blocks, the topmost row wins, then the leftmost column, and only that block
    // can be smashed.
    forEachCellUnderBox([&](const qe::Vec2& cell) {
        if (!validCoord(cell)) return true;
        gid = int(layer->getTileGIDAt(cell));
        hitCell = cell;
        return gid == 0;
    });
    // Still zero when all the visited cells were empty or none was visited.
    if (gid == 0) return;
    if (Tile::isBreakableGID(gid)) layer->smashTile(hitCell, gid);
    showBulletAni();
}

void Bullet::showBulletAni() {
    SoundManager::getInstance()->playSound(SOUND_HIT);
    // Ends the spin, and also a tumble begun earlier in the same step when the ground and an enemy
    // are both hit, so unuse is scheduled only once.
    stopAllActions();
    // Cleared now rather than at the end of the tumble, so update leaves the bullet alone while it
    // falls. The tumble moves the sprite only; `position` stays at the point of impact.
    inFlight = false;
    // The fade takes 0.45 s of the 0.5 s tumble, so the picture is gone before unuse hides it.
    auto* tumble = qe::Spawn::create(
        qe::JumpBy::create(TUMBLE_SECONDS, qe::Vec2(scaled(TUMBLE_DX), scaled(TUMBLE_DY)), scaled(TUMBLE_HEIGHT), 1),
        qe::RotateBy::create(TUMBLE_SECONDS, TUMBLE_DEGREES), qe::FadeOut::create(TUMBLE_FADE_SECONDS), nullptr);
    runAction(qe::Sequence::create(tumble, qe::CallFunc::create([this] { unuse(); }), nullptr));
}

// --- Picture and box -------------------------------------------------------------------

qe::Rect Bullet::getCollisionBound() const {
    // Right and top insets are taken off the size together with the left and bottom ones that
    // shift the corner. At scale 1 a 40 x 40 picture gives a box 29 wide and 28 high.
    return qe::Rect(position.x + insetLeft, position.y + insetBottom, size.width - insetRight - insetLeft,
                    size.height - insetTop - insetBottom);
}

void Bullet::syncPosition() {
    // Uses half the full picture size, not the inset box, since `position` is the picture's
    // corner.
    setPosition(qe::Vec2(position.x + size.width * 0.5f, position.y + size.height * 0.5f));
}

// --- Pause -----------------------------------------------------------------------------

void Bullet::registerEvents() {
    auto* listener = qe::EventListenerCustom::create(EVENT_CUSTOM_GAME_PAUSE_STATUS,
                                                     [this](qe::EventCustom* event) { onEventCustomFired(event); });
    // The callback captures `this`, so the listener is registered against this node instead of a
    // fixed priority.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Bullet::onEventCustomFired(qe::EventCustom* event) {
    (void)readPauseStatus(event, paused);  // another payload leaves the state as it was
}

// --- Tile coordinates ------------------------------------------------------------------

int Bullet::colForX(float x) const { return tilecoords::colForX(x, tileSize); }

// Needs the map's row count because rows run down from the top while y runs up.
int Bullet::rowForY(float y) const { return tilecoords::rowForY(y, tileSize, mapRows); }

int Bullet::xFoCol(int col) const { return tilecoords::xForCol(col, tileSize); }

int Bullet::yForRow(int row) const { return tilecoords::yForRow(row, tileSize, mapRows); }

qe::Vec2 Bullet::coordForPosition(float x, float y) const { return qe::Vec2(float(colForX(x)), float(rowForY(y))); }

qe::Vec2 Bullet::coordForPosition(const qe::Vec2& p) const { return coordForPosition(p.x, p.y); }

// The helper takes the row count before the column count, the reverse of the order of the
// coordinates.
bool Bullet::validCoord(int col, int row) const { return tilecoords::validCoord(col, row, mapRows, mapCols); }

bool Bullet::validCoord(const qe::Vec2& coord) const { return validCoord(int(coord.x), int(coord.y)); }
