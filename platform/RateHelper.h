#pragma once
// When to ask the player to rate the game: every few finished levels the
// rating pop-up opens; a player who chose to rate and then stayed away from
// the game long enough is taken to have rated and is never asked again.
// Main thread only.

#include <cstdint>

class RateHelper {
public:
    static constexpr uint32_t kDefaultCountLimit = 5;
    static constexpr uint32_t kDefaultTriggerSeconds = 10;

    static RateHelper* getInstance();
    // Reads whether the player has rated from the user data; runs by itself
    // the first time that is needed, so the start-up can set the limit
    // before the save files may be read.
    void init();

    void setRateCountLimit(uint32_t limit) { _countLimit = limit; }
    void setTriggerCoun(uint32_t seconds) { _triggerSeconds = seconds; }

    // A level was finished: every count-limit-th one opens the pop-up.
    void addCount();
    // The pop-up's two answers.
    void startRateOnProcess();
    void onLater();
    // The application goes to the background and comes back.
    void onLeaveApp();
    void onBackToApp();
    bool checkRateCompleted() const { return true; }

    uint32_t getCount() const { return _count; }
    uint32_t getCountLimit() const { return _countLimit; }
    bool isRated();
    bool isRatingInProgress() const { return _ratingInProgress; }

    // Tests: the state of a fresh process.
    void resetForTesting();

    RateHelper(const RateHelper&) = delete;
    RateHelper& operator=(const RateHelper&) = delete;

private:
    RateHelper() = default;

    uint32_t _count = 0;
    uint32_t _countLimit = kDefaultCountLimit;
    bool _rated = false;
    bool _ratingInProgress = false;
    uint32_t _triggerSeconds = kDefaultTriggerSeconds;
    int32_t _time = 0;
    bool _initialised = false;
};
