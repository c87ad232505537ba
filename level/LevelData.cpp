/*
 * Keeps the counts of the current attempt and sends each changed count out as an event. The add
 * and decrease methods share one path: work out a limited value, store it, then dispatch it, so a
 * listener reading the instance during the event finds the new value already there. reset() and
 * loadDataAtCheckLastPoint() write the fields silently, so a display fed only by the events does
 * not follow them.
 */
#include "level/LevelData.h"

#include "app/GameConstants.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/event/EventPayload.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// Added in long long because int overflow is undefined behaviour; INT_MAX plus 1 stays at INT_MAX.
int saturatedSum(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// One more, unless that passes the starting value of the upgrade level.
int addUpTo(int count, unsigned limit) {
    // A count already above the limit is kept, not cut down: with limit 3, 2 becomes 3, 3 stays 3
    // and 5 stays 5.
    int raised = saturatedSum(count, 1);
    return static_cast<unsigned>(raised) > limit ? count : raised;
}

// Testing before subtracting keeps negative input out as well: 2 gives 1, while 1, 0 and -4 give
// 0.
int decreaseToZero(int count) { return count < 2 ? 0 : count - 1; }

// The world is passed twice because both patterns hold two %d: world 3 gives
// "world3/decoration3.plist".
std::string worldFile(const char* pattern, int world) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, world, world);
    return buffer;
}

} // namespace

LevelData* LevelData::getInstance() {
    static LevelData instance;
    if (!instance.initialised) (void)instance.init();  // false only when initialised already
    return &instance;
}

bool LevelData::init() {
    if (initialised) return false;
    // Set before reset() so that a getInstance() call made while reset() runs does not start a
    // second one.
    initialised = true;
    reset(1, 1);
    return true;
}

void LevelData::reset(const int& newWorld, const int& newStage) {
    checkpoint.clear();
    // While this is 0, addCoins() cannot raise the coins above 0, so the level's coins must be
    // counted before the first one is collected.
    totalCoins = 0;
    coins = 0;
    levelTime = 0;
    UserData* user = UserData::getInstance();
    lives = static_cast<int>(user->playerLifeForCurrentLevel());
    bullets = static_cast<int>(user->playerBulletForCurrentLevel());
    world = newWorld;
    stage = newStage;
    decorationSheet = worldFile("world%d/decoration%d.plist", world);
    decorationImage = worldFile("world%d/decoration%d.png", world);
}

void LevelData::addBullet() {
    bullets = addUpTo(bullets, UserData::getInstance()->playerBulletForCurrentLevel());
    dispatchEventUpdateValue(EVENT_UPDATE_PLAYER_BULLET, bullets);
}

void LevelData::addLife() {
    lives = addUpTo(lives, UserData::getInstance()->playerLifeForCurrentLevel());
    dispatchEventUpdateValue(EVENT_UPDATE_PLAYER_LIFE, lives);
}

void LevelData::decreaseBullet() {
    bullets = decreaseToZero(bullets);
    dispatchEventUpdateValue(EVENT_UPDATE_PLAYER_BULLET, bullets);
}

void LevelData::decreaseLife() {
    lives = decreaseToZero(lives);
    dispatchEventUpdateValue(EVENT_UPDATE_PLAYER_LIFE, lives);
}

void LevelData::addCoins(const int& count) {
    // With 95 coins of 100, a gain of 15 gives 100, not 110.
    coins = std::min(saturatedSum(coins, count), totalCoins);
    dispatchEventUpdateValue(EVENT_UPDATE_PLAYER_COIN, coins);
}

void LevelData::addTime(const int& seconds) {
    timeRemaining = saturatedSum(timeRemaining, seconds);
    dispatchEventUpdateValue(EVENT_UPDATE_LEVEL_TIME, timeRemaining);
}

// Lives are not in the snapshot, so restoring it leaves them as they are.
void LevelData::captureCurrentData() {
    checkpoint[PLAYER_COINS] = qe::Value(coins);
    checkpoint[TIME_REMAINING] = qe::Value(timeRemaining);
    checkpoint[PLAYER_BULLETS] = qe::Value(bullets);
    checkpoint[CURRENT_WORLD] = qe::Value(world);
    checkpoint[CURRENT_LEVEL] = qe::Value(stage);
}

void LevelData::loadDataAtCheckLastPoint() {
    if (checkpoint.empty()) return;
    const std::pair<const char*, int*> fields[] = {
        {PLAYER_COINS, &coins}, {TIME_REMAINING, &timeRemaining}, {PLAYER_BULLETS, &bullets},
        {CURRENT_WORLD, &world}, {CURRENT_LEVEL, &stage},
    };
    // An entry that is absent or not an integer leaves its field alone. The snapshot itself is
    // kept, so it can be loaded again.
    for (const auto& field : fields) {
        auto it = checkpoint.find(field.first);
        if (it != checkpoint.end() && it->second.getType() == qe::Value::Type::INTEGER) *field.second = it->second.asInt();
    }
}

void LevelData::dispatchEventUpdateValue(const std::string& eventName, int value) {
    qe::dispatchMapEvent(qe::Director::getInstance()->getEventDispatcher(), eventName, {{KEY_B2, qe::Value(value)}});
}
