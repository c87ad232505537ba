#pragma once
// The fixed meaning of the global tile ids every level uses, and the kinds
// of collectable items the item layer holds.

#include <cstdint>

// What an item tile gives the hero.
enum ItemType : int32_t {
    ITEM_NONE = -1,
    ITEM_COIN = 0,
    ITEM_BULLET = 1,
    ITEM_EXTRA_TIME = 2,
    ITEM_LIFE = 3,
    ITEM_MAGNET = 4,
    ITEM_SHIELD = 5,
    ITEM_SPRING_SHOES = 6,
    ITEM_SPEEDUP_SHOES = 7,
    ITEM_TREASURE = 8,
    ITEM_WEIGHT = 9,
};

// Ids with a fixed role (the tables of ids per role live with their users).
namespace TileId {
constexpr int EMPTY = 0;
constexpr int FIRST_ITEM = 71;
constexpr int LAST_ITEM = 83;
constexpr int SPRING = 81;  // in "ground" or "enemies"
constexpr int GOAL = 121;
constexpr int TUTORIAL_POINT = 123;
constexpr int PLAYER_START = 134;
constexpr int CHECK_POINT = 135;
constexpr int PATH_PLATFORM = 139;  // also the kind of platforms following a polyline
constexpr int FIRST_SPIKE = 146;
constexpr int LAST_SPIKE = 150;
// Breakable blocks whose fragments have their own pictures.
constexpr int BRICK_BLOCK = 10;
constexpr int STONE_BLOCK = 20;
} // namespace TileId

class Tile {
public:
    // The item kind of an item-layer id; ITEM_NONE for every id that is not an item.
    static int itemGIDtoItemType(const int& gid);
    // The blocks (10, 17 to 20) that the hero's head and projectiles smash.
    static bool isBreakableGID(int gid);
};
