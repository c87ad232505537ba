#pragma once
// Deployment data kept out of the program text: the character table and, for
// every password, key and service id, its list of positions into that table;
// plus the report, content-update and social-page addresses.

#include <string>
#include <vector>

struct DeploymentSettings {
    std::string charset;  // 94 distinct printable characters, no space
    std::vector<int> userDataPassword;
    std::vector<int> encryptDataPassword;
    std::vector<int> applovinBannerAdId;
    std::vector<int> applovinInterstitialAdId;
    std::vector<int> applovinRewardedVideoAdId;
    std::vector<int> gameAnalyticsGameKey;
    std::vector<int> gameAnalyticsSecretKey;
    std::vector<int> leaderboardUnlockedLevelId;
    std::vector<int> unityAdsGameId;
    std::string firstOpeningReportUrl;  // the report's base address, ending in "/go"
    std::string contentUpdateManifestUrl;
    std::string socialPageUrl;  // the maker's page on a social network
};

// Reads the settings file; false (reason in the debug log) when the file is
// missing, is not JSON, or a member is absent, of the wrong kind or out of range.
[[nodiscard]] bool load(const std::string& path, DeploymentSettings& out);
// The same checks on settings text; `origin` names it in the debug log.
[[nodiscard]] bool parse(const std::string& text, const std::string& origin, DeploymentSettings& out);

// The string whose i-th character is charset[positions[i]]; positions outside
// the table are skipped.
std::string buildFromPositions(const std::string& charset, const std::vector<int>& positions);
