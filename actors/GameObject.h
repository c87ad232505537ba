#pragma once
// An actor that runs a physics step and collides with the level's tiles:
// the hero, walking enemies and moving items. Holds the shared tuning, the
// tile-coordinate conversions, the broad phase (tiles under the collision
// box), the narrow phase (one tile against the box, slopes and one-way
// faces included) and the selection of the best wall, floor and slope
// contact that every actor's resolver starts from.
//
// Time is counted in milli-frames: 1000 per 1/60 s frame. Velocities are
// displacements per step; accelerations are added as a x t, t = frames
// covered by the step. Lengths are design points divided by the content
// scale factor at construction.

#include "actors/ANIMATION.h"
#include "actors/CollidableTileList.h"
#include "actors/Collision.h"
#include "actors/MoveState.h"
#include "actors/MovingObject.h"
#include "level/BaseGameEntity.h"
#include "level/PositionSubject.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class TiledLayer;

class GameObject : public MovingObject, public PositionSubject, public BaseGameEntity {
public:
    // Design-point tuning shared by every actor (stored divided by the scale factor).
    static constexpr float MAX_RUN_SPEED = 8.f;
    static constexpr float MAX_VERTICAL_SPEED = 12.f;
    static constexpr float AIR_CONTROL = 0.75f;
    static constexpr float RUN_ACCEL = 0.5f;
    static constexpr float TURN_ACCEL = 1.f;
    static constexpr float FRICTION = 0.5f;
    static constexpr float JUMP_ACCEL = 8.f;
    static constexpr float SLOPE_STICK = 10.f;
    static constexpr float PLATFORM_STICK = 8.f;
    static constexpr int MILLIS_PER_FRAME = 1000;

    // Lengths in points (already scaled); tile size in points.
    GameObject(float x, float y, float w, float h, float insetLeft, float insetRight, float insetTop,
               float insetBottom, const qe::Size& tileSize, int mapRows, int mapCols);
    ~GameObject() override;

    // Back to the built state with new geometry; the tuning is kept. True.
    [[nodiscard]] bool initialize(float x, float y, float w, float h, float insetLeft, float insetRight, float insetTop,
                    float insetBottom);

    // The collision box: the sprite box less the insets.
    qe::Rect getPlatformCollisionBound() const override;
    virtual void setAnimationState(ANIMATION state, int frame);
    // Called by every resolver after a floor contact: ends the jump and
    // derives the ground state from the horizontal motion.
    virtual void landing();
    virtual void advanceAnimationFrame();
    virtual void hurt(const bool& byBullet);
    // Places the actor's picture from the physics box.
    virtual void syncPosition();
    virtual void updateComponents(const float& dt);
    bool registerObserver(PositionObserver* observer) override;
    bool removeObserver(PositionObserver* observer) override;
    // Sends the picture's position to `observer`, or to all when null.
    void notifyObserver(PositionObserver* observer) const override = 0;
    virtual bool isAvoidCollisionWithTile();

    // --- Tile coordinates (columns from the left, rows from the top) ----------------
    int colForX(float x) const;
    // A y exactly on a tile's top edge belongs to the tile below.
    int rowForY(float y) const;
    int xFoCol(int col) const;
    // Never negative.
    int yForRow(int row) const;
    qe::Vec2 coordForPosition(float x, float y) const;
    qe::Vec2 coordForPosition(const qe::Vec2& position) const;
    bool validCoord(int col, int row) const;
    bool validCoord(const qe::Vec2& coord) const;
    // An empty rectangle for a coordinate outside the map.
    qe::Rect rectForCoord(const qe::Vec2& coord) const;
    float getLeft() const { return position.x; }
    float getRight() const { return position.x + size.width; }
    float getTop() const { return position.y + size.height; }
    float getBottom() const { return position.y; }

    // Calls visit(cell) for each map cell under the collision box, clamped to
    // the map, rows from the top, until it returns false.
    template <typename Visit>
    void forEachCellUnderBox(Visit visit) const;
    // Some cell under the collision box holds a tile (non-zero id) of `layer`.
    bool boxOverlapsTileOf(TiledLayer* layer) const;

    // --- Tile collision -------------------------------------------------------------
    // Broad phase: the collidable tiles of `layer` under the collision box.
    void populateCollisionTileArray(TiledLayer* layer);
    // Narrow phase for one tile; fills `out` and tells whether it is a contact.
    bool tileIntersectionTest(StaticObject* tile, Collision& out, uint16_t flags);
    // Overlap area of the collision box (from the fields) with the tile.
    float intersectionArea(StaticObject* tile);

    // The three contacts a resolver applies, and the summed area of the
    // vertical contacts (the hero's burial test).
    struct TileContacts {
        Collision bestWall;
        Collision bestFloor;
        Collision bestSlope;
        float verticalArea = 0.f;
    };
    // First phase of every resolver: tests the gathered tiles, sorts the
    // contacts by area, drops the smallest of three or more, picks the best
    // of each kind, and clears the step's contact flags.
    void gatherTileContacts(TileContacts& out);
    // The wall is not a seam between floor tiles (different row from the floor).
    bool wallContactApplies(const TileContacts& contacts) const;
    // The floor is not a seam between wall tiles and the actor is off slopes.
    bool floorContactApplies(const TileContacts& contacts) const;
    // Lands on the slope when its rule holds; true when applied.
    bool applySlopeContact(const Collision& slope);
    // Stands on the floor contact: grounded, out of the tile, vertical speed 0.
    void landOnFloor(const Collision& floor);
    // Stopped by a ceiling contact: pushed out below it, falls from there.
    void stopAtCeiling(const Collision& floor);

    bool isAirborne() const { return ::isAirborne(moveState); }

    bool embedded = false;
    bool dead = false;
    bool removed = false;
    bool hitWall = false;
    bool grounded = false;
    bool wasCarried = false;
    bool carried = false;
    bool onOneWay = false;
    MoveState moveState = MOVE_IDLE;
    int jumpHoldTime = 0;  // milli-frames
    ANIMATION animation = ANIMATION_STAND;
    int animationFrame = 0;
    int facing = 1;
    int contactCount = 0;
    int tileHitCount = 0;
    int prevSlopeKind = 0;
    int slopeKind = 0;  // 0 off slopes, 1 half-height slope, 2 full-height slope
    int mapRows = 0;
    int mapCols = 0;
    float maxRunSpeed = 0.f;
    float maxVerticalSpeed = 0.f;
    float airControl = 0.f;
    float runAccel = 0.f;
    float turnAccel = 0.f;
    float friction = 0.f;
    float jumpAccel = 0.f;
    float slopeStick = 0.f;
    float platformStick = 0.f;
    float insetLeft = 0.f;
    float insetRight = 0.f;
    float insetTop = 0.f;
    float insetBottom = 0.f;
    float baseInsetTop = 0.f;
    qe::Size tileSize;
    int16_t moveInput = 0;   // -1, 0, +1
    uint16_t jumpInput = 0;  // 1 while the jump is held
    std::vector<Collision> collisions;
    CollidableTileList collidableTiles;

protected:
    void fillTuning();
};

template <typename Visit>
void GameObject::forEachCellUnderBox(Visit visit) const {
    const qe::Rect box = getPlatformCollisionBound();
    const qe::Vec2 low = coordForPosition(box.getMinX(), box.getMinY());
    const qe::Vec2 high = coordForPosition(box.getMaxX(), box.getMaxY());
    const int rowEnd = std::min(mapRows, int(low.y) + 1), colEnd = std::min(mapCols, int(high.x) + 1);
    for (int row = std::max(int(high.y), 0); row < rowEnd; ++row)
        for (int col = std::max(int(low.x), 0); col < colEnd; ++col)
            if (!visit(qe::Vec2(float(col), float(row)))) return;
}
