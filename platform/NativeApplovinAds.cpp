/*
 * Keeps the ad settings and guards the ad calls before they reach services(). A ready flag rises
 * when a load callback reports success and falls on show, so each loaded ad is shown at most once.
 * Banner visibility is not kept here but asked of the services every time.
 */
#include "platform/NativeApplovinAds.h"

#include "platform/NativeServices.h"

namespace Native {

ApplovinAds* ApplovinAds::getInstance() {
    static ApplovinAds instance;
    return &instance;
}

void ApplovinAds::configure(const std::string& bannerId, const std::string& interstitialId,
                            const std::string& rewardedId, bool bannerAtTop, bool autoShowBanner) {
    _bannerAdUnitId = bannerId;
    _interstitialAdUnitId = interstitialId;
    _rewardedVideoAdUnitId = rewardedId;
    _bannerAtTop = bannerAtTop;
    _autoShowBanner = autoShowBanner;
}

void ApplovinAds::loadInterstitialAd() {
    // The flag knows only finished loads, so a call during a running load still goes through.
    if (isInterstitialReady()) return;
    services()->loadInterstitialAd();
}

void ApplovinAds::showInterstitialAd() {
    if (!isInterstitialReady()) return;
    // Cleared before the request, so a second call stops at the check above until another load
    // succeeds.
    setInterstitialReady(false);
    services()->showInterstitialAd();
}

void ApplovinAds::loadRewardedVideoAd() {
    if (isRewardedVideoReady()) return;
    services()->loadRewardedVideoAd();
}

void ApplovinAds::showRewardedVideoAd() {
    if (!isRewardedVideoReady()) return;
    setRewardedVideoReady(false);
    services()->showRewardedVideoAd();
}

bool ApplovinAds::isBannerVisible() { return services()->isBannerVisible(); }

void ApplovinAds::setBannerVisible(bool visible) { services()->setBannerVisible(visible); }

void ApplovinAds::hideBannerIfVisible() {
    if (isBannerVisible()) setBannerVisible(false);
}

void ApplovinAds::showBannerWhen(bool adsEnabled) {
    if (!adsEnabled) {
        setBannerVisible(false);
    } else if (!isBannerVisible()) {
        setBannerVisible(true);
    }
}

// Only stores the choice, for getIsBannerAtTop() to report; no banner is moved from here.
void ApplovinAds::setBannerPosition(int position) { _bannerAtTop = position != 1; }

} // namespace Native
