/*
 * Checks how a desktop command line becomes options. Each test hands parseOptions a list of
 * arguments and reads a result in two parts: error, empty when the line is accepted, and options,
 * holding the parsed values or their defaults. Accepted lines are checked field by field. For
 * refused ones the error alone counts: that there is one, or which value it quotes. Together the
 * cases fix the number ranges, the options that need or exclude --headless, and the addresses that
 * may use plain http.
 */
#include "desktop/Options.h"

#include <SDL.h>
#include <gtest/gtest.h>

using desktop::parseOptions;

TEST(OptionsTest, ParsesTheCommandLine) {
    auto r = parseOptions({"--headless", "--frames", "240", "--screenshot", "f.png", "--size", "1280x720",
                           "--data-dir", "/tmp/d", "--assets", "/tmp/a"});
    // Stops the test if the line was refused, so the field checks below read only an accepted
    // result.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 240);
    EXPECT_EQ(r.options.screenshot, "f.png");
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.assetsDir, "/tmp/a");
    EXPECT_EQ(parseOptions({}).options.width, 960);
    EXPECT_EQ(parseOptions({}).options.level, 0) << "no level given: the title opens";
    EXPECT_EQ(parseOptions({"--level", "21"}).options.level, 21);
    EXPECT_EQ(parseOptions({"--level", "21", "--replay", "r.txt"}).error, "") << "a replay can be shown in the window";
    EXPECT_EQ(parseOptions({}).options.ads, desktop::AdsMode::NONE);
    EXPECT_EQ(parseOptions({}).options.billing, desktop::BillingMode::NONE);
    auto services = parseOptions({"--ads", "test", "--billing", "sandbox"});
    EXPECT_EQ(services.options.ads, desktop::AdsMode::TEST);
    EXPECT_EQ(services.options.billing, desktop::BillingMode::SANDBOX);
    EXPECT_EQ(parseOptions({"--ads", "fail"}).options.ads, desktop::AdsMode::FAIL);
    EXPECT_EQ(parseOptions({"--billing", "fail"}).options.billing, desktop::BillingMode::FAIL);
    EXPECT_EQ(parseOptions({"--ads", "maybe"}).error, "--ads wants none, test or fail, not 'maybe'");
}

TEST(OptionsTest, RefusesBadInputWithAReason) {
    // Several rows differ from accepted lines by one detail. Levels 0 and 101 are refused while 7
    // and 21 parse; --record fails beside --headless or --replay but passes alone; 5:a.png is well
    // formed and fails for want of --headless. In the --screenshot-at rows with --headless, 12 has
    // no file part, 0:a.png names frame 0 and 5: has an empty file name.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "960"}, {"--size", "0x0"}, {"--size", "99999x10"}, {"--frames", "-3"},
        {"--frames", "12a"}, {"--frames"}, {"--bogus"},
        {"--level", "0"}, {"--level", "101"},
        {"--headless", "--seed", "x"}, {"--headless", "--screenshot-at", "12"}, {"--headless", "--screenshot-at", "0:a.png"},
        {"--headless", "--screenshot-at", "5:"}, {"--headless", "--record", "r.txt"}, {"--replay", "r.txt", "--record", "s.txt"},
        {"--until-end"}, {"--screenshot-at", "5:a.png"}, {"--demo", "--headless", "--until-end"},
        {"--ads", "sandbox"}, {"--ads"}, {"--billing", "test"}, {"--billing", "TEST"},
        {"--report-url", "http://ads.example/go"}, {"--update-url", "ftp://127.0.0.1/m"},
        {"--report-url", "http://127.0.0.1.evil.example/go"}, {"--report-url"},
    };
    // A row must hold at least one argument, since args[0] is read for the message. Rows that
    // start with --headless look alike in a failure.
    for (const auto& args : bad) EXPECT_NE(parseOptions(args).error, "") << args[0];
}

TEST(OptionsTest, ScriptedTapsAndKeysNameTheBadValue) {
    // A tap is frame:x,y, so 30:240,160.5 lands on frame 30 at y 160.5. Repeated --key options add
    // up in the order given.
    auto r = parseOptions({"--headless", "--tap", "30:240,160.5", "--key", "40:Return", "--key", "41:left",
                           "--print-scenes"});
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.options.taps.size(), 1u);
    EXPECT_EQ(r.options.taps[0].frame, 30);
    EXPECT_FLOAT_EQ(r.options.taps[0].y, 160.5f);
    ASSERT_EQ(r.options.keys.size(), 2u);
    EXPECT_EQ(r.options.keys[0].key, SDLK_RETURN);
    EXPECT_EQ(r.options.keys[1].key, SDLK_LEFT) << "names as SDL reads them, in any case";
    EXPECT_TRUE(r.options.printScenes);

    // A bad frame quotes the whole value, as in 'ten:Return', but an unknown key quotes just the
    // name after the colon, so 10: gives ''. The last two rows are well formed and lack
    // --headless, so the option itself must be named.
    const struct {
        std::vector<std::string> args;
        const char* named;  // the error must quote the value
    } bad[] = {
        {{"--headless", "--tap", "x:1,2"}, "'x:1,2'"},
        {{"--headless", "--tap", "0:1,2"}, "'0:1,2'"},
        {{"--headless", "--tap", "5:1"}, "'5:1'"},
        {{"--headless", "--tap", "5:1,nan"}, "'5:1,nan'"},
        {{"--headless", "--key", "ten:Return"}, "'ten:Return'"},
        {{"--headless", "--key", "10:Retrun"}, "'Retrun'"},
        {{"--headless", "--key", "10:"}, "''"},
        {{"--tap", "5:1,2"}, "--tap"},
        {{"--key", "5:Return"}, "--key"},
    };
    for (const auto& c : bad) {
        const std::string error = parseOptions(c.args).error;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.args.back() << ": " << error;
    }
}

TEST(OptionsTest, ParsesTheLevelPlayOptions) {
    auto r = parseOptions({"--headless", "--level", "7", "--map", "m.tmx", "--replay", "run.txt", "--until-end",
                           "--seed", "42", "--screenshot-at", "10:a.png", "--screenshot-at", "300:b.png"});
    ASSERT_EQ(r.error, "");
    const desktop::Options& o = r.options;
    EXPECT_TRUE(o.levelGiven);
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.map, "m.tmx");
    EXPECT_EQ(o.replay, "run.txt");
    EXPECT_TRUE(o.untilEnd);
    EXPECT_FALSE(o.framesGiven);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.seed, 42u);
    // Both --screenshot-at options must be kept, in order; the size is asserted before index 1 is
    // read.
    ASSERT_EQ(o.screenshotsAt.size(), 2u);
    EXPECT_EQ(o.screenshotsAt[1].frame, 300);
    EXPECT_EQ(o.screenshotsAt[1].file, "b.png");
    auto window = parseOptions({"--record", "mine.txt"});
    ASSERT_EQ(window.error, "");
    EXPECT_EQ(window.options.record, "mine.txt");
    EXPECT_FALSE(parseOptions({}).options.levelGiven);
}

TEST(OptionsTest, ServiceAddressesAreHttpsOrLoopback) {
    auto r = parseOptions({"--report-url", "http://127.0.0.1:8080/go", "--update-url",
                           "https://content.example/project.manifest", "--ca-bundle", "ca.pem"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.reportUrl, "http://127.0.0.1:8080/go");
    EXPECT_EQ(r.options.updateUrl, "https://content.example/project.manifest");
    EXPECT_EQ(r.options.caBundle, "ca.pem");
    EXPECT_TRUE(desktop::isLoopbackHttp("http://localhost/m"));
    // The whole host name must match: one that merely begins with localhost is not loopback.
    EXPECT_FALSE(desktop::isLoopbackHttp("http://localhost.example/m"));
}
