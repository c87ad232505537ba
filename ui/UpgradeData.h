#pragma once
// One row of the upgrade shop: which ability it raises and its pictures, and
// what the shop shows of it (level, values now and next, price), read from
// the player's levels and the upgrade tables of UserData.

#include <string>

// Stored as int.
enum BoostType : int {
    BOOST_BULLET = 0,
    BOOST_LIFE = 1,
    BOOST_SHIELD = 2,
    BOOST_MAGNET = 3,
    BOOST_MOVE_SPEED = 4,
    BOOST_JUMP_HIGH = 5,
};

class UpgradeData {
public:
    UpgradeData() = default;
    UpgradeData(BoostType type, const std::string& titleFrame, const std::string& iconFrame);

    void copy(const UpgradeData& other) { *this = other; }
    bool equal(const UpgradeData& other) const;

    // At or beyond the top level (a save may hold any level): nothing more to buy.
    bool isMaxLevel() const;
    unsigned currentBoostLevel() const;
    // The number of levels; they run from 0 to this minus one.
    unsigned maxBoostLevel() const;
    // The price of the next level; at the top, the top level's price.
    int upgradeCost() const;
    // The value at the current level and at the next one (the same at the
    // top). A level beyond the table counts as level 0, as in play.
    void upgradeCalculate(unsigned& now, unsigned& next) const;
    // Durations in milliseconds (shield, magnet, speed, jump) or counts (bullets, lives).
    bool isTimeValue() const { return type >= BOOST_SHIELD; }
    bool isCountValue() const { return type <= BOOST_LIFE; }
    // "5.0s" for a duration, "5" for a count.
    std::string valueText(unsigned value) const;

    // Raises the player's level by one (saving nothing) and returns its
    // name in the analytics ("bullet", "life", ...).
    const char* upgrade() const;

    BoostType type = BOOST_BULLET;
    std::string titleFrame;
    std::string iconFrame;

private:
    const unsigned* table() const;
};
