#pragma once
// The hero: a GameObject drawn by its own sprite. The game layer forwards the
// touch buttons to it and calls update once per fixed step with the level's
// layers, the actors near him and the gravity; the step runs his whole
// physics (input, jumps, springs, platforms, tiles, items, enemies, timers,
// bounds, falling out). He also carries the power-up components.

#include "actors/GameObject.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Vector.h"

#include <array>
#include <string>
#include <vector>

class Enemy;
class BoostIndicators;
class MovingItemSprite;
class Platform;
class SavePointSprite;
class SpringSprite;
class StaticEnemy;
class TiledLayer;

namespace qe {
class SpriteFrame;
}

class Player : public GameObject, public qe::Sprite {
public:
    static constexpr int JUMP_HOLD_MILLIS = 19000;         // first jump
    static constexpr int DOUBLE_JUMP_HOLD_MILLIS = 10000;  // second jump
    static constexpr int DOUBLE_JUMP_WINDOW_MIN = 4000;    // hold left when the first jump was let go
    static constexpr int DOUBLE_JUMP_WINDOW_MAX = 14000;
    static constexpr int SPRING_LAUNCH_MILLIS = 27000;
    static constexpr int HURT_INVULNERABLE_MILLIS = 120000;
    static constexpr int BLINK_ACTION_TAG = 200;
    static constexpr float FALL_OUT_Y = -10.f;         // points, not scaled
    static constexpr float MAX_WALL_CORRECTION = 4.f;  // points per step, not scaled
    static constexpr float BURIED_AREA = 1500.f;       // square points, not scaled

    // Lengths in points (already scaled). Null when "images/player/stand_1.png"
    // is not in the sprite-frame cache.
    static Player* create(float x, float y, float w, float h, float insetLeft, float insetRight, float insetTop,
                          float insetBottom, const qe::Size& tileSize, int rows, int cols);
    ~Player() override;
    using qe::Sprite::init;

    // --- Buttons (forwarded by the game layer) ------------------------------------
    void onButtonLeftEvent(bool pressed);
    void onButtonRightEvent(bool pressed);
    // A first jump on the ground, or a double jump in its window while airborne.
    void onButtonJumpTouched();
    // Freezes the remaining hold time until landing.
    void onButtonJumpReleased();

    // --- The step ------------------------------------------------------------------
    // `enemies` is the list near the hero this step; `platforms` is sorted in place.
    void update(float dt, TiledLayer* groundLayer, TiledLayer* itemLayer, std::vector<TiledLayer*> maskLayers,
                qe::Vector<Enemy*>& enemies, qe::Vector<StaticEnemy*>& staticEnemies,
                qe::Vector<Platform*>& platforms, qe::Vector<MovingItemSprite*>& movingItems,
                const qe::Vec2& gravity);
    using qe::Sprite::update;

    // Steps of update, callable on their own.
    void resolveMaskTileCollisions(TiledLayer* layer);
    void resolveTileCollisions(bool unused, TiledLayer* layer);
    void resolveItemCollisions(TiledLayer* layer);

    // Applies an item (ItemType); other values are ignored. A timed boost
    // also starts its indicator on the HUD.
    void eatItem(const int& itemType);
    void hurt(const bool& unused) override;
    void landing() override;

    // --- Power-ups -----------------------------------------------------------------
    // Resets the component of that name when it is a T, else adds a new T;
    // plays the pick-up sound either way.
    template <typename T>
    void addBoostComp(const std::string& name);
    // Adds to the sprite and stops its own per-frame update: components run
    // only through updateComponents inside the level step.
    bool addComponent(qe::Component* component) override;
    void updateComponents(const float& dt) override;

    // --- Picture -------------------------------------------------------------------
    // Sprite at the centre of the physics box.
    void syncPosition() override;
    // Moves the sprite and, while running, tells every position observer.
    void setPosition(const qe::Vec2& position) override;
    void setPosition(float x, float y);
    void notifyObserver(PositionObserver* observer) const override;
    void setAnimationState(ANIMATION state, int frame) override;
    void resolveFrame(int unused);
    void advanceAnimationFrame() override;

    int jumpCount = 0;  // 0 on the ground or after walking off a ledge, 1, 2
    int frameMillis = 0;
    int animClock = 0;  // milli-frames in [0, 60000)
    int invulnerableTime = 0;
    int springLaunchTime = 0;
    int lives = 3;
    int shieldTime = 0;
    float speedMultiplier = 1.f;
    float jumpMultiplier = 1.f;
    float levelTop = 0.f;
    float levelRight = 0.f;
    SpringSprite* spring = nullptr;          // not owned; set by the spring
    BoostIndicators* hud = nullptr;          // not owned; the HUD, set by the game layer
    SavePointSprite* lastSavePoint = nullptr;  // not owned; set by the check point
    bool onPlatform = false;

protected:
    Player(float x, float y, float w, float h, float insetLeft, float insetRight, float insetTop, float insetBottom,
           const qe::Size& tileSize, int rows, int cols);
    [[nodiscard]] virtual bool init(float x, float y, float w, float h, float insetLeft, float insetRight, float insetTop,
                      float insetBottom, const qe::Size& tileSize, int rows, int cols);

    void applyDirectionInput(float t);
    void applySpring();
    void applySpringLaunch(float t);
    void applyJumpHold(float t);
    void landOnPlatforms(qe::Vector<Platform*>& platforms);
    void touchEnemies(qe::Vector<Enemy*>& enemies, float t);
    void touchStaticEnemies(qe::Vector<StaticEnemy*>& staticEnemies, float t);
    void touchMovingItems(qe::Vector<MovingItemSprite*>& movingItems);
    void countDownTimers();
    void giveBackStick(float t);
    void clampToLevel();
    void checkFallOut();
    void hitHead(const Collision& floor, TiledLayer* layer);
    void hurtUnlessShielded();
    void bounce(float t);
    void playSound(const std::string& file) const;

    std::array<qe::SpriteFrame*, 3> standFrames{};  // retained
    std::array<qe::SpriteFrame*, 6> runFrames{};    // retained
    qe::SpriteFrame* jumpFrame = nullptr;           // retained
    static const std::array<int, 4> standTimes;
    static const std::array<int, 7> runTimes;
    static const std::array<int, 13> fastRunTimes;
    static const std::array<int, 12> fastRunFrames;
};

template <typename T>
void Player::addBoostComp(const std::string& name) {
    T* existing = dynamic_cast<T*>(getComponent(name));
    if (existing) {
        existing->reset();
    } else if (T* comp = T::create()) {
        comp->setName(name);
        addComponent(comp);
    }
    playSound("sounds/sound_collectprop.mp3");
}
