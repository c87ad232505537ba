// The committed level sources against the level contract
// (content/levels/README.md). Each check walks all 100 levels and reports
// every offending level and cell, so one run shows the whole damage.

#include "actors/CollisionFlags.h"
#include "map/Tile.h"
#include "tests/levels/LevelSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

using levels::LevelSource;

namespace {

const std::vector<LevelSource>& all() { return levels::levelSources(QB_LEVELS_DIR); }

std::string where(const LevelSource& l, int x, int y, int id) {
    std::ostringstream s;
    s << "level" << l.number << ".tmx (" << x << "," << y << ") id " << id;
    return s.str();
}

// Ground ids with a role, and the atlas tiles that are only drawn.
bool groundIdAllowed(int id) {
    static const std::set<int> kDrawnOnly = {6, 7, 12, 13, 14, 15, 21, 58, 59};
    return CollisionFlags::forGID(id) != 0 || kDrawnOnly.count(id) || id == TileId::SPRING;
}

bool breakable(int id) { return id == 10 || (id >= 17 && id <= 20); }
bool solidGround(int id) { return (CollisionFlags::forGID(id) & CollisionFlags::SOLID) == CollisionFlags::SOLID; }

bool markerIdAllowed(int id) {
    return id == TileId::SPRING || (id >= TileId::GOAL && id <= 140) ||
           (id >= TileId::FIRST_SPIKE && id <= TileId::LAST_SPIKE);
}

TEST(LevelFiles, AllHundredParseAsOrthogonalMapsOfSquare54PixelTiles) {
    for (const LevelSource& l : all()) {
        ASSERT_FALSE(l.xml.empty()) << l.path << " is missing";
        ASSERT_NE(l.map, nullptr) << l.path << " is refused by the TMX reader";
        EXPECT_EQ(l.map->getOrientation(), qe::TMXOrientation::Orthogonal) << l.path;
        EXPECT_EQ(l.map->getTileSize().width, 54.f) << l.path;
        EXPECT_EQ(l.map->getTileSize().height, 54.f) << l.path;
    }
}

TEST(LevelFiles, LevelTimeIsAPositiveInteger) {
    for (const LevelSource& l : all()) {
        ASSERT_NE(l.map, nullptr);
        const auto it = l.map->getProperties().find("level_time");
        ASSERT_NE(it, l.map->getProperties().end()) << l.path << " has no level_time";
        EXPECT_EQ(it->second.getType(), qe::Value::Type::INTEGER) << l.path;
        EXPECT_GT(it->second.asInt(), 0) << l.path;
    }
}

TEST(LevelFiles, TileSetsComeInTheContractOrderWithTheirFirstIds) {
    struct Expected {
        const char* name;
        uint32_t firstGid;
        bool atlas;
    };
    const Expected kSets[] = {{"tileset", 1, true}, {"enemies", 161, false}, {"spikes", 191, false},
                              {"decoration", 196, false}};
    for (const LevelSource& l : all()) {
        ASSERT_NE(l.map, nullptr);
        const auto& sets = l.map->getTilesets();
        ASSERT_EQ(sets.size(), 4u) << l.path;
        for (size_t i = 0; i < 4; ++i) {
            const qe::TMXTilesetInfo* t = sets.at(i);
            EXPECT_EQ(t->name, kSets[i].name) << l.path;
            EXPECT_EQ(t->firstGid, kSets[i].firstGid) << l.path << " " << t->name;
            EXPECT_EQ(qe::hasAttribute(t->attributes, "spacing"), kSets[i].atlas) << l.path << " " << t->name;
            EXPECT_EQ(qe::hasAttribute(t->attributes, "margin"), kSets[i].atlas) << l.path << " " << t->name;
            EXPECT_EQ(t->isImageCollection(), !kSets[i].atlas) << l.path << " " << t->name;
        }
        const qe::TMXTilesetInfo* atlas = sets.at(0);
        EXPECT_EQ(atlas->imageSource, "world" + std::to_string(l.world()) + "/tileset.png") << l.path;
        EXPECT_EQ(atlas->tileCount, 160) << l.path;
        EXPECT_EQ(atlas->spacing, 4) << l.path;
        EXPECT_EQ(atlas->margin, 2) << l.path;
        for (const auto& [local, image] : sets.at(3)->tileImages)
            EXPECT_EQ(image.source.rfind("world" + std::to_string(l.world()) + "/decoration/", 0), 0u)
                << l.path << " decoration " << local << " " << image.source;
    }
}

TEST(LevelFiles, LayersAreTheContractOnesAtTheMapSize) {
    for (const LevelSource& l : all()) {
        ASSERT_NE(l.map, nullptr);
        std::vector<std::string> names;
        for (const qe::TMXLayerInfo* layer : l.map->getLayers()) {
            names.push_back(layer->name);
            EXPECT_EQ(layer->width, l.cols()) << l.path << " " << layer->name;
            EXPECT_EQ(layer->height, l.rows()) << l.path << " " << layer->name;
        }
        std::vector<std::string> expected = {"decoration", "back", "ground", "items", "enemies"};
        // mask layers are numbered from 1 without gaps: the game stops at the first missing one
        for (size_t i = expected.size(); i < names.size(); ++i)
            expected.push_back("mask" + std::to_string(i - 4));
        EXPECT_EQ(names, expected) << l.path;
        EXPECT_NE(l.map->getObjectGroup("objects"), nullptr) << l.path;
    }
}

TEST(LevelFiles, OneHeroStartAndOneGoalRightOfIt) {
    for (const LevelSource& l : all()) {
        std::vector<LevelSource::Cell> starts, goals;
        for (const auto& c : l.cells("enemies")) {
            if (c.id == TileId::PLAYER_START) starts.push_back(c);
            if (c.id == TileId::GOAL) goals.push_back(c);
        }
        ASSERT_EQ(starts.size(), 1u) << l.path;
        ASSERT_EQ(goals.size(), 1u) << l.path;
        EXPECT_GT(goals[0].x, starts[0].x) << l.path;
    }
}

TEST(LevelFiles, GroundHoldsOnlyIdsWithARoleOrPlainDrawnTiles) {
    for (const LevelSource& l : all())
        for (const auto& c : l.cells("ground")) EXPECT_TRUE(groundIdAllowed(c.id)) << where(l, c.x, c.y, c.id);
}

TEST(LevelFiles, ItemsAreItemsTheGameScansAndNeverBuriedInSolidGround) {
    for (const LevelSource& l : all())
        for (const auto& c : l.cells("items")) {
            EXPECT_NE(Tile::itemGIDtoItemType(c.id), ITEM_NONE) << where(l, c.x, c.y, c.id);
            // the item layer's last column and last row are never scanned
            EXPECT_LT(c.x, l.cols() - 1) << where(l, c.x, c.y, c.id);
            EXPECT_LT(c.y, l.rows() - 1) << where(l, c.x, c.y, c.id);
            const int g = l.at("ground", c.x, c.y);
            EXPECT_TRUE(g == 0 || breakable(g) || !solidGround(g)) << where(l, c.x, c.y, c.id) << " in ground " << g;
        }
}

TEST(LevelFiles, MarkersAreKnownIdsOnFreeCells) {
    for (const LevelSource& l : all())
        for (const auto& c : l.cells("enemies")) {
            EXPECT_TRUE(markerIdAllowed(c.id)) << where(l, c.x, c.y, c.id);
            EXPECT_FALSE(solidGround(l.at("ground", c.x, c.y))) << where(l, c.x, c.y, c.id) << " inside the ground";
        }
}

TEST(LevelFiles, TutorialPointsOnlyInStagesOneAndFour) {
    for (const LevelSource& l : all())
        for (const auto& c : l.cells("enemies")) {
            if (c.id == TileId::TUTORIAL_POINT) {
                EXPECT_TRUE(l.stage() == 1 || l.stage() == 4) << where(l, c.x, c.y, c.id);
            }
        }
    // and the two lessons are there
    for (int n : {1, 4}) {
        const auto cells = all()[size_t(n - 1)].cells("enemies");
        EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const auto& c) { return c.id == TileId::TUTORIAL_POINT; }))
            << "level" << n << " lacks its tutorial point";
    }
}

TEST(LevelFiles, PlatformRoutesHaveTwoPointsInsideTheMap) {
    for (const LevelSource& l : all()) {
        const qe::TMXObjectGroup* g = l.map ? l.map->getObjectGroup("objects") : nullptr;
        if (!g) continue;
        const float w = l.cols() * 54.f, h = l.rows() * 54.f;
        for (const auto& o : g->objects) {
            if (o.shape != qe::TMXObjectShape::Polyline) continue;
            EXPECT_GE(o.points.size(), 2u) << l.path << " object " << o.id;
            for (const auto& p : o.points) {
                const float x = o.x + p.x, y = o.y + p.y;
                EXPECT_TRUE(x >= 0 && x <= w && y >= 0 && y <= h)
                    << l.path << " object " << o.id << " point " << x << "," << y << " outside the map";
            }
        }
    }
}

TEST(LevelFiles, EveryLevelHasCheckPointsAndCoins) {
    for (const LevelSource& l : all()) {
        int checkPoints = 0, coins = 0;
        for (const auto& c : l.cells("enemies")) checkPoints += c.id == TileId::CHECK_POINT;
        for (const auto& c : l.cells("items")) coins += c.id == 71 ? 1 : (c.id == 83 ? 15 : 0);
        EXPECT_GE(checkPoints, 1) << l.path;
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

} // namespace
