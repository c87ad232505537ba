/*
 * Checks the conversion between a global level number and a world and stage pair, both counted
 * from 1, and the step to the next stage.
 */
#include "app/StageNumbers.h"

#include <gtest/gtest.h>

TEST(StageNumbersTest, GlobalNumberToWorldAndStage) {
    struct Case {
        int level, world, stage;
    };
    // Worlds hold 20 stages: level 47 is 2 * 20 + 7, so world 3, stage 7.
    const Case cases[] = {{1, 1, 1}, {20, 1, 20}, {21, 2, 1}, {40, 2, 20}, {41, 3, 1}, {47, 3, 7}, {100, 5, 20}};
    for (const Case& c : cases) {
        EXPECT_EQ(StageNumbers::worldForLevel(c.level), c.world) << c.level;
        EXPECT_EQ(StageNumbers::stageForLevel(c.level), c.stage) << c.level;
        EXPECT_EQ(StageNumbers::levelFor(c.world, c.stage), c.level);
    }
}

TEST(StageNumbersTest, NextAdvancesAcrossWorldsAndStopsAtTheLast) {
    struct Case {
        int world, stage, nextWorld, nextStage;
    };
    const Case cases[] = {{1, 1, 1, 2}, {1, 20, 2, 1}, {2, 20, 3, 1}, {5, 19, 5, 20}, {5, 20, 5, 20}};
    for (const Case& c : cases) {
        // advance changes its arguments in place, so it gets copies.
        int w = c.world, s = c.stage;
        StageNumbers::advance(w, s);
        EXPECT_EQ(w, c.nextWorld) << c.world << "-" << c.stage;
        EXPECT_EQ(s, c.nextStage) << c.world << "-" << c.stage;
    }
}
