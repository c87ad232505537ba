package quimbarra.jnitest;

import com.kelvanto.NativeInterface.ActivityProvider;
import com.kelvanto.NativeInterface.Ads.Applovin.AdsProvider;
import com.kelvanto.NativeInterface.Analytics.Firebase.AnalyticsProvider;
import com.kelvanto.NativeInterface.Device.DeviceProvider;
import com.kelvanto.NativeInterface.IAP.BillingProvider;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/** Providers of every kind that write down each call they get; they can be told to throw instead. */
final class Recorder implements ActivityProvider, AdsProvider, AnalyticsProvider, DeviceProvider, BillingProvider {
    private final List<String> calls = new ArrayList<>();
    volatile boolean banner;
    volatile boolean online = true;
    volatile boolean opens = true;
    volatile boolean throwing;

    synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    private synchronized void note(String call) {
        calls.add(call);
        if (throwing) throw new IllegalStateException("provider fails on purpose: " + call);
    }

    @Override public void onGameStart() { note("ActivityManager.doInitNativeOnGameStart()"); }
    @Override public void rateApp() { note("ActivityManager.rateApp()"); }
    @Override public boolean openURL(String url) { note("ActivityManager.openURL(" + url + ")"); return opens; }
    @Override public void reportScore(String id, long score) { note("ActivityManager.leaderboard_reportScore(" + id + "," + score + ")"); }
    @Override public void showLeaderboard() { note("ActivityManager.leaderboard_showLeaderBoard()"); }

    @Override public boolean isBannerVisible() { note("ApplovinHelper.isBannerVisible()"); return banner; }
    @Override public void setBannerVisible(boolean visible) { note("ApplovinHelper.setBannerVisible(" + visible + ")"); }
    @Override public void loadInterstitialAd() { note("ApplovinHelper.loadInterstitialAd()"); }
    @Override public void showInterstitialAd() { note("ApplovinHelper.showInterstitialAd()"); }
    @Override public void loadRewardedVideoAd() { note("ApplovinHelper.loadRewardedVideoAd()"); }
    @Override public void showRewardedVideoAd() { note("ApplovinHelper.showRewardedVideoAd()"); }

    @Override public void reportEvent(String name, Map<String, String> parameters) {
        if (parameters.isEmpty()) note("FirebaseAnalyticsHelper.reportEvent(" + name + ")");
        else note("FirebaseAnalyticsHelper.reportEvent(" + name + "," + new TreeMap<>(parameters) + ")");
    }
    @Override public void setUserId(String userId) { note("FirebaseAnalyticsHelper.setUserId(" + userId + ")"); }

    @Override public boolean isOnline() { note("DeviceHelper.isOnline()"); return online; }
    @Override public boolean isInstalledApp(String id) { note("DeviceHelper.isInstalledApp(" + id + ")"); return "com.installed".equals(id); }
    @Override public void requestAllParams() { note("DeviceHelper.getAllParams()"); }
    @Override public void copyToClipBoard(String text) { note("DeviceHelper.copyToClipBoard(" + text + ")"); }
    @Override public void schedule(String text, int a, int b) { note("DeviceHelper.schedule(" + text + "," + a + "," + b + ")"); }
    @Override public void unSchedule(int id) { note("DeviceHelper.unSchedule(" + id + ")"); }

    @Override public void purchaseItem(String productId) { note("IAPHelper.purchaseItem(" + productId + ")"); }
    @Override public void consumeAsync(String token) { note("IAPHelper.consumeAsync(" + token + ")"); }
}
