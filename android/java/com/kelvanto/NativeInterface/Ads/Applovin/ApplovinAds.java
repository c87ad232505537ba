package com.kelvanto.NativeInterface.Ads.Applovin;

/** The ad unit ids and banner settings the game configured at start-up; readable from any thread. */
public final class ApplovinAds {
    private ApplovinAds() {}

    public static native String nativeGetBannerAdUnitID();

    public static native String nativeGetInterstitialAdUnitID();

    public static native String nativeGetRewardedVideoAdUnitID();

    public static native boolean nativeGetIsAutoShowBanner();

    public static native boolean nativeGetIsBannerAtTop();
}
