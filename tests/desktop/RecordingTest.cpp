// What a recording and a level run take from where they start: the level
// open (also when it was chosen on the world map), the seed, the view size.
#include "desktop/DesktopApp.h"
#include "desktop/LevelRun.h"
#include "level/LevelData.h"

#include <gtest/gtest.h>

using namespace desktop;

TEST(RecordingTest, TheHeaderNamesTheLevelOpenAndTheViewSize) {
    LevelData* level = LevelData::getInstance();
    const int world = level->world, stage = level->stage;
    level->world = 2;
    level->stage = 3;
    Options fromTheMap;  // no --level: the stage was touched on the map
    fromTheMap.seed = 7;
    Replay header = recordingHeader(fromTheMap, qe::Size(1280.f, 720.f));
    EXPECT_EQ(header.level, 23);
    EXPECT_EQ(header.map, "");
    EXPECT_EQ(header.seed, 7u);
    EXPECT_EQ(header.width, 1280);
    EXPECT_EQ(header.height, 720);

    Options onAMap;
    onAMap.map = "/levels/try.tmx";
    header = recordingHeader(onAMap, qe::Size(960.f, 640.f));
    EXPECT_EQ(header.level, 0) << "a map played instead of a level names the map";
    EXPECT_EQ(header.map, "/levels/try.tmx");
    level->world = world;
    level->stage = stage;
}

TEST(RecordingTest, ALevelRunPlaysAtTheReplaysViewSize) {
    Replay replay;
    replay.level = 5;
    Options options = levelRunOptions(replay, LevelRunSetup());
    EXPECT_EQ(options.width, 480) << "no size: the design view the solver's runs were made at";
    EXPECT_EQ(options.height, 320);
    replay.width = 1280;
    replay.height = 720;
    options = levelRunOptions(replay, LevelRunSetup());
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
}
