// The desktop's answers to the platform calls: no ad network, no store and no
// network service stand behind it, so no video ever becomes ready, no banner
// ever shows, and a request to load, show or rate reaches nobody.

#include "platform/Native.h"

namespace Native {

ApplovinAds* ApplovinAds::getInstance() {
    static ApplovinAds instance;
    return &instance;
}

void ApplovinAds::loadRewardedVideoAd() {}

void ApplovinAds::showRewardedVideoAd() {
    if (!_rewardedVideoReady) return;
    _rewardedVideoReady = false;
}

bool ApplovinAds::isBannerVisible() { return false; }

void ApplovinAds::setBannerVisible(bool) {}

bool Device::isOnline() { return false; }

void rateApp() {}

} // namespace Native
