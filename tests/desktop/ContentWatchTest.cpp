// What the program says of content it cannot use, as the watch hears it.
#include "desktop/ContentWatch.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace desktop;

// A frame no sheet holds is named once, however often it is asked for, and
// the run goes on; a lookup that only asks whether it is there says nothing.
TEST(ContentWatchTest, AMissingSpriteFrameIsNamedOnceAndTheRunGoesOn) {
    qe::setLogSink([](const std::string&) {});
    ContentWatch watch;
    EXPECT_EQ(qe::SpriteFrameCache::getInstance()->getSpriteFrameByName("images/probe.png"), nullptr);
    EXPECT_EQ(qe::Sprite::createWithSpriteFrameName("images/nowhere.png"), nullptr);
    EXPECT_EQ(qe::Sprite::createWithSpriteFrameName("images/nowhere.png"), nullptr);
    qe::Sprite* sprite = qe::Sprite::create();
    ASSERT_NE(sprite, nullptr);
    sprite->setSpriteFrame("images/elsewhere.png");
    EXPECT_EQ(watch.takeNotes(),
              (std::vector<std::string>{"sprite frame images/nowhere.png is missing: not in any loaded sprite sheet",
                                        "sprite frame images/elsewhere.png is missing: not in any loaded sprite sheet"}));
    EXPECT_EQ(qe::Sprite::createWithSpriteFrameName("images/nowhere.png"), nullptr);
    EXPECT_TRUE(watch.takeNotes().empty()) << "each name once per run";
    EXPECT_TRUE(watch.failure().empty()) << "a missing frame does not end the run";
    qe::setLogSink(nullptr);
}
