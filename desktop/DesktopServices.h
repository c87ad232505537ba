#pragma once
// The desktop's stand-ins for the phone's services, behind the same door as
// the Java side (platform/NativeServices.h) and answering through the same
// callback code (platform/NativeCallbacks.h):
//
// - ads: none (nothing ever loads), test (loads after a second; a
//   full-screen "Test ad" card for interstitials and rewarded videos, a
//   strip for the banner), fail (every load fails);
// - billing: none (every purchase fails at once), sandbox (a confirmation
//   pop-up "Test purchase: no money is charged", then the purchase and
//   consume callbacks), fail (set up, but every purchase and consume fails);
// - analytics, leaderboard scores and the user id: JSON lines appended to
//   "analytics.jsonl" in the writable directory;
// - device: the network state and parameters of this computer, no other
//   app installed;
// - store pages (rating, other apps): their "market://" address is printed
//   on standard output ("store: ADDRESS ..."); web pages open in the browser.

#include "desktop/Options.h"
#include "platform/NativeServices.h"

#include <set>
#include <string>
#include <vector>

namespace desktop {

class DesktopServices : public Native::Services {
public:
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kBannerUnit = "desktop-test-banner";
    static constexpr const char* kInterstitialUnit = "desktop-test-interstitial";
    static constexpr const char* kRewardedUnit = "desktop-test-rewarded";
    static constexpr const char* kRewardLabel = "gems";
    static constexpr int kRewardAmount = 100;
    static constexpr int kNoFillError = 204;
    static constexpr float kLoadSeconds = 1.f;

    DesktopServices(AdsMode ads, BillingMode billing);
    ~DesktopServices() override;
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    void doInitNativeOnGameStart() override;
    void rateApp() override;
    void leaderboardReportScore(const std::string& leaderboardId, int64_t score) override;

    bool isBannerVisible() override { return _bannerVisible; }
    void setBannerVisible(bool visible) override;
    void loadInterstitialAd() override;
    void showInterstitialAd() override;
    void loadRewardedVideoAd() override;
    void showRewardedVideoAd() override;

    void reportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
    void setUserId(const std::string& userId) override;

    bool isOnline() override;
    void getAllParams() override;
    void copyToClipBoard(const std::string& text) override;

    void purchaseItem(const std::string& productId) override;
    void consumeAsync(const std::string& purchaseToken) override;

    // The "key=value&…" parameters of this computer, as the Java side sends them.
    static std::string deviceParams();
    // The URL opener in use while the services are: store addresses are
    // printed, anything else goes to the system's opener.
    static bool openOnDesktop(const std::vector<std::string>& argv);

private:
    // After the load time, unless a load under the same key is already on its way.
    void later(const std::string& key, void (*callback)());
    void keepBannerOnScreen();
    void appendAnalytics(const std::string& line);
    void grantPurchase(const std::string& productId);

    AdsMode _ads;
    BillingMode _billing;
    bool _bannerVisible = false;
    int _purchaseCount = 0;
    std::set<std::string> _unconsumed;  // sandbox tokens not consumed yet
};

} // namespace desktop
