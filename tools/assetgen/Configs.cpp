#include "tools/assetgen/Configs.h"

#include "engine/network/Sha256.h"

#include <cstdio>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// The highest version that shows ads: this release (1.3.8). A newer build stays
// ad-free until a content update raises it.
constexpr const char* kAdsMaxVersion = "1.3.8";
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

// A file as the update manager's manifest announces it.
struct Asset {
    std::string name;
    std::string bytes;
};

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

// The update manager's manifest: addresses, version, and every file's SHA-256 and size.
std::string manifest(const std::string& manifestUrl, const char* version, const std::vector<Asset>& assets) {
    std::string s = "{\n  \"packageUrl\": \"" + baseUrl(manifestUrl) + "\",\n  \"remoteManifestUrl\": \"" +
                    manifestUrl + "\",\n  \"version\": \"" + version + "\",\n  \"assets\": {";
    for (size_t i = 0; i < assets.size(); ++i) {
        s += std::string(i ? "," : "") + "\n    \"" + assets[i].name + "\": {\"sha256\": \"" +
             qe::Sha256::ofString(assets[i].bytes) + "\", \"size\": " + std::to_string(assets[i].bytes.size()) + "}";
    }
    return s + (assets.empty() ? "}\n}\n" : "\n  }\n}\n");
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
    std::vector<Asset> assets = {{"promo/promo.json", promo}};
    for (const auto& app : kPromoApps) {
        std::string bytes;
        readFile(out.root() + "/" + app.icon, bytes);
        assets.push_back({std::string(app.icon).substr(7), bytes});
    }
    out.write("update/project.manifest", manifest(settings.contentUpdateManifestUrl, kRemoteVersion, assets));
    // The manifest shipped with the game: the version installed, no files yet.
    out.write("project.manifest", manifest(settings.contentUpdateManifestUrl, kLocalVersion, {}));
}

} // namespace assetgen
