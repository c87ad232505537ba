/*
 * Finds how deep an actor's collision box sits in the tiles around it and works out the push that
 * takes it out again. A resolver first calls populateCollisionTileArray(), which refills
 * collidableTiles at the current position, and then gatherTileContacts(), which runs those tiles
 * through tileIntersectionTest() and intersectionArea() and hands back the best wall, floor and
 * slope. The apply methods then shift position by the chosen offset and set velocity and the
 * step's flags. The slope has to be applied before floorContactApplies() is asked, because that
 * test reads the slopeKind which applySlopeContact() sets.
 */
#include "actors/GameObject.h"

#include "actors/CollisionFlags.h"
#include "actors/TileCoords.h"
#include "engine/2d/Director.h"
#include "map/CollisionTile.h"
#include "map/TiledLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// Falls back to 1 for a zero or negative factor, so fillTuning() can divide by the result.
float contentScale() {
    float scale = qe::Director::getInstance()->getContentScaleFactor();
    return scale > 0.f ? scale : 1.f;
}

// The signed overlap of span [a0, a1] (the actor) into span [b0, b1] (the
// tile): the correction that takes the actor out along this axis. False when
// they do not overlap; touching edges do not.
bool axisOverlap(float a0, float a1, float b0, float b1, float& d) {
    if (a0 < b0 && a1 > b0) {
        // Actor 0..10 against tile 8..24 gives 8 - 10 = -2, a push towards lower coordinates.
        d = b0 - a1;
    } else if (a1 > b1 && a0 < b1) {
        // Actor 20..30 against tile 8..24 gives 24 - 20 = 4, a push towards higher coordinates.
        d = b1 - a0;
    } else if ((a0 >= b0 && a1 <= b1) || (a0 <= b0 && a1 >= b1)) {
        d = std::min(b0 - a1, b1 - a0);
    } else {
        return false;
    }
    return true;
}

// Heights of a slope's surface at the tile's left and right edges.
void slopeHeights(uint16_t flags, float th, float& left, float& right) {
    using F = CollisionFlags;
    bool up = flags & F::SLOPE_UP;
    // With th = 16 an upward full slope runs from 0 to 16, a low one from 0 to 8 and the remaining
    // kind from 8 to 16, so the last two join into one gentle slope over two tiles. Downward
    // slopes swap the ends.
    if (flags & F::SLOPE_FULL) {
        left = up ? 0.f : th;
        right = up ? th : 0.f;
    } else if (flags & F::SLOPE_LOW) {
        left = up ? 0.f : th / 2;
        right = up ? th / 2 : 0.f;
    } else {
        left = up ? th / 2 : th;
        right = up ? th : th / 2;
    }
}

} // namespace

GameObject::GameObject(float x, float y, float w, float h, float insetLeft_, float insetRight_, float insetTop_,
                       float insetBottom_, const qe::Size& tileSize_, int mapRows_, int mapCols_)
    : MovingObject(qe::Vec2(x, y), qe::Size(w, h)),
      mapRows(mapRows_),
      mapCols(mapCols_),
      insetLeft(insetLeft_),
      insetRight(insetRight_),
      insetTop(insetTop_),
      insetBottom(insetBottom_),
      baseInsetTop(insetTop_),
      tileSize(tileSize_) {
    fillTuning();
}

GameObject::~GameObject() = default;

// Limits and accelerations share one divisor, so motion keeps its proportions: at scale 2
// maxRunSpeed becomes 4 and runAccel 0.25. The factor is read at the call; a later change of it
// reaches the actor only through another call.
void GameObject::fillTuning() {
    float scale = contentScale();
    maxRunSpeed = MAX_RUN_SPEED / scale;
    maxVerticalSpeed = MAX_VERTICAL_SPEED / scale;
    airControl = AIR_CONTROL / scale;
    runAccel = RUN_ACCEL / scale;
    turnAccel = TURN_ACCEL / scale;
    friction = FRICTION / scale;
    jumpAccel = JUMP_ACCEL / scale;
    slopeStick = SLOPE_STICK / scale;
    platformStick = PLATFORM_STICK / scale;
}

// tileSize, mapRows and mapCols are not parameters, so a reused actor stays tied to the map
// dimensions given to the constructor.
bool GameObject::initialize(float x, float y, float w, float h, float insetLeft_, float insetRight_,
                            float insetTop_, float insetBottom_) {
    position.set(x, y);
    size.setSize(w, h);
    insetLeft = insetLeft_;
    insetRight = insetRight_;
    insetTop = insetTop_;
    baseInsetTop = insetTop_;
    insetBottom = insetBottom_;
    dead = false;
    removed = false;
    animation = ANIMATION_STAND;
    velocity = qe::Vec2::ZERO;
    moveInput = 0;
    moveState = MOVE_IDLE;
    jumpHoldTime = 0;
    facing = 1;
    return true;
}

// A 16 x 16 sprite box with insets of 2 left, 3 right, 1 top and 0 bottom gives an 11 x 15 box
// that starts 2 to the right of position.x.
qe::Rect GameObject::getPlatformCollisionBound() const {
    return qe::Rect(position.x + insetLeft, position.y + insetBottom, size.width - insetRight - insetLeft,
                    size.height - insetTop - insetBottom);
}

void GameObject::setAnimationState(ANIMATION state, int frame) {
    animation = state;
    animationFrame = frame;
}

// Reads velocity.x but changes no speed; the callers clear velocity.y themselves. Without
// horizontal speed an actor that was airborne goes idle even while input is held, so a jump or
// fall state does not outlast this landing.
void GameObject::landing() {
    jumpHoldTime = 0;
    jumpInput = 0;
    if (velocity.x > 0.f) {
        moveState = MOVE_RIGHT;
    } else if (velocity.x < 0.f) {
        moveState = MOVE_LEFT;
    } else if (moveInput == 0 || isAirborne()) {
        // Pushing against a wall on the ground keeps the running state.
        moveState = MOVE_IDLE;
    }
}

void GameObject::advanceAnimationFrame() {}

void GameObject::hurt(const bool&) {}

void GameObject::syncPosition() {}

void GameObject::updateComponents(const float&) {}

bool GameObject::registerObserver(PositionObserver* observer) { return PositionSubject::registerObserver(observer); }

bool GameObject::removeObserver(PositionObserver* observer) { return PositionSubject::removeObserver(observer); }

bool GameObject::isAvoidCollisionWithTile() { return false; }

// --- Tile coordinates ----------------------------------------------------------------

int GameObject::colForX(float x) const { return tilecoords::colForX(x, tileSize); }

int GameObject::rowForY(float y) const { return tilecoords::rowForY(y, tileSize, mapRows); }

int GameObject::xFoCol(int col) const { return tilecoords::xForCol(col, tileSize); }

int GameObject::yForRow(int row) const { return tilecoords::yForRow(row, tileSize, mapRows); }

qe::Vec2 GameObject::coordForPosition(float x, float y) const { return qe::Vec2(float(colForX(x)), float(rowForY(y))); }

qe::Vec2 GameObject::coordForPosition(const qe::Vec2& p) const { return coordForPosition(p.x, p.y); }

bool GameObject::validCoord(int col, int row) const { return tilecoords::validCoord(col, row, mapRows, mapCols); }

bool GameObject::validCoord(const qe::Vec2& coord) const { return validCoord(int(coord.x), int(coord.y)); }

qe::Rect GameObject::rectForCoord(const qe::Vec2& coord) const {
    if (!validCoord(coord)) return qe::Rect();
    int col = int(coord.x), row = int(coord.y);
    return qe::Rect(float(xFoCol(col)), float(yForRow(row)), tileSize.width, tileSize.height);
}

// --- Tile collision ------------------------------------------------------------------

void GameObject::populateCollisionTileArray(TiledLayer* layer) {
    // Cleared before the null check, so a null layer leaves an empty list and not the tiles of the
    // last step.
    collidableTiles.clear();
    if (!layer) return;
    CollisionTile tile;
    forEachCellUnderBox([&](const qe::Vec2& cell) {
        layer->collisionTileAt(cell.x, cell.y, tile);
        if (tile.gid == 0 || !tile.collidable) return true;
        // The three lists are parallel: entry i of flags and gids belongs to tile i, and
        // gatherTileContacts() relies on that, so they must be extended together.
        collidableTiles.tiles.emplace_back(
            qe::Vec2(float(int(tileSize.width * cell.x)), float(yForRow(int(cell.y)))), tileSize);
        collidableTiles.flags.push_back(tile.flags);
        collidableTiles.gids.push_back(tile.gid);
        return true;
    });
}

// Stops at the first filled cell. The layer is used unchecked here, so the caller has to rule out
// null.
bool GameObject::boxOverlapsTileOf(TiledLayer* layer) const {
    bool found = false;
    forEachCellUnderBox([&](const qe::Vec2& cell) {
        found = layer->getTileGIDAt(cell) != 0;
        return !found;
    });
    return found;
}

// The axis with the smaller overlap is the way out: dx = -2 with dy = 5 is a wall contact pushed
// left by 2. It counts only if the tile is solid on that side; the other axis is not tried
// instead. On false, `out` may already be partly filled, so each tile needs a fresh Collision.
bool GameObject::tileIntersectionTest(StaticObject* tile, Collision& out, uint16_t flags) {
    using F = CollisionFlags;
    qe::Rect box = getPlatformCollisionBound();
    float tx = tile->position.x, tw = tile->size.width, txr = tx + tw;
    float ty = tile->position.y, th = tile->size.height, tyt = ty + th;
    float tb = ty;
    // Only the top third of such a tile blocks: at y = 48 with height 24 the lower edge used here
    // moves up to 64, while the top stays at 72.
    if ((flags & F::RAISED_BOTTOM) && (flags & F::SOLID_BOTTOM)) tb = float(double(ty) + (2.0 * double(th)) / 3.0);

    float dx = 0.f, dy = 0.f;
    bool horizontal = axisOverlap(box.getMinX(), box.getMaxX(), tx, txr, dx);
    if (!axisOverlap(box.getMinY(), box.getMaxY(), tb, tyt, dy)) return false;
    if (!horizontal) return false;

    out.tileFlags = flags;
    if (flags & (F::SLOPE_UP | F::SLOPE_DOWN)) {
        float middle = box.getMidX();
        out.slopeUp = flags & F::SLOPE_UP;
        out.slopeDown = !out.slopeUp;
        // A slope touched only by the side of the box is still reported, but gatherTileContacts()
        // picks one only when the middle of the box is over it.
        out.onSlopeSpan = tx <= middle && middle <= txr;
        float f = (middle - tx) / tw;  // outside 0..1 the surface is extrapolated
        float left = 0.f, right = 0.f;
        slopeHeights(flags, th, left, right);
        // Surface height under the middle of the box less the box's bottom; positive means the
        // feet are below the surface. On an upward full slope of 16 x 16 at (0, 0) a middle of 4
        // gives f = 0.25 and height 4, so a bottom of 1 yields an offset of 3.
        out.offset = qe::Vec2(0.f, tb + f * right + (1.f - f) * left - box.getMinY());
        return true;
    }
    if (std::fabs(dx) < std::fabs(dy)) {
        out.pushLeft = dx < 0.f;
        out.pushRight = dx >= 0.f;
        if (!((out.pushLeft && (flags & F::SOLID_LEFT)) || (out.pushRight && (flags & F::SOLID_RIGHT)))) return false;
        out.offset = qe::Vec2(dx, 0.f);
        return true;
    }
    if (std::fabs(dx) > std::fabs(dy)) {
        out.pushDown = dy <= 0.f;
        out.pushUp = dy > 0.f;
        // A push up means standing on the tile, so its top face must be solid; a push down means
        // the head is against its underside.
        if (!((out.pushUp && (flags & F::SOLID_TOP)) || (out.pushDown && (flags & F::SOLID_BOTTOM)))) return false;
        out.offset = qe::Vec2(0.f, dy);
        return true;
    }
    // As deep one way as the other: a hit without a direction, never resolved.
    return true;
}

float GameObject::intersectionArea(StaticObject* tile) {
    float x0 = position.x + insetLeft, y0 = position.y + insetBottom;
    float x1 = position.x + size.width - insetRight, y1 = position.y + size.height - insetTop;
    float tx1 = tile->position.x + tile->size.width, ty1 = tile->position.y + tile->size.height;
    // Both sides are held at zero before multiplying, because two negative gaps would otherwise
    // give a positive area for a tile that is apart on both axes.
    float w = std::max(0.f, std::min(x1, tx1) - std::max(x0, tile->position.x));
    float h = std::max(0.f, std::min(y1, ty1) - std::max(y0, tile->position.y));
    return w * h;
}

void GameObject::gatherTileContacts(TileContacts& out) {
    contactCount = 0;
    tileHitCount = 0;
    collisions.clear();
    out = TileContacts();
    // Stands for no floor found. Tile centres have no negative height, so wallContactApplies()
    // cannot take the absent floor for one in the wall's row.
    out.bestFloor.tileCenter.y = -1.f;

    for (size_t i = 0; i < collidableTiles.tiles.size(); ++i) {
        StaticObject* tile = &collidableTiles.tiles[i];
        Collision hit;
        if (!tileIntersectionTest(tile, hit, collidableTiles.flags[i])) continue;
        ++tileHitCount;
        float area = intersectionArea(tile);
        if (area <= 0.f) continue;
        hit.area = area;
        hit.tileCenter = qe::Vec2(float(double(tile->position.x) + double(tile->size.width) * 0.5),
                                  float(double(tile->position.y) + double(tile->size.height) * 0.5));
        // Sums every vertical contact, including one that the selection below leaves out as the
        // smallest.
        if (hit.pushUp || hit.pushDown) out.verticalArea += area;
        collisions.push_back(hit);
    }
    std::sort(collisions.begin(), collisions.end(),
              [](const Collision& a, const Collision& b) { return a.area > b.area; });

    // The smallest of three or more contacts is a corner graze; it is ignored.
    size_t used = collisions.size() >= 3 ? collisions.size() - 1 : collisions.size();
    // Areas of 120, 60 and 4 leave 120 and 60 to choose from; the third stays in collisions, where
    // a resolver can still see it. As the largest come first, the tests below keep the first
    // fitting contact of each kind.
    for (size_t i = 0; i < used; ++i) {
        const Collision& c = collisions[i];
        if (c.pushLeft || c.pushRight) {
            if (c.area > out.bestWall.area) out.bestWall.copy(c);
        } else if (c.pushDown || c.pushUp) {
            if (c.area > out.bestFloor.area) out.bestFloor.copy(c);
        } else if (c.slopeUp || c.slopeDown) {
            if (c.onSlopeSpan && !out.bestSlope.onSlopeSpan) out.bestSlope.copy(c);
        }
    }

    // Cleared only now, so that the motion before this call could still read the last step's
    // results, as MovingItemSprite::update() does with slopeKind and onOneWay. prevSlopeKind has
    // to be copied before slopeKind is zeroed.
    hitWall = false;
    grounded = false;
    onOneWay = false;
    prevSlopeKind = slopeKind;
    slopeKind = 0;
}

// Moving along a row of floor tiles can give a shallow sideways overlap with the next one. Its
// centre is at the same height as the floor contact's, so it is not treated as a wall; a tile one
// row higher is.
bool GameObject::wallContactApplies(const TileContacts& c) const {
    return (c.bestWall.pushLeft || c.bestWall.pushRight) && c.bestWall.tileCenter.y != c.bestFloor.tileCenter.y;
}

// Must be asked after applySlopeContact(), which sets slopeKind. Equal centre x means that wall
// and floor contact lie in one column, as when falling along a stack of wall tiles.
bool GameObject::floorContactApplies(const TileContacts& c) const {
    return c.bestWall.tileCenter.x != c.bestFloor.tileCenter.x && slopeKind == 0;
}

bool GameObject::applySlopeContact(const Collision& slope) {
    // Feet at or above the surface need no lift, and a rising actor is left alone so that it can
    // jump off a slope. The empty test guards the front() below.
    if (!slope.onSlopeSpan || slope.offset.y <= 0.f || velocity.y > 0.f || collidableTiles.tiles.empty())
        return false;
    double halfTile = double(collidableTiles.tiles.front().size.height) * 0.5;
    // Limits how far the slope may lift the actor: with 16-point tiles and a previous y of 100, a
    // corrected y of 107 is accepted and one of 110 is refused.
    if (double(prevPosition.y) + halfTile < double(position.y + slope.offset.y)) return false;
    slopeKind = (slope.tileFlags & CollisionFlags::SLOPE_FULL) ? 2 : 1;
    ++contactCount;
    position += slope.offset;
    landing();
    velocity.y = 0.f;
    return true;
}

void GameObject::landOnFloor(const Collision& floor) {
    grounded = true;
    if (floor.tileFlags & CollisionFlags::ONE_WAY) onOneWay = true;
    ++contactCount;
    position += floor.offset;
    landing();
    velocity.y = 0.f;
}

void GameObject::stopAtCeiling(const Collision& floor) {
    grounded = true;
    ++contactCount;
    position += floor.offset;
    // Set directly and not through landing(), which would replace the airborne state with idle or
    // running.
    moveState = MOVE_FALL;
    velocity.y = 0.f;
}
