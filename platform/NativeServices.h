#pragma once
// What stands behind the game's platform calls: on a phone the Java side
// (NativeJava.h), on the desktop its stand-ins, otherwise no service at all.
// One operation per Java method the game calls; the answers and the later
// callbacks (NativeCallbacks.h) are the service's.
//
// All operations are called on the main thread.

#include <cstdint>
#include <map>
#include <string>

namespace Native {

class Services {
public:
    virtual ~Services() = default;

    virtual void doInitNativeOnGameStart() {}
    virtual void rateApp() {}
    virtual void leaderboardReportScore(const std::string& leaderboardId, int64_t score) {}
    virtual void leaderboardShow() {}

    virtual bool isBannerVisible() { return false; }
    virtual void setBannerVisible(bool visible) {}
    virtual void loadInterstitialAd() {}
    virtual void showInterstitialAd() {}
    virtual void loadRewardedVideoAd() {}
    virtual void showRewardedVideoAd() {}

    virtual void reportEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {}
    virtual void setUserId(const std::string& userId) {}

    virtual bool isOnline() { return false; }
    virtual bool isInstalledApp(const std::string& packageId) { return false; }
    virtual void getAllParams() {}
    virtual void copyToClipBoard(const std::string& text) {}
    virtual void schedule(const std::string& text, int a, int b) {}
    virtual void unSchedule(int id) {}

    // No billing service: every purchase fails at once, so a flow waiting
    // for its answer does not wait forever.
    virtual void purchaseItem(const std::string& productId);
    virtual void consumeAsync(const std::string& purchaseToken);
};

// The services in use (never null): the ones installed last, else no service
// at all (nothing ready, nothing to buy, offline). Not owned; an installed
// object must outlive its use. Null puts back no service.
Services* services();
void setServices(Services* installed);

} // namespace Native
