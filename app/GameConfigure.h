#pragma once
// The build string, the rate-prompt limit and the identifiers and passwords
// of the services the game talks to. Secrets are held as positions into the
// character table and assembled on each request; never log or show them.

#include "app/DeploymentSettings.h"

#include <cstdint>
#include <string>
#include <vector>

class GameConfigure {
public:
    // The data version of the save tree and the version part of the build string.
    static constexpr const char* kVersion = "1.3.8";
    // Read from the resource root (the application's own resources) when the
    // instance is created; never from a search path.
    static constexpr const char* kSettingsFile = "settings/deployment.json";

    // Created on first call: reads the settings file (or falls back to the
    // game's own settings) and installs its character table.
    static GameConfigure* getInstance();

    // "Android 1.3.8": the analytics build string.
    std::string buildVersion;
    // Appended to the first-opening report address.
    std::string advertisingAppId;

    const uint32_t& getRateCountLimit() const { return _rateCountLimit; }

    // Each call builds a new string from its position list.
    std::string getUserDataPassword() const;
    std::string getEncryptDataPassword() const;
    std::string getApplovinBannerAdID() const;
    std::string getApplovinInterstitialAdID() const;
    std::string getApplovinRewardedVideoAdID() const;
    std::string getGameAnalyticsGameKey() const;
    std::string getGameAnalyticsSerectKey() const;
    // Empty with the shipped settings (no such leaderboard is configured).
    std::string getLeaderboardUnlockedLevelID() const;
    std::string getAdvertisingUnityAdsGameId() const;

    const std::string& getFirstOpeningReportUrl() const { return _firstOpeningReportUrl; }
    const std::string& getContentUpdateManifestUrl() const { return _contentUpdateManifestUrl; }
    const std::string& getSocialPageUrl() const { return _socialPageUrl; }

    // The settings file at the resource root, else the built-in settings
    // (the reason is in the debug log).
    [[nodiscard]] static DeploymentSettings loadDeploymentSettings();
    static DeploymentSettings builtInDeploymentSettings();

    GameConfigure(const GameConfigure&) = delete;
    GameConfigure& operator=(const GameConfigure&) = delete;

private:
    GameConfigure();

    uint32_t _rateCountLimit = 3;
    std::vector<int> _userDataPassword;
    std::vector<int> _encryptDataPassword;
    std::vector<int> _applovinBannerAdId;
    std::vector<int> _applovinInterstitialAdId;
    std::vector<int> _applovinRewardedVideoAdId;
    std::vector<int> _gameAnalyticsGameKey;
    std::vector<int> _gameAnalyticsSecretKey;
    std::vector<int> _leaderboardUnlockedLevelId;
    std::vector<int> _unityAdsGameId;
    std::string _firstOpeningReportUrl;
    std::string _contentUpdateManifestUrl;
    std::string _socialPageUrl;
};
