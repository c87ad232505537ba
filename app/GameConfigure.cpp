/*
 * One shared object supplies the build string, service ids and passwords. Its constructor takes
 * the settings from the resource root or, failing that, from the embedded copy, hands the
 * character table to CharacterUtils and keeps the position lists. The id and password getters
 * rebuild their strings through that table, so replacing it later would change what they return.
 */
#include "app/GameConfigure.h"

#include "app/DeploymentDefaults.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "toolkit/CharacterUtils.h"

#include <cassert>

namespace {
constexpr const char* kAdvertisingAppId = "10001";
constexpr const char* kPlatformPrefix = "Android ";
constexpr uint32_t kRateCountLimit = 3;
} // namespace

// The constructor runs inside this static's initialisation, so nothing it calls may come back to
// getInstance.
GameConfigure* GameConfigure::getInstance() {
    static GameConfigure instance;
    return &instance;
}

DeploymentSettings GameConfigure::builtInDeploymentSettings() {
    DeploymentSettings settings;
    // Parsed outside the assert so that it still happens when NDEBUG removes the check; the cast
    // below then keeps `ok` from counting as unused.
    bool ok = parse(kDeploymentDefaultsJson, "built-in deployment settings", settings);
    assert(ok && "content/settings/deployment.json must be valid: the build embeds it");
    (void)ok;
    return settings;
}

// Not through the search paths: downloaded content and the writable folder
// come first there, and a file of this name from either would change the
// passwords and make every save unreadable.
DeploymentSettings GameConfigure::loadDeploymentSettings() {
    // Joined without a separator, so a root that is not empty has to end in one.
    const std::string path = qe::FileUtils::getInstance()->getResourceRoot() + kSettingsFile;
    DeploymentSettings settings;
    if (load(path, settings)) return settings;
    qe::logDebug("GameConfigure: %s missing or unusable; built-in settings used", path.c_str());
    return builtInDeploymentSettings();
}

// This initialiser wins over the default in the header; change kRateCountLimit to alter the limit.
GameConfigure::GameConfigure() : buildVersion(kVersion), advertisingAppId(kAdvertisingAppId), _rateCountLimit(kRateCountLimit) {
    // Only the member gets the prefix; kVersion stays the bare number because it is also the save
    // tree's data version.
    buildVersion = kPlatformPrefix + buildVersion;
    DeploymentSettings s = loadDeploymentSettings();
    // Positions have meaning only against the table they were written for, so table and lists are
    // taken from the same settings object.
    CharacterUtils::setCharacterTable(s.charset);
    _userDataPassword = std::move(s.userDataPassword);
    _encryptDataPassword = std::move(s.encryptDataPassword);
    _applovinBannerAdId = std::move(s.applovinBannerAdId);
    _applovinInterstitialAdId = std::move(s.applovinInterstitialAdId);
    _applovinRewardedVideoAdId = std::move(s.applovinRewardedVideoAdId);
    _gameAnalyticsGameKey = std::move(s.gameAnalyticsGameKey);
    _gameAnalyticsSecretKey = std::move(s.gameAnalyticsSecretKey);
    _leaderboardUnlockedLevelId = std::move(s.leaderboardUnlockedLevelId);
    _unityAdsGameId = std::move(s.unityAdsGameId);
    _firstOpeningReportUrl = std::move(s.firstOpeningReportUrl);
    _contentUpdateManifestUrl = std::move(s.contentUpdateManifestUrl);
    _socialPageUrl = std::move(s.socialPageUrl);
}

// Returned by value and not kept here, so each caller holds its own copy.
std::string GameConfigure::getUserDataPassword() const { return CharacterUtils::genCharset(_userDataPassword); }
std::string GameConfigure::getEncryptDataPassword() const { return CharacterUtils::genCharset(_encryptDataPassword); }
std::string GameConfigure::getApplovinBannerAdID() const { return CharacterUtils::genCharset(_applovinBannerAdId); }
std::string GameConfigure::getApplovinInterstitialAdID() const {
    return CharacterUtils::genCharset(_applovinInterstitialAdId);
}
std::string GameConfigure::getApplovinRewardedVideoAdID() const {
    return CharacterUtils::genCharset(_applovinRewardedVideoAdId);
}
std::string GameConfigure::getGameAnalyticsGameKey() const { return CharacterUtils::genCharset(_gameAnalyticsGameKey); }
std::string GameConfigure::getGameAnalyticsSerectKey() const {
    return CharacterUtils::genCharset(_gameAnalyticsSecretKey);
}
std::string GameConfigure::getLeaderboardUnlockedLevelID() const {
    return CharacterUtils::genCharset(_leaderboardUnlockedLevelId);
}
std::string GameConfigure::getAdvertisingUnityAdsGameId() const { return CharacterUtils::genCharset(_unityAdsGameId); }
