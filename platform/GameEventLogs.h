#pragma once
// Game moments as analytics events (the progression service and the
// platform's event log), a few local counters kept in "game_analytics.json"
// in the writable directory, and the pacing of interstitial ads.
// Main thread only. Stage arguments count across all worlds, 1 to 100.

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

class GameEventLogs {
public:
    static constexpr const char* kCounterFile = "game_analytics.json";
    static constexpr uint32_t kInterstitialDelaySeconds = 60;

    static GameEventLogs* getInstance();

    // Reads the counter file, or writes fresh counters when it is missing,
    // empty or not JSON.
    void init();
    // Queues the counters for writing (off the main thread).
    void save();

    void setDelayTimeToShowInterstitial(uint32_t seconds) { _interstitialDelay = seconds; }
    bool canShowInterstitial() const;
    // At a result moment: shows a loaded interstitial when the pacing allows,
    // or asks for one to be loaded for the next moment.
    void checkAndShowInterstitial();

    void beginLevel(int stage);
    void tryAgainFromStartLevel(int stage);
    void completedLevel(int stage);
    void backHomeFromLevel(int stage);
    void unlockedLevel(int stage);
    void beginPurchase(const std::string& productId);
    void finishedPurchase(const std::string& productId);
    void userCancelledPurchase(const std::string& productId);
    void beginWatchRewardedVideo();
    void finishedWatchRewardedVideo();
    void skippedWatchRewardedVideo();
    void openShop();
    void leaveShop();
    void upgradeBoostItemInShop(const std::string& kindName, int fromLevel, int toLevel, bool isMaxLevel);
    void enterPause();
    void leavePause();
    void openRateApp();
    void rateAppPopUpGotoRateApp();
    void rateAppPopUpUserDecideLater();
    void touchRateAppButtonAtTitle();
    void touchRateAppButtonAtSelectWorld();
    void openFacebookPage();
    void openFacebookShareAtSelectStage();

    // The counter document as it is in memory.
    const rapidjson::Document& counters() const { return _counters; }
    // Tests: a fresh instance's pacing (last interstitial = now).
    void resetInterstitialClock();

    GameEventLogs(const GameEventLogs&) = delete;
    GameEventLogs& operator=(const GameEventLogs&) = delete;

private:
    GameEventLogs();
    void buildFreshCounters();
    // Adds 1 to the number at counters[group][member] or the stage's entry
    // of "levels"; the new value, or 0 when there is no such number.
    int64_t bump(const char* group, const char* member);
    int64_t bumpLevel(int stage, const char* member);

    uint32_t _interstitialDelay = kInterstitialDelaySeconds;
    int32_t _lastInterstitialTime = 0;
    rapidjson::Document _counters;
    std::string _path;  // set by init()
};
