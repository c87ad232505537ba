#pragma once
// The play set-up of tests/play with sound off and the levels of
// tests/fixtures/hazards; hazards made active in code and tile layers built
// in code.

#include "actors/StaticEnemy.h"
#include "map/TiledLayer.h"
#include "tests/actors/ActorFixture.h"
#include "tests/play/PlayTestSupport.h"
#include "toolkit/SoundManager.h"

#include <gtest/gtest.h>

#include <string>

namespace hazardtest {

using playtest::ByName;
using playtest::kStep;
using playtest::kTile;
using qbtest::Grid;
constexpr float kScale = playtest::kContentScale;
inline const std::string kFixtures = std::string(QB_TEST_FIXTURES) + "/hazards/";

class HazardTest : public playtest::PlayTest {
protected:
    std::string saveArea() const override { return "hazards-data"; }
    std::string levelFolder() const override { return kFixtures; }
    void prepareArea() override { SoundManager::getInstance()->setSoundEnable(false); }

    void TearDown() override {
        SoundManager::getInstance()->setSoundEnable(true);
        PlayTest::TearDown();
    }

    // A hazard seen once, so that it steps.
    qe::RefPtr<StaticEnemy> activeHazard(int type, float x, float y, int rows = 12, int cols = 24) {
        qe::RefPtr<StaticEnemy> hazard = StaticEnemy::create(type, x, y, 0.f, 0.f, 0.f, 0.f);
        EXPECT_TRUE(hazard) << type;
        if (!hazard) return hazard;
        hazard->mapRows = rows;
        hazard->mapCols = cols;
        hazard->tileSize = qe::Size(kTile, kTile);
        hazard->onEnterGameViewArea();
        return hazard;
    }

    // A ground layer of these ids, the picture of the hazard fixtures.
    static qe::RefPtr<TiledLayer> gridLayer(const Grid& rows) { return qbtest::gridLayer(rows, "ground", kFixtures); }
};

template <typename Param>
class HazardParamTest : public HazardTest, public ::testing::WithParamInterface<Param> {};

} // namespace hazardtest
