#pragma once
// The remote switch for advertising: "adsconfig.json" on the search paths
// (a content update's copy wins) enables ads up to a given game version.
// Main thread only.

#include <string>

class AdsRemoteConfig {
public:
    static constexpr const char* kFileName = "adsconfig.json";

    // Reads the file again on every call until it has been read once.
    static AdsRemoteConfig* getInstance();

    // True, and loaded from then on, when the file was found, parsed and valid.
    bool init();
    // The same for given text and application version.
    bool initFromText(const std::string& text, const std::string& appVersion);

    bool isLoaded() const { return _loaded; }
    bool isAdsEnabled() const { return _adsEnabled; }
    float getInterstitialInterval() const { return _interstitialInterval; }

    // True when `appVersion` is at most `maxVersion` ("%d.%d.%d", missing parts 0;
    // plain text comparison when either has no number at all).
    static bool versionAllowed(const std::string& appVersion, const std::string& maxVersion);

    // Tests: back to the state before the first read.
    void reset();

    AdsRemoteConfig(const AdsRemoteConfig&) = delete;
    AdsRemoteConfig& operator=(const AdsRemoteConfig&) = delete;

private:
    AdsRemoteConfig() = default;

    bool _loaded = false;
    bool _adsEnabled = false;
    float _interstitialInterval = 9999.0f;
};
