#pragma once
// The game's door to the platform's services (ads, rating, the network
// state). Only the calls the title, the world map's top bar and the
// control-layout editor make are declared here. This build answers them as
// a desktop with no services behind it would: no video is ever ready, no
// banner is ever shown, nothing opens a store.

namespace Native {

// Rewarded videos and the banner. Main thread only.
class ApplovinAds {
public:
    static ApplovinAds* getInstance();

    // Asks for a rewarded video unless one is ready.
    void loadRewardedVideoAd();
    // Shows the ready video, clearing the ready flag first; nothing when none is ready.
    void showRewardedVideoAd();

    bool isRewardedVideoReady() const { return _rewardedVideoReady; }
    void setRewardedVideoReady(bool ready) { _rewardedVideoReady = ready; }

    bool isBannerVisible();
    void setBannerVisible(bool visible);

    ApplovinAds(const ApplovinAds&) = delete;
    ApplovinAds& operator=(const ApplovinAds&) = delete;

private:
    ApplovinAds() = default;

    bool _rewardedVideoReady = false;
};

class Device {
public:
    // True when a network is available.
    static bool isOnline();
};

// Opens the store's rating flow.
void rateApp();

} // namespace Native
