/*
 * Keeps fixed tables of picture frames with their pixel sizes and answers questions about them.
 * Two lists serve the marker and spike tile-sets as they stand, while the decoration list, the
 * gids and the widths come from one table of scenery kinds. A kind's position in that table is its
 * local id and also the value of the Scenery enum, which is what makes a gid point at the right
 * picture.
 */
#include "tools/levelgen/Scenery.h"

#include "tools/levelgen/Contract.h"

namespace levelgen {

const std::vector<SceneryTile>& enemyPictures() {
    // Look entries up by localId, not by position: the ids jump from 19 to 25, so the entry at
    // index 20 has id 25. Ids 25 to 29 repeat the spike frames, since 121 + 25 is the same marker
    // as 146 + 0.
    static const std::vector<SceneryTile> tiles = {
        {0, "images/enemies/flag.png", 100, 216},
        {1, "images/enemies/gear.png", 108, 108},
        {2, "images/enemies/info.png", 54, 70},
        {3, "images/enemies/enemy0_1.png", 64, 64},
        {4, "images/enemies/enemy1_1.png", 70, 72},
        {5, "images/enemies/enemy2_1.png", 84, 64},
        {6, "images/enemies/enemy3_1.png", 76, 64},
        {7, "images/enemies/enemy4_1.png", 72, 64},
        {8, "images/enemies/enemy5_1.png", 64, 104},
        {9, "images/enemies/enemy6_1.png", 60, 76},
        {10, "images/enemies/enemy7_1.png", 80, 60},
        {11, "images/enemies/enemy8_1.png", 96, 76},
        {12, "images/enemies/enemy9_1.png", 76, 64},
        {13, "images/player/stand_1.png", 80, 140},
        {14, "images/enemies/save_1.png", 64, 120},
        {15, "images/platforms/platform_break.png", 162, 40},
        {16, "images/platforms/platform_down.png", 162, 40},
        {17, "images/platforms/platform_hide.png", 162, 40},
        {18, "images/platforms/platform_normal.png", 162, 40},
        {19, "images/platforms/platform_fall.png", 162, 40},
        {25, "images/enemies/static_spike.png", 54, 54},
        {26, "images/enemies/normal_spike_up_spike.png", 54, 54},
        {27, "images/enemies/normal_spike_down_spike.png", 54, 54},
        {28, "images/enemies/long_spike_up_spike.png", 44, 224},
        {29, "images/enemies/long_spike_down_spike.png", 44, 224},
    };
    return tiles;
}

const std::vector<SceneryTile>& spikePictures() {
    static const std::vector<SceneryTile> tiles = {
        {0, "images/enemies/static_spike.png", 54, 54},
        {1, "images/enemies/normal_spike_up_spike.png", 54, 54},
        {2, "images/enemies/normal_spike_down_spike.png", 54, 54},
        {3, "images/enemies/long_spike_up_spike.png", 44, 224},
        {4, "images/enemies/long_spike_down_spike.png", 44, 224},
    };
    return tiles;
}

namespace {

struct Kind {
    const char* name;
    int w, h;
    int worlds;  // bit w-1 set when world w has the picture
};

// Five low bits, for worlds 1 to 5.
constexpr int kAll = 0x1f;
// Must stay in the order of the Scenery enum, because a kind is cast to an index here. Crystal is
// 10 in both, and its 0x04 | 0x10 means worlds 3 and 5.
const Kind kKinds[] = {
    {"bush", 120, 80, kAll},    {"tree", 150, 200, kAll},       {"rock", 96, 64, kAll},
    {"sign", 80, 90, kAll},     {"flowers", 54, 54, kAll},      {"grass", 54, 54, kAll},
    {"cloud", 200, 110, kAll},  {"fence", 120, 70, 0x01},       {"bigrock", 150, 100, 0x02},
    {"snowman", 90, 120, 0x04}, {"crystal", 80, 100, 0x04 | 0x10}, {"mushroom", 80, 90, 0x08},
};

} // namespace

// Worlds count from 1, as the shift by world - 1 needs.
std::vector<SceneryTile> decorationPictures(int world) {
    std::vector<SceneryTile> out;
    int local = 0;
    for (const Kind& k : kKinds) {
        if (k.worlds & (1 << (world - 1)))
            out.push_back({local, "world" + std::to_string(world) + "/decoration/" + k.name + ".png", k.w, k.h});
        // Counts skipped kinds too, so an id means the same scenery everywhere: world 1 gets 0 to
        // 7, world 2 gets 0 to 6 and then 8.
        ++local;
    }
    return out;
}

// Tests the same bit as decorationPictures, so a nonzero gid has an entry in that world's list.
// Crystal gives kDecorationFirstGid + 10 in world 3 and 0 in world 2.
int sceneryGid(int world, Scenery kind) {
    const Kind& k = kKinds[int(kind)];
    return (k.worlds & (1 << (world - 1))) ? kDecorationFirstGid + int(kind) : 0;
}

int sceneryWidthTiles(Scenery kind) { return (kKinds[int(kind)].w + kTilePx - 1) / kTilePx; }

} // namespace levelgen
