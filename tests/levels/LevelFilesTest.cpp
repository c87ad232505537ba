// The committed level sources against the level contract
// (content/levels/README.md), and what holds across levels and worlds. Each
// check walks all 100 levels and reports every offending level and cell, so
// one run shows the whole damage.

#include "map/Tile.h"
#include "tests/levels/LevelSources.h"
#include "tools/levelcheck/LevelCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using levels::LevelSource;

namespace {

const std::vector<LevelSource>& all() { return levels::levelSources(QB_LEVELS_DIR); }

// A column's top as levelgen --summary counts it, in rows from the bottom:
// its highest ground cell with air above it (a cave's ceiling hanging from
// the top row is passed over), -1 for a pit.
int columnTop(const LevelSource& l, int x) {
    int y = 0;
    while (y < l.rows() && l.at("ground", x, y) != 0) ++y;
    if (y == l.rows()) return l.rows() - 1;  // solid from top to bottom
    for (; y < l.rows(); ++y)
        if (l.at("ground", x, y) != 0) return l.rows() - 1 - y;
    return -1;
}

// The rules one file must keep are levelcheck's (tools/levelcheck); each
// committed level must give no problem.
TEST(LevelFiles, EveryLevelKeepsTheContract) {
    for (const LevelSource& l : all()) {
        ASSERT_FALSE(l.xml.empty()) << l.path << " is missing";
        for (const auto& problem : levelcheck::checkLevel(l.path, l.xml)) ADD_FAILURE() << levelcheck::describe(problem);
    }
}

TEST(LevelFiles, EveryLevelHasCoins) {
    for (const LevelSource& l : all()) {
        int coins = 0;
        for (const auto& c : l.cells("items")) coins += c.id == 71 ? 1 : (c.id == 83 ? 15 : 0);
        EXPECT_GE(coins, 20) << l.path;
    }
}

// Every enemy kind, hazard, platform kind, item, spring and route, once it
// has appeared in a world, appears somewhere in every later world too.
TEST(LevelFiles, WhatAWorldIntroducesStaysInPlayInEveryLaterWorld) {
    constexpr int kRoute = 1000;  // a polyline platform
    std::set<int> tracked = {TileId::SPRING, kRoute};
    for (int id = 122; id <= 140; ++id)
        if (id != TileId::TUTORIAL_POINT && id != TileId::PLAYER_START && id != TileId::CHECK_POINT) tracked.insert(id);
    for (int id = 146; id <= 150; ++id) tracked.insert(id);
    for (int id = 71; id <= 83; ++id)
        if (Tile::itemGIDtoItemType(id) != ITEM_NONE) tracked.insert(id);

    std::map<int, std::set<int>> seen;  // world -> ids
    for (const LevelSource& l : all()) {
        for (const char* layer : {"enemies", "items", "ground"})
            for (const auto& c : l.cells(layer))
                if (tracked.count(c.id)) seen[l.world()].insert(c.id);
        const qe::TMXObjectGroup* g = l.map ? l.map->getObjectGroup("objects") : nullptr;
        if (g && !g->objects.empty()) seen[l.world()].insert(kRoute);
    }
    for (int id : tracked) {
        int first = 0;
        for (int w = 1; w <= 5 && !first; ++w)
            if (seen[w].count(id)) first = w;
        EXPECT_NE(first, 0) << "id " << id << " appears in no level";
        for (int w = first; first && w <= 5; ++w) EXPECT_TRUE(seen[w].count(id)) << "id " << id << " missing in world " << w;
    }
}

TEST(LevelFiles, LengthsAndTimeLimitsGrowFromWorldToWorld) {
    double prevCols = 0, prevTime = 0;
    for (int w = 1; w <= 5; ++w) {
        double cols = 0, time = 0;
        for (int s = 1; s <= 20; ++s) {
            const LevelSource& l = all()[size_t((w - 1) * 20 + s - 1)];
            ASSERT_NE(l.map, nullptr);
            cols += l.cols();
            time += l.map->getProperties().at("level_time").asInt();
        }
        EXPECT_GT(cols, prevCols) << "world " << w;
        EXPECT_GT(time, prevTime) << "world " << w;
        prevCols = cols;
        prevTime = time;
    }
}

// The later worlds climb: half their levels or more reach from near the
// bottom of the map to its upper rows (rows of height used, as levelgen
// --summary counts them: highest minus lowest column top of the ground, plus
// one), a median of at least 15 in worlds 3 to 5.
TEST(LevelFiles, LaterWorldsUseTheHeightOfTheMap) {
    for (int w = 3; w <= 5; ++w) {
        std::vector<int> used;
        for (int s = 1; s <= 20; ++s) {
            const LevelSource& l = all()[size_t((w - 1) * 20 + s - 1)];
            ASSERT_NE(l.map, nullptr);
            int highest = -1, lowest = l.rows();
            for (int x = 0; x < l.cols(); ++x) {
                const int top = columnTop(l, x);
                if (top < 0) continue;
                highest = std::max(highest, top);
                lowest = std::min(lowest, top);
            }
            used.push_back(highest - lowest + 1);
        }
        std::sort(used.begin(), used.end());
        EXPECT_GE(used[used.size() / 2 - 1], 15) << "world " << w << ": the lower median of the rows used";
    }
}

// The levels of a later world read apart: each one's outline (column tops
// plus one, a pit 0, averaged over 64 equal spans of its width) differs from
// every other level's of its world by 2 rows or more on average, as
// levelgen --summary measures the silhouette distance.
TEST(LevelFiles, LaterWorldsHaveNoTwoLevelsOfOneOutline) {
    constexpr size_t kPoints = 64;
    for (int w = 2; w <= 5; ++w) {
        std::vector<std::vector<double>> outlines;
        for (int s = 1; s <= 20; ++s) {
            const LevelSource& l = all()[size_t((w - 1) * 20 + s - 1)];
            ASSERT_NE(l.map, nullptr);
            std::vector<double> outline(kPoints);
            for (size_t i = 0; i < kPoints; ++i) {
                const int a = int(i * size_t(l.cols()) / kPoints);
                const int b = std::max(a + 1, int((i + 1) * size_t(l.cols()) / kPoints));
                for (int x = a; x < b; ++x) outline[i] += columnTop(l, x) + 1;
                outline[i] /= b - a;
            }
            outlines.push_back(outline);
        }
        for (size_t i = 0; i < outlines.size(); ++i)
            for (size_t j = i + 1; j < outlines.size(); ++j) {
                double d = 0;
                for (size_t k = 0; k < kPoints; ++k) d += std::abs(outlines[i][k] - outlines[j][k]);
                EXPECT_GE(d / kPoints, 2.0) << "levels " << (w - 1) * 20 + int(i) + 1 << " and "
                                            << (w - 1) * 20 + int(j) + 1 << " have almost one outline";
            }
    }
}

} // namespace
