package com.kelvanto.NativeInterface.Ads.Applovin;

/**
 * The application's adapter over its advertising SDK. It reads the ad unit ids from {@link ApplovinAds}
 * and reports what happens through BannerListener, InterstitialListener and RewardVideoListener, from any thread.
 */
public interface AdsProvider {
    boolean isBannerVisible();

    void setBannerVisible(boolean visible);

    void loadInterstitialAd();

    void showInterstitialAd();

    void loadRewardedVideoAd();

    void showRewardedVideoAd();
}
