#include "map/Tile.h"

namespace {

// Indexed by id - TileId::FIRST_ITEM; 74, 81 (the spring) and 82 are no items.
constexpr int kItemOfGID[TileId::LAST_ITEM - TileId::FIRST_ITEM + 1] = {
    ITEM_COIN,   ITEM_BULLET,         ITEM_EXTRA_TIME,    ITEM_NONE, ITEM_WEIGHT, ITEM_MAGNET,  ITEM_SHIELD,
    ITEM_SPEEDUP_SHOES, ITEM_LIFE, ITEM_SPRING_SHOES, ITEM_NONE, ITEM_NONE, ITEM_TREASURE,
};

// Breakable besides the brick: this run, up to the stone block.
constexpr int kFirstBreakableRun = 17;

} // namespace

int Tile::itemGIDtoItemType(const int& gid) {
    if (gid < TileId::FIRST_ITEM || gid > TileId::LAST_ITEM) return ITEM_NONE;
    return kItemOfGID[gid - TileId::FIRST_ITEM];
}

bool Tile::isBreakableGID(int gid) {
    return gid == TileId::BRICK_BLOCK || (gid >= kFirstBreakableRun && gid <= TileId::STONE_BLOCK);
}
