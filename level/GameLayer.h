#pragma once
// The level in play: the game scene's one child. It builds the stage's map,
// the hero, the backgrounds, the actors and the HUD, then runs the level
// loop in fixed 1/60 s steps (culling, actor updates in a fixed order, the
// level time) and turns the hero's death, the end of the time and the goal
// into the death sequence, the game-over step and the completion step. The
// camera scrolls the level by moving this layer; the layer's position is
// published to its observers (HUD, parallax strips).
//
// Main thread only.

#include "engine/2d/Scene.h"
#include "engine/base/Vector.h"
#include "engine/math/Rect.h"
#include "level/PauseStatusEvent.h"
#include "level/PositionSubject.h"

#include <string>
#include <vector>

namespace qe {
class Component;
class EventCustom;
class Node;
} // namespace qe

class Bullet;
class Enemy;
class HUDNode;
class MovingItemSprite;
class ParalaxBackgroundNode;
class Platform;
class Player;
class PlayerCameraRef;
class SpringSprite;
class StaticEnemy;
class StaticItemSprite;
class TiledLayer;
class TiledMap;

class GameLayer : public qe::Layer, public PositionSubject {
public:
    // One fixed step of the level loop: the single-precision value of 1/60 s.
    static constexpr float kStepSeconds = 1.f / 60.f;
    static constexpr const char* EVENT_LEVEL_COMPLETED = "EVENT_CUSTOM_LEVEL_COMPLETED";
    static constexpr const char* EVENT_GAME_PAUSE_STATUS = EVENT_CUSTOM_GAME_PAUSE_STATUS;

    // Where the level is in its life.
    enum class PlayState {
        BUILDING,   // built, not yet in the scene
        WAITING,    // in the scene, the level-start banner is shown
        PLAYING,    // the level loop runs (also while paused: see `paused`)
        DYING,      // the death sequence runs
        GAME_OVER,  // the game-over step ran; a revive plays on
        COMPLETED,  // the completion step ran
    };

    // Null when the layer itself cannot be built; a map that cannot be
    // loaded leaves a layer without content.
    static GameLayer* create();
    ~GameLayer() override;

    // A map file played instead of "tmx/level%d.tmx" of the level state's
    // stage, for every layer built from now on ("" goes back to the stage's).
    static void setMapFileOverride(const std::string& file);
    static const std::string& getMapFileOverride();
    // The map file the next layer loads.
    static std::string mapFileForCurrentLevel();

    // --- Life cycle ----------------------------------------------------------------
    [[nodiscard]] bool init() override;
    // Base behaviour, then the observers hear the new position while running.
    void setPosition(const qe::Vec2& position) override;
    using qe::Layer::setPosition;
    // Shows the level-start banner after a short delay; play starts when it leaves.
    void onEnter() override;
    void onExit() override;
    // The frame: fixed steps, then the camera once.
    void update(float dt) override;
    // Components of the layer are ticked only inside the level step.
    bool addComponent(qe::Component* component) override;
    void notifyObserver(PositionObserver* observer) const override;

    // --- Buttons (called by the HUD) ----------------------------------------------
    virtual void onButtonFireTouched();
    virtual void onButtonJumpTouched();
    virtual void onButtonJumpReleased();
    virtual void onButtonLeftEvent(bool pressed);
    virtual void onButtonRightEvent(bool pressed);

    // --- The level loop ----------------------------------------------------------
    // One fixed step.
    void gameUpdate(float dt);
    void beginScheduleGameUpdate();
    void stopScheduleGameUpdate();
    bool isGameUpdateScheduled() const;
    // Puts the hero back on his last check point (or the start) and plays on.
    // The game-over pop-up calls it after restoring the level state.
    void revive();
    // Hides the advertising banner during play unless the pause pop-up is open.
    void checkBannerShow(float dt);

    // The rest of the time not yet consumed by steps, seconds.
    float getStepRemainder() const { return stepRemainder; }
    PlayState getPlayState() const { return playState; }
    // From the start of the death sequence until a revive: the game-over
    // pop-up is coming or shown.
    bool isDying() const { return playState == PlayState::DYING || playState == PlayState::GAME_OVER; }
    // A pop-up over the HUD takes every touch until it has gone: the
    // level-start banner, the pause panel, a pop-up added to the scene (the
    // tutorial picture), the game-over or level-complete pop-up. A finger
    // put down now would never reach the HUD.
    bool isHudCovered() const;
    // The level loop has started at least once (the begin banner has gone).
    bool hasPlayStarted() const { return playStarted; }
    TiledMap* getTiledMap() const { return tiledMap; }
    Player* getPlayer() const { return player; }
    HUDNode* getHud() const { return hud; }
    PlayerCameraRef* getCamera() const { return camera; }
    ParalaxBackgroundNode* getBackgroundStrip1() const { return backgroundStrip1; }
    ParalaxBackgroundNode* getBackgroundStrip2() const { return backgroundStrip2; }
    qe::Node* getBackgroundContainer() const { return backgroundContainer; }
    const qe::Vec2& getGravity() const { return gravity; }
    const qe::Size& getViewSize() const { return viewSize; }
    const std::vector<SpringSprite*>& getSprings() const { return springs; }
    const std::vector<Bullet*>& getBullets() const { return bullets; }
    const qe::Vector<Platform*>& getPlatforms() const { return platforms; }
    const qe::Vector<Enemy*>& getEnemies() const { return enemies; }
    const qe::Vector<StaticEnemy*>& getStaticEnemies() const { return staticEnemies; }
    // Placed items not under a mask or in a block; those in view this step.
    const qe::Vector<StaticItemSprite*>& getStaticItems() const { return staticItems; }
    const qe::Vector<StaticItemSprite*>& getStaticItemsInView() const { return staticItemsInView; }
    // The falling items; a placed item turned into one appends it here.
    qe::Vector<MovingItemSprite*>& getMovingItems() { return movingItems; }
    const qe::Vector<MovingItemSprite*>& getMovingItems() const { return movingItems; }
    // The part of the level on screen: (-layer x, -layer y) and the view size.
    qe::Rect getViewArea() const;
    // The window changed size (the resize event calls it): the view size,
    // the camera's anchors and limits, the strips and, once play has
    // started, the culling follow the new window; pop-ups in the layer stay
    // where they are on the screen.
    void layOutForWindow();

    bool paused = false;          // set by the pause event; the frame does nothing while set
    bool timeUp = false;          // the level time reached 0; cleared by a revive
    bool levelCompleted = false;  // set by the goal

    // Z-orders of what the layer adds.
    static constexpr int Z_BACKGROUND = 1;
    static constexpr int Z_MAP = 2;
    static constexpr int Z_STATIC_ENEMY = 4;
    static constexpr int Z_ACTOR = 5;
    static constexpr int Z_ENEMY_WALL = 6;
    static constexpr int Z_PLATFORM = 10;
    static constexpr int Z_ITEM = 11;
    static constexpr int Z_TREASURE_COIN = 12;
    static constexpr int Z_HERO = 13;
    static constexpr int Z_HUD = 20;
    static constexpr int Z_POPUP = 99999;

protected:
    GameLayer();

    // --- Building ----------------------------------------------------------------
    void createGameBackgrounds();
    void createGameItems();
    void createEnemies();
    void createPlatforms();
    void initBullets();
    // A new pooled projectile at the hero's z + 1; null without a map or its picture.
    Bullet* addBullet();
    void createStaticEnemy(int id, const qe::Vec2& position, bool isSpike, const std::string& image,
                           std::vector<qe::Node*>& maskable);
    void createHero();
    // Gives each node whose cell lies under a mask tile to the first such mask layer.
    void addToMasks(const std::vector<qe::Node*>& nodes);
    TiledLayer* maskAt(const qe::Vec2& cell) const;

    // --- Steps -------------------------------------------------------------------
    void updatePlatforms(float dt);
    void updateBullets(float dt);
    void updateSprings(float dt);
    void updateEnemies(float dt);
    void updateStaticEnemies(float dt);
    void updateMovingItemSprites(float dt);
    void updatePlayer(float dt);
    void updateComponents(const float& dt);
    void countDownLevelTime(float dt);
    // Sorts `all` by node x and fills `inView` walking outwards from the
    // hero's x, right before left. The bool is not read.
    template <typename T>
    void retrieveObjectsInViewArea(const qe::Rect& area, qe::Vector<T*>& all, qe::Vector<T*>& inView, bool unused);
    // The culling of a step: enemies, hazards and items to the view area,
    // platforms to the wider band around it.
    void cullToViewArea();

    // --- Outcomes ----------------------------------------------------------------
    void runDeathSequence();
    void onDeathJumpEnded();
    void completeLevel();

    // --- Events and pop-ups ------------------------------------------------------
    void registerEvents();
    void onEventCustomFired(qe::EventCustom* event);
    void onBeginBannerLeft();
    // Creates T, centres it on the screen in the layer's scrolled space and
    // adds it on top; null when T cannot be made.
    template <typename T>
    T* showPopup();

    qe::Size viewSize;
    float stepRemainder = 0.f;
    qe::Vec2 gravity;
    TiledMap* tiledMap = nullptr;            // a child
    Player* player = nullptr;                // a child
    PlayerCameraRef* camera = nullptr;       // owned
    HUDNode* hud = nullptr;                  // a child
    qe::Node* backgroundContainer = nullptr;  // a child
    ParalaxBackgroundNode* backgroundStrip1 = nullptr;
    ParalaxBackgroundNode* backgroundStrip2 = nullptr;
    qe::Vector<MovingItemSprite*> movingItems;
    qe::Vector<Enemy*> enemies;
    qe::Vector<Enemy*> enemiesInView;
    qe::Vector<StaticEnemy*> staticEnemies;
    qe::Vector<StaticEnemy*> staticEnemiesInView;
    qe::Vector<Platform*> platforms;
    qe::Vector<Platform*> platformsInView;
    qe::Vector<StaticItemSprite*> staticItems;
    qe::Vector<StaticItemSprite*> staticItemsInView;
    std::vector<Bullet*> bullets;  // children; the projectile pool
    std::vector<SpringSprite*> springs;  // children

    PlayState playState = PlayState::BUILDING;
    bool playStarted = false;
    bool eventsRegistered = false;
    int loopStops = 0;  // times the level loop was stopped
};
