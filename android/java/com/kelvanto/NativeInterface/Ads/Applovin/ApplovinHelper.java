package com.kelvanto.NativeInterface.Ads.Applovin;

/** Called by the game on its main thread. Without a provider nothing loads and no banner shows. */
public final class ApplovinHelper {
    private static volatile AdsProvider provider;

    private ApplovinHelper() {}

    public static void setProvider(AdsProvider ads) {
        provider = ads;
    }

    public static boolean isBannerVisible() {
        AdsProvider p = provider;
        return p != null && p.isBannerVisible();
    }

    public static void setBannerVisible(boolean visible) {
        AdsProvider p = provider;
        if (p != null) p.setBannerVisible(visible);
    }

    public static void loadInterstitialAd() {
        AdsProvider p = provider;
        if (p != null) p.loadInterstitialAd();
    }

    public static void showInterstitialAd() {
        AdsProvider p = provider;
        if (p != null) p.showInterstitialAd();
    }

    public static void loadRewardedVideoAd() {
        AdsProvider p = provider;
        if (p != null) p.loadRewardedVideoAd();
    }

    public static void showRewardedVideoAd() {
        AdsProvider p = provider;
        if (p != null) p.showRewardedVideoAd();
    }
}
