package com.kelvanto.NativeInterface;

/**
 * What the application's activity does for the game: start-up, the store's rating flow, opening addresses, the
 * leaderboard.
 */
public interface ActivityProvider {
    /** Once, when the game has started: start the services that need the activity. */
    void onGameStart();

    void rateApp();

    /**
     * Shows the address in the app that handles it (browser, store): an ACTION_VIEW intent. False when nothing
     * could be started, for example no app handles the address.
     */
    boolean openURL(String url);

    void reportScore(String leaderboardId, long score);

    void showLeaderboard();
}
