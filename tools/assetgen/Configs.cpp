#include "tools/assetgen/Configs.h"

#include <mbedtls/md5.h>

#include <cstdio>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// The highest version that shows ads; the game is 1.3.8, so ads stay off.
constexpr const char* kAdsMaxVersion = "1.3.7";
constexpr int kInterstitialSeconds = 90;
constexpr const char* kLocalVersion = "1.0.0";
constexpr const char* kRemoteVersion = "1.0.1";

struct PromoApp {
    const char* bundle;
    const char* name;
    const char* desc;
    const char* icon;
};

const PromoApp kPromoApps[] = {
    {"com.kelvanto.starhopper", "Star Hopper", "Hop from star to star!", "update/promo/icons/app1.png"},
    {"com.kelvanto.heartfarm", "Heart Farm", "Grow a farm full of love.", "update/promo/icons/app2.png"},
    {"com.kelvanto.gemmatch", "Gem Match", "Match gems, win crowns.", "update/promo/icons/app3.png"},
};

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[16];
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return std::string(hex, 32);
}

std::string baseUrl(const std::string& manifestUrl) { return manifestUrl.substr(0, manifestUrl.rfind('/') + 1); }

std::string promoJson() {
    std::string s = "{\n  \"version\": \"1\",\n  \"data\": [\n";
    const size_t n = sizeof kPromoApps / sizeof kPromoApps[0];
    for (size_t i = 0; i < n; ++i) {
        const PromoApp& a = kPromoApps[i];
        const std::string icon = a.icon;
        s += "    {\"bundle_id\": \"" + std::string(a.bundle) + "\", \"appName\": [\"" + a.name +
             "\"], \"shortDesc\": [\"" + a.desc + "\"], \"iconUrl\": \"https://content.example.invalid/quimbarra/" +
             icon.substr(7) + "\", \"iconStoragePath\": \"" + icon + "\"}" + (i + 1 < n ? ",\n" : "\n");
    }
    return s + "  ]\n}\n";
}

// The asset manager's manifest: version, addresses and the files with their digests.
std::string manifest(const std::string& manifestUrl, const char* version,
                     const std::vector<std::pair<std::string, std::string>>& assets) {
    const std::string base = baseUrl(manifestUrl);
    std::string s = "{\n  \"packageUrl\": \"" + base + "\",\n  \"remoteManifestUrl\": \"" + manifestUrl +
                    "\",\n  \"remoteVersionUrl\": \"" + base + "version.manifest\",\n  \"version\": \"" + version +
                    "\",\n  \"engineVersion\": \"quimbarra-1.3.8\",\n  \"assets\": {";
    for (size_t i = 0; i < assets.size(); ++i)
        s += std::string(i ? "," : "") + "\n    \"" + assets[i].first + "\": {\"md5\": \"" + assets[i].second + "\"}";
    return s + (assets.empty() ? "},\n" : "\n  },\n") + "  \"searchPaths\": []\n}\n";
}

} // namespace

void writeConfigs(Output& out, const DeploymentSettings& settings) {
    char ads[128];
    std::snprintf(ads, sizeof ads, "{\"maxVersion\": \"%s\", \"inter_interval\": %d}\n", kAdsMaxVersion,
                  kInterstitialSeconds);
    out.write("adsconfig.json", ads);

    // A sample update as a local content server would serve it (tests point a
    // loopback server at the update/ folder); paths are relative to the
    // storage path "update" in the writable directory.
    const std::string promo = promoJson();
    out.write("update/promo/promo.json", promo);
    std::vector<std::pair<std::string, std::string>> assets = {{"promo/promo.json", md5Hex(promo)}};
    for (const auto& app : kPromoApps) {
        std::string bytes;
        readFile(out.root() + "/" + app.icon, bytes);
        assets.emplace_back(std::string(app.icon).substr(7), md5Hex(bytes));
    }
    out.write("update/project.manifest", manifest(settings.contentUpdateManifestUrl, kRemoteVersion, assets));
    out.write("update/version.manifest", manifest(settings.contentUpdateManifestUrl, kRemoteVersion, {}));
    // The manifest shipped with the game: the version installed, no files yet.
    out.write("project.manifest", manifest(settings.contentUpdateManifestUrl, kLocalVersion, {}));
}

} // namespace assetgen
