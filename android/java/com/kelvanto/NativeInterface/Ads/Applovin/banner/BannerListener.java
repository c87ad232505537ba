package com.kelvanto.NativeInterface.Ads.Applovin.banner;

/** What the ad adapter reports about the banner; callable from any thread. */
public final class BannerListener {
    private BannerListener() {}

    public static native void nativeOnBannerLoaded();

    public static native void nativeOnBannerFailed();

    public static native void nativeOnBannerClicked();

    public static native void nativeOnBannerExpanded();

    public static native void nativeOnBannerCollapsed();
}
