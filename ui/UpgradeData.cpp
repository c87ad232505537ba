/*
 * Answers what the shop needs to know about one ability by pairing its type with the matching
 * level and table in UserData. No level is stored here, so the same object gives new answers once
 * upgrade() has run. The methods depend on one table layout: the values for all levels first, then
 * the prices for all levels, both indexed by level.
 */
#include "ui/UpgradeData.h"

#include "data/UserData.h"

#include <cstdio>

namespace {
constexpr double kMillisPerSecond = 1000.0;
} // namespace

UpgradeData::UpgradeData(BoostType type, const std::string& titleFrame, const std::string& iconFrame)
    : type(type), titleFrame(titleFrame), iconFrame(iconFrame) {}

bool UpgradeData::equal(const UpgradeData& other) const {
    return type == other.type && titleFrame == other.titleFrame && iconFrame == other.iconFrame;
}

// The pointer carries no length, so the choice here must agree with maxBoostLevel for the same
// type. With 5 levels, entries 0 to 4 are values and 5 to 9 are prices.
const unsigned* UpgradeData::table() const {
    switch (type) {
    case BOOST_BULLET: return UserData::BOOMERANG_UPGRADE_TABLE;
    case BOOST_LIFE: return UserData::LIFE_UPGRADE_TABLE;
    case BOOST_SHIELD: return UserData::SHIELD_UPGRADE_TABLE;
    case BOOST_MAGNET: return UserData::MAGNET_UPGRADE_TABLE;
    case BOOST_MOVE_SPEED: return UserData::MOVE_SPEED_UPGRADE_TABLE;
    case BOOST_JUMP_HIGH: return UserData::JUMP_HIGH_UPGRADE_TABLE;
    }
    return UserData::BOOMERANG_UPGRADE_TABLE;
}

// Returns the level as UserData gives it, without limiting it to the table, so callers compare
// before they index.
unsigned UpgradeData::currentBoostLevel() const {
    const UserData* user = UserData::getInstance();
    switch (type) {
    case BOOST_BULLET: return user->bulletUpgradedLevel();
    case BOOST_LIFE: return user->lifeUpgradedLevel();
    case BOOST_SHIELD: return user->shieldUpgradedLevel();
    case BOOST_MAGNET: return user->magnetUpgradedLevel();
    case BOOST_MOVE_SPEED: return user->levelUpgradedForPlayerMoveSpeed();
    case BOOST_JUMP_HIGH: return user->levelUpgradedForPlayerJumpHigh();
    }
    return 0;
}

unsigned UpgradeData::maxBoostLevel() const {
    switch (type) {
    case BOOST_BULLET: return UserData::maxLevelOfBulletCanUpgrade();
    case BOOST_LIFE: return UserData::maxLevelOfLifeCanUpgrade();
    case BOOST_SHIELD: return UserData::maxLevelOfShieldCanUpgrade();
    case BOOST_MAGNET: return UserData::maxLevelOfMagnetCanUpgrade();
    case BOOST_MOVE_SPEED: return UserData::maxLevelOfMoveSpeedCanUpgrade();
    case BOOST_JUMP_HIGH: return UserData::maxLevelOfJumpHighCanUpgrade();
    }
    // One level, not zero, keeps levels - 1 from wrapping. A type outside the enum thus has level
    // 0 of 1 and counts as being at the top.
    return 1;
}

// Every comparison below is against levels - 1, never current + 1: a save
// can hold 4294967295, whose + 1 wraps to 0.
bool UpgradeData::isMaxLevel() const { return currentBoostLevel() >= maxBoostLevel() - 1; }

// Limits the level before using it as an index. With 5 levels, level 2 reads entry 5 + 3 = 8, the
// price of level 3; level 4 or a saved 9 reads entry 9, the last.
int UpgradeData::upgradeCost() const {
    const unsigned levels = maxBoostLevel();
    const unsigned level = currentBoostLevel();
    const unsigned priced = level < levels - 1 ? level + 1 : levels - 1;
    return static_cast<int>(table()[levels + priced]);
}

// With 5 levels, level 2 gives entries 2 and 3, level 4 gives entry 4 twice, and level 9 gives
// entry 0 twice.
void UpgradeData::upgradeCalculate(unsigned& now, unsigned& next) const {
    const unsigned levels = maxBoostLevel();
    const unsigned level = currentBoostLevel();
    const unsigned* values = table();
    now = level < levels ? values[level] : values[0];
    next = level < levels - 1 ? values[level + 1] : now;
}

std::string UpgradeData::valueText(unsigned value) const {
    char text[32];
    // The divisor is a double, so fractions survive: 2500 becomes "2.5s". The largest unsigned
    // value takes 10 characters in either form, well within the buffer.
    if (isTimeValue())
        std::snprintf(text, sizeof text, "%.1fs", value / kMillisPerSecond);
    else
        std::snprintf(text, sizeof text, "%u", value);
    return text;
}

// Can be const because it changes UserData, not this object. The returned name does not tell
// whether the level rose; the caller has to compare levels before and after.
const char* UpgradeData::upgrade() const {
    UserData* user = UserData::getInstance();
    switch (type) {
    case BOOST_BULLET: user->upgradeBoomerangLevel(false); return "bullet";
    case BOOST_LIFE: user->upgradeLifeLevel(false); return "life";
    case BOOST_SHIELD: user->upgradeShieldLevel(false); return "shield";
    case BOOST_MAGNET: user->upgradeMagnetLevel(false); return "magnet";
    case BOOST_MOVE_SPEED: user->upgradeMoveSpeedLevel(false); return "move_speed";
    case BOOST_JUMP_HIGH: user->upgradeJumpHighLevel(false); return "jump_high";
    }
    return "";
}
