#pragma once
// The level being played: world and stage, coins, time, the hero's lives and
// projectiles for this attempt, the world's decoration sheet, and the
// snapshot of the last check point. Every change of a shown count is
// announced through the global event dispatcher with a map payload
// {"b2": new value} (integer; qe::payloadMap reads it), valid during the
// dispatch only.
//
// Main thread only.

#include "engine/base/Value.h"

#include <string>

class LevelData {
public:
    static constexpr const char* EVENT_UPDATE_PLAYER_COIN = "EVENT_CUSTOM_LEVELDATA_UPDATE_PLAYER_COIN";
    static constexpr const char* EVENT_UPDATE_PLAYER_BULLET = "EVENT_CUSTOM_LEVELDATA_UPDATE_PLAYER_BULLET";
    static constexpr const char* EVENT_UPDATE_PLAYER_LIFE = "EVENT_CUSTOM_LEVELDATA_UPDATE_PLAYER_LIFE";
    static constexpr const char* EVENT_UPDATE_LEVEL_TIME = "EVENT_CUSTOM_LEVELDATA_UPDATE_LEVEL_TIME";

    // Initialised (world 1, stage 1) on first use.
    static LevelData* getInstance();
    // False when already initialised; else marks it and resets to 1-1.
    [[nodiscard]] bool init();

    // A fresh attempt: no snapshot, no coins, no level time yet, lives and
    // projectiles from the upgrade levels. timeRemaining is left for the
    // game layer to set when the level is built.
    void reset(const int& world, const int& stage);

    // Never above the starting values of the upgrade levels; the event is
    // sent even when the count did not change.
    void addBullet();
    void addLife();
    // Never below 0.
    void decreaseBullet();
    void decreaseLife();
    // Never above totalCoins.
    void addCoins(const int& count);
    // No upper limit.
    void addTime(const int& seconds);

    // Coins, time left, projectiles, world and stage; a later check point
    // replaces the earlier one.
    void captureCurrentData();
    // Puts back what the snapshot holds; nothing without one. No event.
    void loadDataAtCheckLastPoint();

    void dispatchEventUpdateValue(const std::string& eventName, int value);

    int totalCoins = 0;  // +1 per coin, +15 per treasure, counted when the level is built
    int coins = 0;
    int levelTime = 0;  // seconds, the map's "level_time"
    int timeRemaining = 0;  // seconds, written by the game layer every step
    int lives = 0;
    int bullets = 0;
    int world = 1;  // 1 to 5
    int stage = 1;  // 1 to 20 within the world
    std::string decorationSheet;  // "world%d/decoration%d.plist"
    std::string decorationImage;  // "world%d/decoration%d.png"
    qe::ValueMap checkpoint;
    bool initialised = false;

    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;

private:
    LevelData() = default;
};
