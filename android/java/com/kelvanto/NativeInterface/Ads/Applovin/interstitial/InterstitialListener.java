package com.kelvanto.NativeInterface.Ads.Applovin.interstitial;

/** What the ad adapter reports about interstitials; callable from any thread. */
public final class InterstitialListener {
    private InterstitialListener() {}

    public static native void nativeOnInterstitialLoaded();

    public static native void nativeOnInterstitialFailed();

    public static native void nativeOnInterstitialShown();

    public static native void nativeOnInterstitialClicked();

    public static native void nativeOnInterstitialDismissed();
}
