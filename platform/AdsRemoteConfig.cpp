/*
 * Decides from a JSON text whether ads are on for this game version and how long the interstitial
 * interval is. getInstance() runs init() as long as nothing valid was loaded, and init() passes
 * the file's text to initFromText().
 */
#include "platform/AdsRemoteConfig.h"

#include "app/GameConfigure.h"
#include "engine/platform/FileUtils.h"

#include <rapidjson/document.h>

#include <cstdio>

AdsRemoteConfig* AdsRemoteConfig::getInstance() {
    static AdsRemoteConfig instance;
    if (!instance._loaded) instance.init();
    return &instance;
}

void AdsRemoteConfig::reset() {
    _loaded = false;
    _adsEnabled = false;
    _interstitialInterval = 9999.0f;
}

bool AdsRemoteConfig::init() {
    qe::FileUtils* files = qe::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(kFileName);
    if (path.empty()) return false;
    return initFromText(files->getStringFromFile(path), GameConfigure::kVersion);
}

// The members are written only after every check has passed, so a failed read keeps the earlier
// values.
bool AdsRemoteConfig::initFromText(const std::string& text, const std::string& appVersion) {
    if (text.empty()) return false;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    auto maxVersion = doc.FindMember("maxVersion");
    auto interval = doc.FindMember("inter_interval");
    if (maxVersion == doc.MemberEnd() || !maxVersion->value.IsString() || interval == doc.MemberEnd() ||
        !interval->value.IsNumber())
        return false;
    _interstitialInterval = interval->value.GetFloat();
    _adsEnabled = versionAllowed(appVersion, maxVersion->value.GetString());
    _loaded = true;
    return true;
}

bool AdsRemoteConfig::versionAllowed(const std::string& appVersion, const std::string& maxVersion) {
    int app[3] = {0, 0, 0};
    int max[3] = {0, 0, 0};
    const int appRead = std::sscanf(appVersion.c_str(), "%d.%d.%d", &app[0], &app[1], &app[2]);
    const int maxRead = std::sscanf(maxVersion.c_str(), "%d.%d.%d", &max[0], &max[1], &max[2]);
    if (appRead < 1 || maxRead < 1) return appVersion <= maxVersion;
    // The first differing part decides, as a number: 1.10.0 against 1.9.5 gives 10 < 9, so false.
    // Equal versions, such as 1.2 and 1.2.0, pass.
    for (int i = 0; i < 3; ++i) {
        if (app[i] != max[i]) return app[i] < max[i];
    }
    return true;
}
