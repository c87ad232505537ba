#include "desktop/Options.h"

#include <gtest/gtest.h>

using desktop::parseOptions;

TEST(OptionsTest, ParsesTheCommandLine) {
    auto r = parseOptions({"--headless", "--frames", "240", "--screenshot", "f.png", "--size", "1280x720",
                           "--data-dir", "/tmp/d", "--assets", "/tmp/a"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 240);
    EXPECT_EQ(r.options.screenshot, "f.png");
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.assetsDir, "/tmp/a");
    EXPECT_EQ(parseOptions({}).options.width, 960);
    EXPECT_EQ(parseOptions({}).options.level, 0) << "no level given: the world map opens";
    EXPECT_EQ(parseOptions({"--level", "21"}).options.level, 21);
}

TEST(OptionsTest, RefusesBadInputWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "960"}, {"--size", "0x0"}, {"--size", "99999x10"}, {"--frames", "-3"},
        {"--frames", "12a"}, {"--frames"}, {"--bogus"},
        {"--level", "0"}, {"--level", "101"},
    };
    for (const auto& args : bad) EXPECT_NE(parseOptions(args).error, "") << args[0];
}
