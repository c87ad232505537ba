#pragma once
// The hero's spinning projectile, kept in the game layer's pool: launched
// from the hero, it flies straight, smashes a breakable block, stops at the
// first tile it touches and kills the first enemy or hazard it overlaps,
// then tumbles away and goes back to the pool hidden.
//
// States: idle (hidden, not in flight) -> flying (reuse) -> tumbling
// (showBulletAni: not in flight, still shown) -> idle (unuse). It is no
// GameObject: it carries its own box and tile coordinates. While the game's
// pause event says paused it neither moves nor collides.

#include "engine/2d/Sprite.h"
#include "engine/base/Vector.h"
#include "level/PauseStatusEvent.h"

#include <vector>

namespace qe {
class EventCustom;
}

class Enemy;
class Player;
class StaticEnemy;
class TiledLayer;

class Bullet : public qe::Sprite {
public:
    static constexpr const char* FRAME = "images/tile/item_bullet.png";
    static constexpr const char* SOUND_SHOOT = "sounds/sound_shoot.mp3";
    static constexpr const char* SOUND_HIT = "sounds/sound_hitwall.mp3";
    static constexpr const char* EVENT_GAME_PAUSE_STATUS = EVENT_CUSTOM_GAME_PAUSE_STATUS;

    // Design-point tuning (stored divided by the content scale factor).
    static constexpr float SPEED = 18.f;  // per frame
    static constexpr float INSET_LEFT = 5.f;
    static constexpr float INSET_RIGHT = 6.f;
    static constexpr float INSET_TOP = 7.f;
    static constexpr float INSET_BOTTOM = 5.f;
    static constexpr float LAUNCH_BELOW_HERO_MIDDLE = 5.f;
    // The tumble after a hit.
    static constexpr float TUMBLE_SECONDS = 0.5f;
    static constexpr float TUMBLE_DX = 70.f;  // always to the right
    static constexpr float TUMBLE_DY = -100.f;
    static constexpr float TUMBLE_HEIGHT = 30.f;
    static constexpr float TUMBLE_DEGREES = 450.f;
    static constexpr float TUMBLE_FADE_SECONDS = 0.45f;
    // The spin in flight: half a turn per interval.
    static constexpr float SPIN_SECONDS = 0.5f;
    static constexpr float SPIN_DEGREES = 180.f;

    // Map size in tiles (truncated), tile size in points. Null when the
    // picture FRAME is not in the sprite-frame cache. Listens to the pause
    // event from the start.
    static Bullet* create(float mapCols, float mapRows, float tileW, float tileH);
    ~Bullet() override;

    // --- Pool --------------------------------------------------------------------------
    // Launches it: in flight, shown, upright. With a hero, from the side of
    // his collision box he faces, flying that way, with the shooting sound.
    void reuse(Player* hero);
    // Back to idle: not in flight, no actions, hidden.
    void unuse();

    // --- The step ----------------------------------------------------------------------
    // One step: moves, updates the masks, stops at the ground, then hits the
    // first live enemy it overlaps and, if still flying, the first live hazard
    // that is not bullet-proof. Nothing while paused or not in flight.
    void update(float dt, TiledLayer* groundLayer, std::vector<TiledLayer*> maskLayers, qe::Vector<Enemy*>& enemies,
                qe::Vector<StaticEnemy*>& staticEnemies);
    using qe::Sprite::update;
    // Hides a mask layer while the bullet is behind it, shows it otherwise.
    void resolveMaskTileCollisions(TiledLayer* layer);
    // The first non-empty ground cell under the box stops the bullet; a
    // breakable block (ids 10, 17 to 20) is smashed first.
    void resolveTileCollisions(TiledLayer* layer);
    // The hit: sound, out of flight, a tumble to the right, then unuse.
    void showBulletAni();

    // --- Picture and box ---------------------------------------------------------------
    // The box less the insets.
    qe::Rect getCollisionBound() const;
    // Sprite at the centre of the box. (setPosition moves the sprite only.)
    void syncPosition();
    void shootLeft();
    void shootRight();

    // --- Pause -------------------------------------------------------------------------
    void registerEvents();
    // The pause event with a boolean "paused" sets `paused`; anything else is ignored.
    void onEventCustomFired(qe::EventCustom* event);

    // --- Tile coordinates (columns from the left, rows from the top) ------------------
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

    bool paused = false;
    bool inFlight = false;
    qe::Vec2 prevPosition;
    qe::Vec2 prevVelocity;
    qe::Vec2 velocity;  // points per frame; y stays 0
    qe::Vec2 position;  // bottom-left corner of the box
    qe::Size size;
    int mapRows = 0;
    int mapCols = 0;
    float speed = 0.f;
    float insetLeft = 0.f;
    float insetRight = 0.f;
    float insetTop = 0.f;
    float insetBottom = 0.f;
    qe::Size tileSize;

protected:
    Bullet() = default;
    [[nodiscard]] bool initWithMap(float mapCols, float mapRows, float tileW, float tileH);

    // Visits the cells under the collision box, rows from the top, until `visit` returns false.
    template <typename Visit>
    void forEachCellUnderBox(Visit visit) const;
    void hitFirstEnemy(qe::Vector<Enemy*>& enemies, const qe::Rect& box);
    void hitFirstStaticEnemy(qe::Vector<StaticEnemy*>& staticEnemies, const qe::Rect& box);
};
