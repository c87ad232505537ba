#pragma once
// The advertising side of the bridge: the ad unit ids handed to the Java
// side, the banner, and interstitials and rewarded videos with their ready
// flags. Loading and showing are refused here when the flags say so: a show
// without a loaded ad does nothing, and so does a second load while one is ready.

#include <atomic>
#include <string>

namespace Native {

class ApplovinAds {
public:
    static ApplovinAds* getInstance();

    virtual ~ApplovinAds() = default;
    ApplovinAds(const ApplovinAds&) = delete;
    ApplovinAds& operator=(const ApplovinAds&) = delete;

    // Once at start-up, before the Java side asks for the ids.
    void configure(const std::string& bannerId, const std::string& interstitialId, const std::string& rewardedId,
                   bool bannerAtTop, bool autoShowBanner);

    // Read from Java threads too (the id getters of the Java side).
    virtual bool getIsAutoShowBanner() const { return _autoShowBanner; }
    virtual bool getIsBannerAtTop() const { return _bannerAtTop; }
    virtual std::string getBannerAdUnitID() const { return _bannerAdUnitId; }
    virtual std::string getInterstitialAdUnitID() const { return _interstitialAdUnitId; }
    virtual std::string getRewardedVideoAdUnitID() const { return _rewardedVideoAdUnitId; }

    void loadInterstitialAd();
    // Clears the ready flag, then asks the Java side to show it.
    void showInterstitialAd();
    void loadRewardedVideoAd();
    // Clears the ready flag, then asks the Java side to show it.
    void showRewardedVideoAd();

    bool isBannerVisible();
    void setBannerVisible(bool visible);
    // Hides the banner when it shows.
    void hideBannerIfVisible();
    // The screens' banner rule: with ads enabled, shows the banner unless it
    // shows already; otherwise hides it.
    void showBannerWhen(bool adsEnabled);
    // 1 puts the banner at the bottom, anything else at the top.
    void setBannerPosition(int position);

    // Written by the callbacks on Java threads, read on the main thread.
    bool isInterstitialReady() const { return _interstitialReady.load(std::memory_order_relaxed); }
    void setInterstitialReady(bool ready) { _interstitialReady.store(ready, std::memory_order_relaxed); }
    bool isRewardedVideoReady() const { return _rewardedVideoReady.load(std::memory_order_relaxed); }
    void setRewardedVideoReady(bool ready) { _rewardedVideoReady.store(ready, std::memory_order_relaxed); }

protected:
    ApplovinAds() = default;

private:
    std::atomic<bool> _interstitialReady{false};
    std::atomic<bool> _rewardedVideoReady{false};
    bool _bannerAtTop = false;
    bool _autoShowBanner = false;
    std::string _bannerAdUnitId;
    std::string _interstitialAdUnitId;
    std::string _rewardedVideoAdUnitId;
};

} // namespace Native
