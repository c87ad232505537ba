package com.kelvanto.NativeInterface;

/** Called by the game on its main thread. Without a provider the calls do nothing. */
public final class ActivityManager {
    private static volatile ActivityProvider provider;

    private ActivityManager() {}

    public static void setProvider(ActivityProvider activity) {
        provider = activity;
    }

    public static void doInitNativeOnGameStart() {
        ActivityProvider p = provider;
        if (p != null) p.onGameStart();
    }

    public static void rateApp() {
        ActivityProvider p = provider;
        if (p != null) p.rateApp();
    }

    /**
     * Opens the address (an http, https or market:// address the game has already checked) in the app that
     * handles it; true when one was started.
     */
    public static boolean openURL(String url) {
        ActivityProvider p = provider;
        return p != null && p.openURL(url);
    }

    public static void leaderboard_reportScore(String leaderboardId, long score) {
        ActivityProvider p = provider;
        if (p != null) p.reportScore(leaderboardId, score);
    }

    public static void leaderboard_showLeaderBoard() {
        ActivityProvider p = provider;
        if (p != null) p.showLeaderboard();
    }
}
