package com.kelvanto.NativeInterface;

/** What the application's activity does for the game: start-up, the store's rating flow, the leaderboard. */
public interface ActivityProvider {
    /** Once, when the game has started: start the services that need the activity. */
    void onGameStart();

    void rateApp();

    void reportScore(String leaderboardId, long score);

    void showLeaderboard();
}
