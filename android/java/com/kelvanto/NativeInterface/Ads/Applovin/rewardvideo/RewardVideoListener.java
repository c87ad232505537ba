package com.kelvanto.NativeInterface.Ads.Applovin.rewardvideo;

/** What the ad adapter reports about rewarded videos; callable from any thread. */
public final class RewardVideoListener {
    private RewardVideoListener() {}

    public static native void nativeOnRewardedVideoLoadSuccess(String adUnitId);

    public static native void nativeOnRewardedVideoLoadFailure(String adUnitId, int errorCode, String errorMessage);

    public static native void nativeOnRewardedVideoStarted();

    public static native void nativeOnRewardedVideoPlaybackError(String adUnitId, int errorCode, String errorMessage);

    public static native void nativeOnRewardedVideoClicked();

    public static native void nativeOnRewardedVideoClosed();

    /** The reward was earned. {@code adUnitIds} is a comma-separated list. */
    public static native void nativeOnRewardedVideoCompleted(String adUnitIds, String label, int amount);
}
