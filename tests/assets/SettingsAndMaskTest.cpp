// The deployment settings reader and the XOR file mask.

#include "app/DeploymentSettings.h"
#include "data/FileMask.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Tests the deployment settings reader with the shipped file and with small JSON files written
// into the test output folder, then the file mask on data in memory. The settings store strings as
// lists of positions in a charset, so the helpers build a charset, escape it for JSON and wrap it
// in a complete settings text in which one list can be varied. Writing the same name again
// replaces the earlier file.
std::string writeSettings(const std::string& name, const std::string& text) {
    const std::string dir = std::string(QB_TEST_OUTPUT) + "/settings";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// The 94 printable ASCII characters without the space, from code 126 down to 33, so position n
// holds the character with code 126 - n.
std::string charset() {
    std::string s;
    for (char c = '~'; c > ' '; --c) s += c;
    return s;
}

// Both arguments go into the text as they are: cs must be escaped already, and encrypt is raw
// JSON, so a case can pass a string where a list belongs.
std::string settingsJson(const std::string& cs, const std::string& encrypt) {
    return "{\"charset\": \"" + cs + "\", \"userDataPassword\": [1], \"encryptDataPassword\": " + encrypt +
           ", \"applovinBannerAdId\": [], \"applovinInterstitialAdId\": [], \"applovinRewardedVideoAdId\": [],"
           " \"gameAnalyticsGameKey\": [], \"gameAnalyticsSecretKey\": [], \"leaderboardUnlockedLevelId\": [],"
           " \"unityAdsGameId\": [], \"firstOpeningReportUrl\": \"https://a.example.invalid\","
           " \"contentUpdateManifestUrl\": \"https://b.example.invalid/project.manifest\","
           " \"socialPageUrl\": \"https://c.example.invalid/page\"}";
}

std::string escaped(std::string s) {
    std::string out;
    for (char c : s) {
        // The charset holds both the quote and the backslash; unescaped, either would break the
        // JSON string.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

TEST(DeploymentSettings, ShippedFileHasTheListLengthsTheGameNeeds) {
    DeploymentSettings s;
    ASSERT_TRUE(load(std::string(QB_CONTENT_DIR) + "/settings/deployment.json", s));
    EXPECT_EQ(s.charset.size(), 94u);
    // Pointers into s, so the table reads the lists just loaded and s must outlive it.
    const std::pair<const std::vector<int>*, size_t> lengths[] = {
        {&s.userDataPassword, 16},         {&s.encryptDataPassword, 12},       {&s.applovinBannerAdId, 16},
        {&s.applovinInterstitialAdId, 16}, {&s.applovinRewardedVideoAdId, 16}, {&s.gameAnalyticsGameKey, 32},
        {&s.gameAnalyticsSecretKey, 40},   {&s.leaderboardUnlockedLevelId, 0}, {&s.unityAdsGameId, 9}};
    for (const auto& [list, n] : lengths) EXPECT_EQ(list->size(), n);
    EXPECT_EQ(s.firstOpeningReportUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(s.contentUpdateManifestUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(s.socialPageUrl.rfind("https://", 0), 0u);
}

TEST(DeploymentSettings, RejectsBadFilesAndSaysWhy) {
    struct Case {
        const char* label;
        std::string text;
        const char* reason;
    };
    const std::string good = escaped(charset());
    // 94 is the first position past the end of the charset. The last case drops '~' and adds a
    // second '}', which keeps the length at 94, so only a check for repeats can reject it.
    const Case cases[] = {
        {"not json", "{", "not a JSON object"},
        {"position out of range", settingsJson(good, "[94]"), "outside 0..93"},
        {"list of the wrong kind", settingsJson(good, "\"abc\""), "encryptDataPassword"},
        {"short charset", settingsJson("abc", "[1]"), "charset"},
        {"repeated character", settingsJson(escaped(charset().substr(1) + "}"), "[1]"), "charset"},
    };
    for (const auto& c : cases) {
        std::string log;
        // The sink holds a reference to this round's log, so it is taken off again before log goes
        // out of scope. The checks between are EXPECTs, which do not leave the loop early.
        qe::setLogSink([&](const std::string& m) { log += m; });
        DeploymentSettings s;
        EXPECT_FALSE(load(writeSettings("bad.json", c.text), s)) << c.label;
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.label << ": " << log;
        qe::setLogSink(nullptr);
    }
    DeploymentSettings s;
    EXPECT_FALSE(load(std::string(QB_TEST_OUTPUT) + "/no-such-file.json", s));
}

TEST(DeploymentSettings, BuildsStringsFromPositions) {
    const std::string cs = charset();  // '~' at 0, '}' at 1, ...
    EXPECT_EQ(buildFromPositions(cs, {}), "");
    EXPECT_EQ(buildFromPositions(cs, {0, 1, 0}), "~}~");
    EXPECT_EQ(buildFromPositions(cs, {93}), "!");
    DeploymentSettings s;
    // Goes through file, JSON and escaping: 0 is '~', 93 is '!', and 5 is code 121, 'y'.
    ASSERT_TRUE(load(writeSettings("good.json", settingsJson(escaped(cs), "[0, 93, 5]")), s));
    EXPECT_EQ(buildFromPositions(s.charset, s.encryptDataPassword), "~!y");
}

// As on a phone, where the file is an asset of the APK: a name inside the
// resource root is read through the engine's file layer.
TEST(DeploymentSettings, ARelativeNameIsReadFromTheResourceRoot) {
    writeSettings("relative.json", settingsJson(escaped(charset()), "[0]"));
    qe::FileUtils* files = qe::FileUtils::getInstance();
    // Has to be the folder above the settings/ that writeSettings fills, or the relative name
    // finds nothing.
    files->setResourceRoot(QB_TEST_OUTPUT);
    DeploymentSettings s;
    EXPECT_TRUE(load("settings/relative.json", s));
    EXPECT_FALSE(load("settings/no-such-file.json", s));
    files->setResourceRoot("");
    // The failed load used the same s, so this also shows that it left the charset alone.
    EXPECT_EQ(s.charset, charset());
}

TEST(FileMask, RepeatsThePasswordAndUndoesItself) {
    std::string data = "ABCDEFGHIJ";
    const std::string original = data;
    applyFileMask(reinterpret_cast<unsigned char*>(data.data()), data.size(), "xyz");
    // The password starts over every 3 bytes, so byte 3, 'D', is again combined with 'x'.
    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(data[i]), static_cast<unsigned char>(original[i] ^ "xyz"[i % 3])) << i;
    applyFileMask(reinterpret_cast<unsigned char*>(data.data()), data.size(), "xyz");
    EXPECT_EQ(data, original);
    applyFileMask(reinterpret_cast<unsigned char*>(data.data()), data.size(), "");
    EXPECT_EQ(data, original) << "an empty password changes nothing";
    // No data at all, given as a null pointer with length 0, must be accepted.
    applyFileMask(nullptr, 0, "xyz");
}

// Long data and passwords of many lengths: ones the mask widens to whole
// words (up to 64 bytes) and longer ones it takes byte by byte.
TEST(FileMask, LongDataGetsPasswordByteIModK) {
    std::string data(5000, '\0');
    // 7 is odd, so the low byte runs through all 256 values before it repeats.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + 3);
    for (size_t length : {size_t(1), size_t(3), size_t(8), size_t(63), size_t(64), size_t(65), size_t(1000)}) {
        SCOPED_TRACE(length);
        std::string password(length, '\0');
        // Each further run of 26 starts one letter later ('a' at 0, 'b' at 26), so a password
        // wrapped at the wrong place does not match by chance.
        for (size_t j = 0; j < length; ++j) password[j] = static_cast<char>('a' + j % 26 + j / 26);
        std::string masked = data;
        applyFileMask(reinterpret_cast<unsigned char*>(masked.data()), masked.size(), password);
        // Counted and checked once, so a broken mask gives one failure for each length, not
        // thousands.
        size_t wrong = 0;
        for (size_t i = 0; i < data.size(); ++i)
            wrong += masked[i] != static_cast<char>(data[i] ^ password[i % length]) ? 1 : 0;
        EXPECT_EQ(wrong, 0u);
    }
}
