/*
 * Checks the event counters, the pacing of interstitials and the remote ads switch against
 * recorded services, a recording SDK and a clock moved by hand. The objects under test are
 * singletons, so the fixture resets the ads switch around each test, and calling init() again
 * stands for a new launch that reads the counter file. Counters reach the disk through a
 * background writer, which has to be flushed before a test reads or replaces that file.
 */
#include "platform/AdsRemoteConfig.h"
#include "platform/GameAnalytics.h"
#include "platform/GameEventLogs.h"
#include "tests/services/ServicesFixture.h"
#include "toolkit/TimerHelper.h"

#include <rapidjson/document.h>

using qbtest::ServicesTest;

namespace {

namespace fs = std::filesystem;

struct RecordingSdk : GameAnalytics::Sdk {
    std::vector<std::pair<GameAnalytics::ProgressionStatus, std::string>> progressions;
    void addProgressionEvent(GameAnalytics::ProgressionStatus status, const std::string& name) override {
        progressions.emplace_back(status, name);
    }
};

class EventLogsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The clock reads a member of this fixture, as the SDK pointer refers to one, so TearDown
        // removes both before the fixture is gone.
        TimerHelper::setClockForTesting([this] { return now; });
        GameAnalytics::setSdk(&sdk);
        AdsRemoteConfig::getInstance()->reset();
    }
    void TearDown() override {
        AdsRemoteConfig::getInstance()->reset();
        GameAnalytics::setSdk(nullptr);
        TimerHelper::setClockForTesting(nullptr);
        ServicesTest::TearDown();
    }
    static GameEventLogs* logs() { return GameEventLogs::getInstance(); }
    fs::path counterFile() const { return dir / GameEventLogs::kCounterFile; }
    // Flushes first, or the file could still lack the latest counts. Text that does not parse
    // gives a document that is no object, which callers can assert on.
    rapidjson::Document savedCounters() const {
        BackgroundFileWriter::getInstance()->flush();
        rapidjson::Document doc;
        doc.Parse(qbtest::readFile(counterFile()).c_str());
        return doc;
    }
    // The maximum 9.0.0 is above the app's 1.3.8, so ads are on.
    static void enableAds() {
        ASSERT_TRUE(AdsRemoteConfig::getInstance()->initFromText(R"({"maxVersion": "9.0.0", "inter_interval": 90})",
                                                                 "1.3.8"));
    }

    int64_t now = 1'700'000'000;
    RecordingSdk sdk;
};

TEST(AdsRemoteConfigTest, VersionsAndFilesDecideTheSwitch) {
    struct Case {
        const char* name;
        const char* text;
        bool valid;
        bool enabled;
    };
    // Ads are on when the app's 1.3.8 is not above maxVersion. In "1.10.0" the second part
    // compares as 10 against 3, so it is newer, though as text it would sort before "1.3.8".
    // "beta" has no numbers and is compared as text, where "b" sorts after "1". Invalid input
    // leaves the config neither loaded nor enabled.
    const Case cases[] = {
        {"same version", R"({"maxVersion": "1.3.8", "inter_interval": 90})", true, true},
        {"older maximum", R"({"maxVersion": "1.3.7", "inter_interval": 90})", true, false},
        {"two parts, newer", R"({"maxVersion": "1.4", "inter_interval": 90})", true, true},
        {"numbers, not text", R"({"maxVersion": "1.10.0", "inter_interval": 1.5})", true, true},
        {"no number: text comparison", R"({"maxVersion": "beta", "inter_interval": 90})", true, true},
        {"no interval", R"({"maxVersion": "9.9.9"})", false, false},
        {"version not a string", R"({"maxVersion": 2, "inter_interval": 90})", false, false},
        {"not JSON", "maxVersion=9", false, false},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRemoteConfig* config = AdsRemoteConfig::getInstance();
        // Without this, a valid earlier case could make a rejected text look loaded.
        config->reset();
        EXPECT_EQ(config->initFromText(c.text, "1.3.8"), c.valid);
        EXPECT_EQ(config->isLoaded(), c.valid);
        EXPECT_EQ(config->isAdsEnabled(), c.enabled);
    }
    AdsRemoteConfig::getInstance()->reset();
}

TEST_F(EventLogsTest, FreshCountersAreWrittenAndBrokenOnesReplaced) {
    // The null entry means no file at all, while "" means an empty one. The element type is
    // spelled out because it cannot be deduced from strings mixed with nullptr.
    for (const char* before : std::initializer_list<const char*>{"", "{not json", nullptr}) {
        SCOPED_TRACE(before ? before : "no file");
        fs::remove(counterFile());
        if (before) qbtest::writeFile(counterFile(), before);
        logs()->init();
        rapidjson::Document doc = savedCounters();
        ASSERT_TRUE(doc.IsObject());
        EXPECT_EQ(doc["admob"]["interstitial_show_count"].GetInt(), 0);
        // The key has to be spelled exactly as the counter file spells it.
        EXPECT_EQ(doc["unity"]["succed_count"].GetInt(), 0);
        EXPECT_EQ(doc["rate_app"]["open_count"].GetInt(), 0);
        ASSERT_EQ(doc["levels"].Size(), 100u);
        // Ids count from 1 and indexes from 0, so index 99 holds level 100.
        EXPECT_EQ(doc["levels"][99]["id"].GetInt(), 100);
        EXPECT_EQ(doc["levels"][0]["level_complete_count"].GetInt(), 0);
    }
}

TEST_F(EventLogsTest, CountersGoIntoTheEventsAndOntoDisk) {
    fs::remove(counterFile());
    logs()->init();
    logs()->beginLevel(3);
    logs()->beginLevel(3);
    ASSERT_EQ(services.events.size(), 2u);
    EXPECT_EQ(services.events[0].first, "StartLevel_3");
    // The count goes up before the event is sent, so the first start reports 1, not 0.
    EXPECT_EQ(services.events[0].second.at("play_count"), "1");
    EXPECT_EQ(services.events[1].second.at("play_count"), "2");
    ASSERT_EQ(sdk.progressions.size(), 2u);
    EXPECT_EQ(sdk.progressions[0].first, GameAnalytics::ProgressionStatus::Start);
    EXPECT_EQ(sdk.progressions[0].second, "Level 3");
    EXPECT_EQ(savedCounters()["levels"][2]["play_count"].GetInt(), 2);

    // The next launch goes on from the file.
    logs()->init();
    logs()->beginLevel(3);
    EXPECT_EQ(services.events.back().second.at("play_count"), "3");

    // A counter that is not there reports 0 and changes nothing.
    BackgroundFileWriter::getInstance()->flush();
    // Covers three ways for a counter to be absent: level 3 has a null count, level 42 has no
    // entry, and the rate_app object is missing. The flush above keeps a pending save from
    // overwriting this text.
    qbtest::writeFile(counterFile(), R"({"levels": [{"id": 3, "play_count": null}]})");
    logs()->init();
    logs()->beginLevel(3);
    logs()->beginLevel(42);
    logs()->openRateApp();
    // The last three events are, in order, level 3, level 42 and the rate-app opening.
    EXPECT_EQ(services.events[services.events.size() - 3].second.at("play_count"), "0");
    EXPECT_EQ(services.events[services.events.size() - 2].second.at("play_count"), "0");
    EXPECT_EQ(services.events.back().second.at("open_count"), "0");
}

TEST_F(EventLogsTest, InterstitialsArePacedAndLoadedAhead) {
    logs()->init();
    logs()->resetInterstitialClock();
    enableAds();
    Native::ApplovinAds* ads = Native::ApplovinAds::getInstance();
    ads->setInterstitialReady(false);

    // At 59 s the check does not even load an ad; at exactly 60 s, one step later, it does.
    now += 59;
    EXPECT_FALSE(logs()->canShowInterstitial()) << "not in the first minute after start";
    logs()->checkAndShowInterstitial();
    EXPECT_EQ(services.interstitialLoads, 0);

    now += 1;
    logs()->checkAndShowInterstitial();  // nothing loaded: loads one, shows none
    EXPECT_EQ(services.interstitialLoads, 1);
    EXPECT_EQ(services.interstitialShows, 0);

    ads->setInterstitialReady(true);
    logs()->checkAndShowInterstitial();
    EXPECT_EQ(services.interstitialShows, 1);
    EXPECT_EQ(savedCounters()["admob"]["interstitial_show_count"].GetInt(), 1);

    // A second result 30 s later shows nothing, even with an ad ready.
    ads->setInterstitialReady(true);
    // Only 30 of the 90 seconds set by inter_interval have passed since the show.
    now += 30;
    logs()->checkAndShowInterstitial();
    EXPECT_EQ(services.interstitialShows, 1);

    // Offline or with ads switched off, nothing at all.
    now += 60;
    // The clock now stands 90 s after the show, a full interval, so it is the missing network that
    // is tested here. The network then returns before the maximum drops to 1.0, below 1.3.8, so
    // that the switch is tested alone.
    services.online = false;
    logs()->checkAndShowInterstitial();
    services.online = true;
    AdsRemoteConfig::getInstance()->initFromText(R"({"maxVersion": "1.0", "inter_interval": 90})", "1.3.8");
    logs()->checkAndShowInterstitial();
    EXPECT_EQ(services.interstitialShows, 1);
    // The ads object is a singleton that outlives the test, so its ready flag is cleared for the
    // next one.
    ads->setInterstitialReady(false);
}

} // namespace
