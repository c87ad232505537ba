/*
 * Turns JSON settings text into a DeploymentSettings, all or nothing. `load` finds the file and
 * passes its text to `parse`, which fills a local struct, checks the character table and only then
 * moves the result to the caller, so a failure leaves `out` as it was. Position lists stay numbers
 * until buildFromPositions looks them up in a table.
 */
#include "app/DeploymentSettings.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

namespace {

// The printable ASCII characters without the space: '!' is 33 and '~' is 126, so 126 - 33 + 1 =
// 94.
constexpr size_t kCharsetLength = 94;

bool readPositions(const rapidjson::Document& doc, const char* key, const std::string& path,
                   std::vector<int>& out) {
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd() || !it->value.IsArray()) {
        qe::logDebug("%s: member \"%s\" missing or not an array", path.c_str(), key);
        return false;
    }
    out.clear();
    for (const auto& v : it->value.GetArray()) {
        // IsInt comes first because GetInt may only be called on a value that fits an int; 1.5 or
        // "7" stops here. 93 is the last index allowed, 94 fails. Repeats and an empty array are
        // accepted.
        if (!v.IsInt() || v.GetInt() < 0 || v.GetInt() >= static_cast<int>(kCharsetLength)) {
            qe::logDebug("%s: \"%s\" holds a position outside 0..93", path.c_str(), key);
            return false;
        }
        out.push_back(v.GetInt());
    }
    return true;
}

bool readString(const rapidjson::Document& doc, const char* key, const std::string& path,
                std::string& out) {
    auto it = doc.FindMember(key);
    if (it == doc.MemberEnd() || !it->value.IsString()) {
        qe::logDebug("%s: member \"%s\" missing or not a string", path.c_str(), key);
        return false;
    }
    out = it->value.GetString();
    return true;
}

bool validCharset(const std::string& charset) {
    if (charset.size() != kCharsetLength) return false;
    bool seen[128] = {};
    for (char c : charset) {
        // The range test must precede the lookup: it keeps the index within 33..126, and bytes
        // above 126 fail it whether char is signed or not. With 94 distinct characters out of 94
        // possible ones, a valid table is a reordering of the whole set.
        if (c <= ' ' || c > '~' || seen[static_cast<int>(c)]) return false;
        seen[static_cast<int>(c)] = true;
    }
    return true;
}

} // namespace

// Through the engine's file layer: on Android the file is an asset of the APK.
bool load(const std::string& path, DeploymentSettings& out) {
    const qe::FileUtils* files = qe::FileUtils::getInstance();
    // Checked separately so that the log tells a missing file from a malformed one.
    if (files->fullPathForFilename(path).empty()) {
        qe::logDebug("%s: cannot be opened", path.c_str());
        return false;
    }
    return parse(files->getStringFromFile(path), path, out);
}

bool parse(const std::string& text, const std::string& path, DeploymentSettings& out) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    // FindMember needs an object, so valid JSON with an array or a number at the top is refused
    // too.
    if (doc.HasParseError() || !doc.IsObject()) {
        qe::logDebug("%s: not a JSON object", path.c_str());
        return false;
    }
    DeploymentSettings s;
    // The chain stops at the first bad member, so the log names one problem per run.
    bool ok = readString(doc, "charset", path, s.charset) &&
              readPositions(doc, "userDataPassword", path, s.userDataPassword) &&
              readPositions(doc, "encryptDataPassword", path, s.encryptDataPassword) &&
              readPositions(doc, "applovinBannerAdId", path, s.applovinBannerAdId) &&
              readPositions(doc, "applovinInterstitialAdId", path, s.applovinInterstitialAdId) &&
              readPositions(doc, "applovinRewardedVideoAdId", path, s.applovinRewardedVideoAdId) &&
              readPositions(doc, "gameAnalyticsGameKey", path, s.gameAnalyticsGameKey) &&
              readPositions(doc, "gameAnalyticsSecretKey", path, s.gameAnalyticsSecretKey) &&
              readPositions(doc, "leaderboardUnlockedLevelId", path, s.leaderboardUnlockedLevelId) &&
              readPositions(doc, "unityAdsGameId", path, s.unityAdsGameId) &&
              readString(doc, "firstOpeningReportUrl", path, s.firstOpeningReportUrl) &&
              readString(doc, "contentUpdateManifestUrl", path, s.contentUpdateManifestUrl) &&
              readString(doc, "socialPageUrl", path, s.socialPageUrl);
    if (!ok) return false;
    if (!validCharset(s.charset)) {
        qe::logDebug("%s: \"charset\" is not 94 distinct printable characters", path.c_str());
        return false;
    }
    out = std::move(s);
    return true;
}

// With charset "abc" and positions {2, 7, 0} the result is "ca": 7 is dropped, so the string can
// be shorter than the list. The sign is tested before the cast, which would turn -1 into a huge
// index.
std::string buildFromPositions(const std::string& charset, const std::vector<int>& positions) {
    std::string result;
    result.reserve(positions.size());
    for (int p : positions) {
        if (p >= 0 && static_cast<size_t>(p) < charset.size()) result += charset[static_cast<size_t>(p)];
    }
    return result;
}
