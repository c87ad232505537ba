/*
 * Checks the configured strings and the settings they are built from. The first tests use the
 * GameConfigure singleton as it stands, while SettingsLookup calls the static
 * loadDeploymentSettings on a resource folder of its own, so the singleton's settings are not what
 * it examines. A settings file counts only at the resource root, and when it is missing or broken
 * the built-in settings are used and the reason is logged.
 */
#include "app/GameConfigure.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "tests/data/SaveFixture.h"
#include "toolkit/CharacterUtils.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qbtest;

namespace {

GameConfigure* config() { return GameConfigure::getInstance(); }

// One string getter with the length its result must have. The member pointer lets a single test
// body run over getters that differ only in name.
struct Getter {
    const char* name;
    std::string (GameConfigure::*get)() const;
    size_t length;
};
// GoogleTest finds this overload by the argument's type and prints the name in its reports instead
// of the raw bytes of the struct.
void PrintTo(const Getter& g, std::ostream* os) { *os << g.name; }


class ConfiguredStrings : public ::testing::TestWithParam<Getter> {};

// Two calls must agree because the passwords among these strings have to open files written
// earlier.
TEST_P(ConfiguredStrings, HaveTheirLengthAndAreTheSameOnEveryCall) {
    const Getter& g = GetParam();
    std::string first = (config()->*g.get)();
    EXPECT_EQ(first.size(), g.length);
    EXPECT_EQ((config()->*g.get)(), first);
    // Each character must come from the shared character table. For the getter with length 0 the
    // loop has nothing to check, and the size comparison alone covers it.
    for (char c : first) EXPECT_NE(CharacterUtils::getCharacterTable().find(c), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    GameConfigure, ConfiguredStrings,
    ::testing::Values(Getter{"UserDataPassword", &GameConfigure::getUserDataPassword, 16},
                      Getter{"EncryptDataPassword", &GameConfigure::getEncryptDataPassword, 12},
                      Getter{"BannerAdId", &GameConfigure::getApplovinBannerAdID, 16},
                      Getter{"InterstitialAdId", &GameConfigure::getApplovinInterstitialAdID, 16},
                      Getter{"RewardedVideoAdId", &GameConfigure::getApplovinRewardedVideoAdID, 16},
                      Getter{"AnalyticsGameKey", &GameConfigure::getGameAnalyticsGameKey, 32},
                      Getter{"AnalyticsSecretKey", &GameConfigure::getGameAnalyticsSerectKey, 40},
                      Getter{"LeaderboardUnlockedLevel", &GameConfigure::getLeaderboardUnlockedLevelID, 0},
                      Getter{"UnityAdsGameId", &GameConfigure::getAdvertisingUnityAdsGameId, 9}),
    caseName<Getter>);

TEST(GameConfigure, BuildStringRateLimitAndAdvertisingId) {
    EXPECT_EQ(config()->buildVersion, "Android 1.3.8");
    EXPECT_EQ(config()->getRateCountLimit(), 3u);
    EXPECT_EQ(config()->advertisingAppId, "10001");
}

// The singleton was made before any search path was set: it runs on the
// built-in settings, which are the shipped file.
TEST(GameConfigure, BuiltInSettingsAreTheShippedFile) {
    DeploymentSettings shipped;
    // ASSERT stops the test here when the file does not load, since comparing against default
    // settings would only bury the cause under further failures.
    ASSERT_TRUE(load(QB_TEST_FIXTURES "/../../content/settings/deployment.json", shipped));
    DeploymentSettings builtIn = GameConfigure::builtInDeploymentSettings();
    EXPECT_EQ(builtIn.charset, shipped.charset);
    EXPECT_EQ(builtIn.userDataPassword, shipped.userDataPassword);
    EXPECT_EQ(builtIn.unityAdsGameId, shipped.unityAdsGameId);
    // The getter is compared with a string built from the shipped file's own charset and
    // positions, which ties the singleton to the file and not just to the built-in copy.
    EXPECT_EQ(config()->getUserDataPassword(), buildFromPositions(shipped.charset, shipped.userDataPassword));
}

class SettingsLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name and is wiped first, so a settings file planted by
        // another test or an earlier run cannot be found.
        root = fs::path(QB_TEST_OUTPUT) / "settings" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root);
        qe::FileUtils::getInstance()->setResourceRoot(root.string());
        // The sink captures this and appends to a member, so TearDown has to remove it before the
        // fixture is destroyed.
        qe::setLogSink([this](const std::string& line) { logged += line + "\n"; });
    }
    void TearDown() override {
        qe::setLogSink(nullptr);
        qe::FileUtils::getInstance()->setSearchPaths({});
        qe::FileUtils::getInstance()->setResourceRoot("");
    }
    // The shipped settings with the video-ad game id's list replaced.
    static std::string changedSettings(const std::string& list) {
        std::string text = readFile(QB_TEST_FIXTURES "/../../content/settings/deployment.json");
        size_t at = text.find("\"unityAdsGameId\"");
        EXPECT_NE(at, std::string::npos);
        // Replaces from the key's opening quote up to and including the first ']' after it, hence
        // the + 1. The list passed in must bring its own brackets, as "[1, 2]" does.
        if (at != std::string::npos) text.replace(at, text.find(']', at) - at + 1, "\"unityAdsGameId\": " + list);
        return text;
    }
    fs::path root;
    std::string logged;
};

TEST_F(SettingsLookup, FileAtTheResourceRootIsUsed) {
    writeFile(root / GameConfigure::kSettingsFile, changedSettings("[1, 2]"));
    EXPECT_EQ(GameConfigure::loadDeploymentSettings().unityAdsGameId, (std::vector<int>{1, 2}));
}

// Downloaded content and the writable folder come first on the search paths:
// a settings file there would change the passwords behind every save.
TEST_F(SettingsLookup, FilesPlantedInTheWritableOrAnUpdateFolderChangeNothing) {
    const fs::path writable = root / "writable";
    const fs::path update = writable / "update";
    for (const fs::path& folder : {writable, update})
        writeFile(folder / GameConfigure::kSettingsFile, changedSettings("[1, 2]"));
    // Both planted folders stand ahead of "Resources", so a lookup that followed the search paths
    // would find [1, 2].
    qe::FileUtils::getInstance()->setSearchPaths({update.string(), writable.string(), "Resources"});
    const DeploymentSettings builtIn = GameConfigure::builtInDeploymentSettings();
    EXPECT_EQ(GameConfigure::loadDeploymentSettings().unityAdsGameId, builtIn.unityAdsGameId);
    EXPECT_EQ(GameConfigure::loadDeploymentSettings().charset, builtIn.charset);

    // With the application's own file in place, that one is read.
    writeFile(root / GameConfigure::kSettingsFile, changedSettings("[3]"));
    // Without this check the test would also pass if no file were ever read.
    EXPECT_EQ(GameConfigure::loadDeploymentSettings().unityAdsGameId, (std::vector<int>{3}));
}

TEST_F(SettingsLookup, MissingOrBrokenFileFallsBackToTheBuiltInSettings) {
    const DeploymentSettings builtIn = GameConfigure::builtInDeploymentSettings();
    EXPECT_EQ(GameConfigure::loadDeploymentSettings().userDataPassword, builtIn.userDataPassword);
    // The fallback must not be silent: the log has to name the file that could not be used.
    EXPECT_NE(logged.find(GameConfigure::kSettingsFile), std::string::npos) << logged;

    // This is valid JSON with a value of the wrong kind, so it gets past the parser and must be
    // refused by the check on the member. The log is cleared below so that only this failure can
    // satisfy the search for "charset".
    writeFile(root / GameConfigure::kSettingsFile, "{\"charset\": 5}");
    logged.clear();
    EXPECT_EQ(GameConfigure::loadDeploymentSettings().userDataPassword, builtIn.userDataPassword);
    EXPECT_NE(logged.find("charset"), std::string::npos) << logged;
}

} // namespace
