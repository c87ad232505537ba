package quimbarra.jnitest;

import com.kelvanto.NativeInterface.ActivityManager;
import com.kelvanto.NativeInterface.Ads.Applovin.ApplovinAds;
import com.kelvanto.NativeInterface.Ads.Applovin.ApplovinHelper;
import com.kelvanto.NativeInterface.Ads.Applovin.banner.BannerListener;
import com.kelvanto.NativeInterface.Ads.Applovin.interstitial.InterstitialListener;
import com.kelvanto.NativeInterface.Ads.Applovin.rewardvideo.RewardVideoListener;
import com.kelvanto.NativeInterface.Analytics.Firebase.FirebaseAnalyticsHelper;
import com.kelvanto.NativeInterface.Device.DeviceHelper;
import com.kelvanto.NativeInterface.IAP.IAPHelper;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * The bridge between libquimbarra.so and its Java side on a real JVM. The thread running these checks is the
 * engine's main thread (Engine.start); callbacks come from other Java threads. Prints "N passed, N failed".
 */
public final class BridgeTest {
    private static int passed;
    private static int failed;
    private static final Recorder recorder = new Recorder();

    private BridgeTest() {}

    public static int run(String library, String probe) {
        System.load(library);
        System.load(probe);
        Engine.start();
        ActivityManager.setProvider(recorder);
        ApplovinHelper.setProvider(recorder);
        FirebaseAnalyticsHelper.setProvider(recorder);
        DeviceHelper.setProvider(recorder);
        IAPHelper.setProvider(recorder);

        Runnable[] cases = {
            BridgeTest::javaMethodsHaveTheSignaturesTheLibraryCalls,
            BridgeTest::everyCallArrivesWithItsArguments,
            BridgeTest::addressesOpenThroughTheActivity,
            BridgeTest::showsAndLoadsFollowTheReadyFlags,
            BridgeTest::callbacksYieldTheirEventsOnTheMainThread,
            BridgeTest::parametersArriveOnTheMainThread,
            BridgeTest::purchasesMergeByProduct,
            BridgeTest::javaReadsIdsAndProducts,
            BridgeTest::stringsRoundTrip,
            BridgeTest::nativeThreadsAreDetachedWhenTheyEnd,
            BridgeTest::manyThreadsAtOnce,
            BridgeTest::badInputLeavesTheGameGoing,
        };
        for (Runnable c : cases) {
            try {
                c.run();
            } catch (Throwable t) {
                fail(t.toString());
                t.printStackTrace();
            }
            Engine.pump();
            Engine.takeEvents();
            recorder.take();
        }
        System.out.println(passed + " passed, " + failed + " failed");
        return failed;
    }

    // --- checks ---------------------------------------------------------------------------------------------------

    private static void fail(String what) {
        failed++;
        System.out.println("FAIL: " + what);
    }

    private static void check(String what, boolean ok) {
        if (ok) passed++;
        else fail(what);
    }

    private static void same(String what, Object expected, Object actual) {
        if (expected.equals(actual)) passed++;
        else fail(what + "\n  expected: " + expected + "\n  actual:   " + actual);
    }

    private static void onOtherThread(Runnable body) {
        Thread t = new Thread(body, "callback");
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            throw new AssertionError(e);
        }
    }

    private static List<String> pumpEvents() {
        Engine.pump();
        return Arrays.asList(Engine.takeEvents());
    }

    private static String jniSignature(Method m) {
        StringBuilder sig = new StringBuilder("(");
        for (Class<?> p : m.getParameterTypes()) sig.append(jniType(p));
        return sig.append(")").append(jniType(m.getReturnType())).toString();
    }

    private static String jniType(Class<?> c) {
        if (c == void.class) return "V";
        if (c == boolean.class) return "Z";
        if (c == int.class) return "I";
        if (c == long.class) return "J";
        return "L" + c.getName().replace('.', '/') + ";";
    }

    // --- cases ----------------------------------------------------------------------------------------------------

    /** The static methods the library calls, with the JNI signatures it asks for. */
    private static void javaMethodsHaveTheSignaturesTheLibraryCalls() {
        String[][] table = {
            {"com/kelvanto/NativeInterface/ActivityManager", "doInitNativeOnGameStart", "()V"},
            {"com/kelvanto/NativeInterface/ActivityManager", "rateApp", "()V"},
            {"com/kelvanto/NativeInterface/ActivityManager", "openURL", "(Ljava/lang/String;)Z"},
            {"com/kelvanto/NativeInterface/ActivityManager", "leaderboard_reportScore", "(Ljava/lang/String;J)V"},
            {"com/kelvanto/NativeInterface/ActivityManager", "leaderboard_showLeaderBoard", "()V"},
            {"com/kelvanto/NativeInterface/Ads/Applovin/ApplovinHelper", "isBannerVisible", "()Z"},
            {"com/kelvanto/NativeInterface/Ads/Applovin/ApplovinHelper", "setBannerVisible", "(Z)V"},
            {"com/kelvanto/NativeInterface/Ads/Applovin/ApplovinHelper", "loadInterstitialAd", "()V"},
            {"com/kelvanto/NativeInterface/Ads/Applovin/ApplovinHelper", "showInterstitialAd", "()V"},
            {"com/kelvanto/NativeInterface/Ads/Applovin/ApplovinHelper", "loadRewardedVideoAd", "()V"},
            {"com/kelvanto/NativeInterface/Ads/Applovin/ApplovinHelper", "showRewardedVideoAd", "()V"},
            {"com/kelvanto/NativeInterface/Analytics/Firebase/FirebaseAnalyticsHelper", "reportEvent", "(Ljava/lang/String;)V"},
            {"com/kelvanto/NativeInterface/Analytics/Firebase/FirebaseAnalyticsHelper", "reportEvent",
             "(Ljava/lang/String;Ljava/util/HashMap;)V"},
            {"com/kelvanto/NativeInterface/Analytics/Firebase/FirebaseAnalyticsHelper", "setUserId", "(Ljava/lang/String;)V"},
            {"com/kelvanto/NativeInterface/Device/DeviceHelper", "isOnline", "()Z"},
            {"com/kelvanto/NativeInterface/Device/DeviceHelper", "isInstalledApp", "(Ljava/lang/String;)Z"},
            {"com/kelvanto/NativeInterface/Device/DeviceHelper", "getAllParams", "()V"},
            {"com/kelvanto/NativeInterface/Device/DeviceHelper", "copyToClipBoard", "(Ljava/lang/String;)V"},
            {"com/kelvanto/NativeInterface/Device/DeviceHelper", "schedule", "(Ljava/lang/String;II)V"},
            {"com/kelvanto/NativeInterface/Device/DeviceHelper", "unSchedule", "(I)V"},
            {"com/kelvanto/NativeInterface/IAP/IAPHelper", "purchaseItem", "(Ljava/lang/String;)V"},
            {"com/kelvanto/NativeInterface/IAP/IAPHelper", "consumeAsync", "(Ljava/lang/String;)V"},
        };
        for (String[] row : table) {
            boolean found = false;
            try {
                Class<?> c = Class.forName(row[0].replace('/', '.'), false, BridgeTest.class.getClassLoader());
                for (Method m : c.getDeclaredMethods())
                    if (m.getName().equals(row[1]) && Modifier.isStatic(m.getModifiers())
                            && Modifier.isPublic(m.getModifiers()) && jniSignature(m).equals(row[2]))
                        found = true;
            } catch (ClassNotFoundException e) {
                found = false;
            }
            check("public static " + row[0] + "." + row[1] + row[2], found);
        }
    }

    /** Every game-side call reaches its Java method with its arguments, from the main thread or a native one. */
    private static void everyCallArrivesWithItsArguments() {
        recorder.banner = true;
        Object[][] table = {
            {"doInitNativeOnGameStart", new String[] {}, "", "ActivityManager.doInitNativeOnGameStart()"},
            {"rateApp", new String[] {}, "", "ActivityManager.rateApp()"},
            {"reportScore", new String[] {"unlocked", "1234567890123"}, "",
             "ActivityManager.leaderboard_reportScore(unlocked,1234567890123)"},
            {"showLeaderboard", new String[] {}, "", "ActivityManager.leaderboard_showLeaderBoard()"},
            {"isBannerVisible", new String[] {}, "true", "ApplovinHelper.isBannerVisible()"},
            {"setBannerVisible", new String[] {"true"}, "", "ApplovinHelper.setBannerVisible(true)"},
            {"setBannerVisible", new String[] {"false"}, "", "ApplovinHelper.setBannerVisible(false)"},
            {"loadInterstitialAd", new String[] {}, "", "ApplovinHelper.loadInterstitialAd()"},
            {"loadRewardedVideoAd", new String[] {}, "", "ApplovinHelper.loadRewardedVideoAd()"},
            {"reportEvent", new String[] {"CompletedLevel_7"}, "", "FirebaseAnalyticsHelper.reportEvent(CompletedLevel_7)"},
            {"reportEvent", new String[] {"upgradeBoostItemInShop", "to_level", "3", "boost_name", "magnet"}, "",
             "FirebaseAnalyticsHelper.reportEvent(upgradeBoostItemInShop,{boost_name=magnet, to_level=3})"},
            {"setUserId", new String[] {"player-1"}, "", "FirebaseAnalyticsHelper.setUserId(player-1)"},
            {"isOnline", new String[] {}, "true", "DeviceHelper.isOnline()"},
            {"isInstalledApp", new String[] {"com.installed"}, "true", "DeviceHelper.isInstalledApp(com.installed)"},
            {"isInstalledApp", new String[] {"com.other"}, "false", "DeviceHelper.isInstalledApp(com.other)"},
            {"getAllParams", new String[] {}, "", "DeviceHelper.getAllParams()"},
            {"copyToClipBoard", new String[] {"caf\u00e9 \ud834\udd1e"}, "", "DeviceHelper.copyToClipBoard(caf\u00e9 \ud834\udd1e)"},
            {"schedule", new String[] {"come back", "7", "3600"}, "", "DeviceHelper.schedule(come back,7,3600)"},
            {"unSchedule", new String[] {"7"}, "", "DeviceHelper.unSchedule(7)"},
            {"purchaseItem", new String[] {"com.kelvanto.quimbarra.free.product2"}, "",
             "IAPHelper.purchaseItem(com.kelvanto.quimbarra.free.product2)"},
            {"consumeAsync", new String[] {"token-9"}, "", "IAPHelper.consumeAsync(token-9)"},
        };
        for (boolean nativeThread : new boolean[] {false, true}) {
            for (Object[] row : table) {
                Engine.call("clearReadyFlags");
                String op = (String) row[0];
                String[] args = (String[]) row[1];
                String result = nativeThread ? Engine.callOnNativeThread(op, args) : Engine.call(op, args);
                String where = (nativeThread ? "native thread: " : "main thread: ") + op + Arrays.toString(args);
                same(where + " result", row[2], result);
                same(where + " Java call", List.of((String) row[3]), recorder.take());
            }
        }
        recorder.banner = false;
    }

    /**
     * The engine's open-URL call reaches the activity with the address unchanged; what the engine refuses never
     * reaches Java; a provider that cannot open or throws gives false, and the next address opens.
     */
    private static void addressesOpenThroughTheActivity() {
        final String page = "https://example.com/caf\u00e9/\ud83d\ude00?q=a%20b#top";
        Object[][] table = {
            {page, true, "true", List.of("ActivityManager.openURL(" + page + ")")},
            {"market://details?id=com.kelvanto.other", true, "true",
             List.of("ActivityManager.openURL(market://details?id=com.kelvanto.other)")},
            {"HTTP://example.com/", true, "true", List.of("ActivityManager.openURL(HTTP://example.com/)")},
            {"https://example.com/a b", true, "false", List.of()},
            {"https://example.com/\ttab", true, "false", List.of()},
            {"javascript:alert(1)", true, "false", List.of()},
            {"file:///sdcard/x.html", true, "false", List.of()},
            {"intent://scan#Intent;end", true, "false", List.of()},
            {"https://", true, "false", List.of()},
            {"", true, "false", List.of()},
            {"https://example.com/", false, "false", List.of("ActivityManager.openURL(https://example.com/)")},
        };
        for (Object[] row : table) {
            recorder.opens = (Boolean) row[1];
            String url = (String) row[0];
            same("open " + url + ": result", row[2], Engine.call("openURL", url));
            same("open " + url + ": Java call", row[3], recorder.take());
        }
        recorder.opens = true;

        Engine.call("openApp", "com.kelvanto.other");
        same("a store page through openApp", List.of("ActivityManager.openURL(market://details?id=com.kelvanto.other)"),
             recorder.take());

        recorder.throwing = true;
        same("a throwing provider gives false", "false", Engine.call("openURL", page));
        same("no exception left after it", "false", Engine.call("exceptionPending"));
        recorder.throwing = false;
        recorder.take();
        same("the next address opens", "true", Engine.call("openURL", "https://example.com/next"));
        same("and reaches Java", List.of("ActivityManager.openURL(https://example.com/next)"), recorder.take());
    }

    /** A show without a loaded ad, a second load while one is ready, and two shows after one load. */
    private static void showsAndLoadsFollowTheReadyFlags() {
        Engine.call("clearReadyFlags");
        Engine.call("showRewardedVideoAd");
        Engine.call("showInterstitialAd");
        same("shows without a loaded ad reach nobody", List.of(), recorder.take());

        Engine.call("loadRewardedVideoAd");
        onOtherThread(() -> RewardVideoListener.nativeOnRewardedVideoLoadSuccess("rv-1"));
        same("the ready flag is set on the calling thread", "false,true", Engine.call("readyFlags"));
        Engine.call("loadRewardedVideoAd");
        Engine.call("showRewardedVideoAd");
        Engine.call("showRewardedVideoAd");
        same("one load, two shows: Java is asked once each",
             List.of("ApplovinHelper.loadRewardedVideoAd()", "ApplovinHelper.showRewardedVideoAd()"), recorder.take());

        Engine.call("loadInterstitialAd");
        onOtherThread(InterstitialListener::nativeOnInterstitialLoaded);
        Engine.call("loadInterstitialAd");
        Engine.call("showInterstitialAd");
        Engine.call("showInterstitialAd");
        same("interstitial: one load, one show",
             List.of("ApplovinHelper.loadInterstitialAd()", "ApplovinHelper.showInterstitialAd()"), recorder.take());
        same("both flags cleared by the shows", "false,false", Engine.call("readyFlags"));
    }

    private static Object[] row(Runnable callback, String flags, String... events) {
        return new Object[] {callback, flags, List.of(events)};
    }

    /** Each callback, called on a Java thread, gives its events in order on the main thread, with their payloads. */
    private static void callbacksYieldTheirEventsOnTheMainThread() {
        final String watchError = "{\"adUnitIDs\":[],\"amount\":0,\"isCompleted\":false,\"isError\":true,\"label\":\"\"}";
        Object[][] table = {
            row(BannerListener::nativeOnBannerLoaded, "false,false", "ADS_EVENT_CUSTOM_BANNER_LOADED - main"),
            row(BannerListener::nativeOnBannerFailed, "false,false", "ADS_EVENT_CUSTOM_BANNER_FAILED - main"),
            row(BannerListener::nativeOnBannerClicked, "false,false", "ADS_EVENT_CUSTOM_BANNER_CLICKED - main"),
            row(BannerListener::nativeOnBannerExpanded, "false,false", "ADS_EVENT_CUSTOM_BANNER_EXPANDED - main"),
            row(BannerListener::nativeOnBannerCollapsed, "false,false", "ADS_EVENT_CUSTOM_BANNER_COLLAPSED - main"),
            row(InterstitialListener::nativeOnInterstitialLoaded, "true,false", "ADS_EVENT_CUSTOM_INTERSTITIAL_LOADED - main"),
            row(InterstitialListener::nativeOnInterstitialClicked, "true,false", "ADS_EVENT_CUSTOM_INTERSTITIAL_CLICKED - main"),
            row(InterstitialListener::nativeOnInterstitialShown, "false,false", "ADS_EVENT_CUSTOM_INTERSTITIAL_SHOW - main"),
            row(InterstitialListener::nativeOnInterstitialLoaded, "true,false", "ADS_EVENT_CUSTOM_INTERSTITIAL_LOADED - main"),
            row(InterstitialListener::nativeOnInterstitialDismissed, "false,false", "ADS_EVENT_CUSTOM_INTERSTITIAL_DISMISSED - main"),
            row(InterstitialListener::nativeOnInterstitialLoaded, "true,false", "ADS_EVENT_CUSTOM_INTERSTITIAL_LOADED - main"),
            row(InterstitialListener::nativeOnInterstitialFailed, "false,false", "ADS_EVENT_CUSTOM_INTERSTITIAL_FAILED - main"),
            row(() -> RewardVideoListener.nativeOnRewardedVideoLoadSuccess("rv-1"), "false,true",
                "ADS_EVENT_CUSTOM_LOAD_FINISH_STATE {\"adUnitID\":\"rv-1\",\"isReady\":true} main",
                "ADS_EVENT_CUSTOM_REWARDEDVIDEO_LOADSUCCESS - main"),
            row(RewardVideoListener::nativeOnRewardedVideoClicked, "false,true", "ADS_EVENT_CUSTOM_REWARDEDVIDEO_CLICKED - main"),
            row(() -> RewardVideoListener.nativeOnRewardedVideoLoadFailure("rv-1", 204, "no fill"), "false,false",
                "ADS_EVENT_CUSTOM_ERROR_STATE {\"adUnitID\":\"rv-1\",\"errorCode\":204,\"errorMsg\":\"no fill\"} main",
                "ADS_EVENT_CUSTOM_REWARDEDVIDEO_LOADFAILURE - main"),
            row(() -> RewardVideoListener.nativeOnRewardedVideoLoadSuccess("rv-1"), "false,true",
                "ADS_EVENT_CUSTOM_LOAD_FINISH_STATE {\"adUnitID\":\"rv-1\",\"isReady\":true} main",
                "ADS_EVENT_CUSTOM_REWARDEDVIDEO_LOADSUCCESS - main"),
            row(RewardVideoListener::nativeOnRewardedVideoStarted, "false,false", "ADS_EVENT_CUSTOM_REWARDEDVIDEO_STARTED - main"),
            row(() -> RewardVideoListener.nativeOnRewardedVideoPlaybackError("rv-1", -5, "decoder gone"), "false,false",
                "ADS_EVENT_CUSTOM_ERROR_STATE {\"adUnitID\":\"rv-1\",\"errorCode\":-5,\"errorMsg\":\"decoder gone\"} main",
                "ADS_EVENT_CUSTOM_WATCH_FINISH_STATE " + watchError + " main",
                "ADS_EVENT_CUSTOM_REWARDEDVIDEO_PLAYBACKERROR - main"),
            row(() -> RewardVideoListener.nativeOnRewardedVideoCompleted("a,b", "gems", 10), "false,false",
                "ADS_EVENT_CUSTOM_WATCH_FINISH_STATE {\"adUnitIDs\":[\"a\",\"b\"],\"amount\":10,\"isCompleted\":true,"
                    + "\"isError\":false,\"label\":\"gems\"} main",
                "ADS_EVENT_CUSTOM_REWARDEDVIDEO_COMPLETED - main"),
            row(() -> RewardVideoListener.nativeOnRewardedVideoCompleted("", "gems", 1), "false,false",
                "ADS_EVENT_CUSTOM_WATCH_FINISH_STATE {\"adUnitIDs\":[],\"amount\":1,\"isCompleted\":true,"
                    + "\"isError\":false,\"label\":\"gems\"} main",
                "ADS_EVENT_CUSTOM_REWARDEDVIDEO_COMPLETED - main"),
            row(RewardVideoListener::nativeOnRewardedVideoClosed, "false,false", "ADS_EVENT_CUSTOM_REWARDEDVIDEO_CLOSED - main"),
            row(IAPHelper::onUserCancelledPurchaseFlow, "false,false", "EVENT_CUSTOM_IAPHELPER_ONUSERCANCELLEDPURCHASEFLOW - main"),
            row(IAPHelper::onPurchaseError, "false,false", "EVENT_CUSTOM_IAPHELPER_ONPURCHASEERROR - main"),
            row(IAPHelper::onIapSetupFinished, "false,false", "EVENT_CUSTOM_IAPHELPER_ONIAPSETUPFINISHED - main"),
        };
        Engine.call("clearReadyFlags");
        for (Object[] r : table) {
            onOtherThread((Runnable) r[0]);
            same("flags right after the callback", r[1], Engine.call("readyFlags"));
            same("nothing is dispatched before the main thread runs its queue", List.of(), Arrays.asList(Engine.takeEvents()));
            same("events on the main thread", r[2], pumpEvents());
        }
    }

    /** The parameters text: pieces without one "=" are skipped; the new values show only after the main thread ran. */
    private static void parametersArriveOnTheMainThread() {
        same("fresh: limit ad tracking", "true", Engine.call("device", "limit_ad_tracking"));
        same("fresh: nothing received", "false", Engine.call("device", "received"));
        onOtherThread(() -> DeviceHelper.getAllParamsCallback("deviceName=Pixel 7&broken&country=VN&country=US&a=b=c"));
        same("not yet applied", "", Engine.call("device", "deviceName"));
        pumpEvents();
        same("deviceName", "Pixel 7", Engine.call("device", "deviceName"));
        same("the first of two duplicates", "VN", Engine.call("device", "country"));
        same("limit ad tracking stays until its key comes", "true", Engine.call("device", "limit_ad_tracking"));
        same("received", "true", Engine.call("device", "received"));

        String[][] limits = {{"limit_ad_tracking=0", "false"}, {"limit_ad_tracking=1", "true"}, {"limit_ad_tracking=yes", "false"}};
        for (String[] limit : limits) {
            onOtherThread(() -> DeviceHelper.getAllParamsCallback(limit[0]));
            pumpEvents();
            same(limit[0], limit[1], Engine.call("device", "limit_ad_tracking"));
        }
        same("other keys are kept", "Pixel 7", Engine.call("device", "deviceName"));
        onOtherThread(() -> DeviceHelper.getAllParamsCallback("no pairs here&x"));
        pumpEvents();
        same("a text without pairs changes nothing", "Pixel 7", Engine.call("device", "deviceName"));
    }

    private static String purchase(String product, String token, String time, String order) {
        return "{\"orderId\":\"" + order + "\",\"packageName\":\"com.kelvanto.quimbarra.free\",\"productId\":\"" + product
            + "\",\"purchaseTime\":\"" + time + "\",\"purchaseToken\":\"" + token + "\"}";
    }

    /** The same purchase as the library writes it: its fields in the order of its JSON form. */
    private static String written(String product, String token, String time, String order) {
        return "{\"orderId\":\"" + order + "\",\"productId\":\"" + product
            + "\",\"packageName\":\"com.kelvanto.quimbarra.free\",\"purchaseTime\":\"" + time
            + "\",\"purchaseToken\":\"" + token + "\"}";
    }

    /** Updates merge by product id before the event; a consume clears the token after its event. */
    private static void purchasesMergeByProduct() {
        Engine.call("clearPurchases");
        String p1 = purchase("product1", "t1", "100", "o1");
        String p2 = purchase("product2", "t2", "200", "o2");
        ArrayList<String> first = new ArrayList<>(List.of(p1, p2));
        onOtherThread(() -> IAPHelper.onIapPurchaseUpdated(first));
        same("the merged list is there when the event comes",
             List.of("EVENT_CUSTOM_IAPHELPER_ONIAPPURCHASEUPDATED - main purchases=["
                     + written("product1", "t1", "100", "o1") + "," + written("product2", "t2", "200", "o2") + "]"), pumpEvents());

        String p1again = purchase("product1", "t3", "300", "o3");
        ArrayList<String> second = new ArrayList<>();
        second.add("not json");
        second.add(null);
        second.add(p1again.replace("com.kelvanto.quimbarra.free", "other.package"));
        second.add("{\"productId\":\"product3\",\"token\":\"t9\"}");
        onOtherThread(() -> IAPHelper.onIapPurchaseUpdated(second));
        String p3 = "{\"orderId\":\"\",\"productId\":\"product3\",\"packageName\":\"\",\"purchaseTime\":\"\",\"purchaseToken\":\"t9\"}";
        // The package name is not among the merged fields.
        String p1merged = written("product1", "t3", "300", "o3");
        String p2written = written("product2", "t2", "200", "o2");
        same("a known product gets the new token, time and order id; bad texts are skipped; \"token\" stands in",
             List.of("EVENT_CUSTOM_IAPHELPER_ONIAPPURCHASEUPDATED - main purchases=[" + p1merged + "," + p2written + "," + p3 + "]"),
             pumpEvents());

        onOtherThread(() -> IAPHelper.onConsumeFinished("t3", true));
        same("the consume event still finds the token",
             List.of("EVENT_CUSTOM_IAPHELPER_ONCONSUMEFINISHED {\"comsumeResult\":true,\"purchaseToken\":\"t3\"} main purchases=["
                     + p1merged + "," + p2written + "," + p3 + "]"),
             pumpEvents());
        same("then the token is cleared", "[" + p1merged.replace("\"t3\"", "\"\"") + "," + p2written + "," + p3 + "]",
             Engine.call("purchases"));
    }

    /** The Java side reads the ad unit ids, the banner flags and the product list, from its own threads. */
    private static void javaReadsIdsAndProducts() {
        Engine.call("configureAds", "banner-\u00e9", "inter-1", "reward-\ud83d\ude00", "false", "true");
        Engine.call("setProductIds", "com.kelvanto.quimbarra.free.product1", "com.kelvanto.quimbarra.free.product2",
                    "com.kelvanto.quimbarra.free.product3", "com.kelvanto.quimbarra.free.product4",
                    "com.kelvanto.quimbarra.free.product5", "com.kelvanto.quimbarra.free.product6");
        String[] read = new String[6];
        onOtherThread(() -> {
            read[0] = ApplovinAds.nativeGetBannerAdUnitID();
            read[1] = ApplovinAds.nativeGetInterstitialAdUnitID();
            read[2] = ApplovinAds.nativeGetRewardedVideoAdUnitID();
            read[3] = String.valueOf(ApplovinAds.nativeGetIsBannerAtTop());
            read[4] = String.valueOf(ApplovinAds.nativeGetIsAutoShowBanner());
            read[5] = IAPHelper.getSkuListAsJSONString();
        });
        same("ids and flags", List.of("banner-\u00e9", "inter-1", "reward-\ud83d\ude00", "false", "true"),
             Arrays.asList(read).subList(0, 5));
        StringBuilder expected = new StringBuilder("[");
        for (int i = 1; i <= 6; i++) expected.append(i > 1 ? "," : "").append("\"com.kelvanto.quimbarra.free.product").append(i).append('"');
        same("the product ids as a JSON array", expected.append(']').toString(), read[5]);
    }

    /** Modified UTF-8 is not UTF-8: characters outside the BMP and embedded zeros cross both ways intact. */
    private static void stringsRoundTrip() {
        String[][] table = {
            {"plain", "706c61696e"},
            {"caf\u00e9", "636166c3a9"},
            {"\ud83d\ude00", "f09f9880"},
            {"a\u0000b", "610062"},
            {"\ud834\udd1e\u0000\u20ac", "f09d849e00e282ac"},
            {"", ""},
        };
        for (String[] row : table) {
            same("Java to UTF-8: " + row[1], row[1], Engine.utf8Hex(row[0]));
            same("UTF-8 to Java: " + row[1], row[0], Engine.fromUtf8Hex(row[1]));
            same("round trip: " + row[1], row[0], Engine.echo(row[0]));
        }
        same("a lone surrogate becomes U+FFFD", "\ufffdx", Engine.echo("\ud800x"));
        same("invalid UTF-8 becomes U+FFFD", "\ufffdA", Engine.fromUtf8Hex("ff41"));
        same("a null string reads as empty", "", Engine.echo(null));
    }

    /** A native thread attached for a call leaves the VM when it ends. */
    private static void nativeThreadsAreDetachedWhenTheyEnd() {
        int before = Thread.getAllStackTraces().size();
        for (int i = 0; i < 5; i++) Engine.callOnNativeThread("isOnline");
        recorder.take();
        same("live Java threads", before, Thread.getAllStackTraces().size());
    }

    /** 1,000 callbacks from 8 threads at once while the main thread pumps: none lost, each thread's order kept. */
    private static void manyThreadsAtOnce() {
        final int threads = 8;
        final int perThread = 125;
        CountDownLatch go = new CountDownLatch(1);
        List<Thread> workers = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            final String id = "t" + t;
            Thread w = new Thread(() -> {
                try {
                    go.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (int i = 0; i < perThread; i++) RewardVideoListener.nativeOnRewardedVideoCompleted(id, "seq", i);
            });
            w.start();
            workers.add(w);
        }
        go.countDown();
        List<String> events = new ArrayList<>();
        AtomicBoolean running = new AtomicBoolean(true);
        while (running.get()) {
            events.addAll(pumpEvents());
            boolean alive = false;
            for (Thread w : workers) alive |= w.isAlive();
            running.set(alive);
        }
        events.addAll(pumpEvents());
        Map<String, Integer> next = new HashMap<>();
        int finished = 0;
        int completed = 0;
        boolean ordered = true;
        boolean onMain = true;
        for (String e : events) {
            onMain &= e.endsWith(" main");
            if (e.startsWith("ADS_EVENT_CUSTOM_REWARDEDVIDEO_COMPLETED")) completed++;
            if (!e.startsWith("ADS_EVENT_CUSTOM_WATCH_FINISH_STATE")) continue;
            finished++;
            String id = e.substring(e.indexOf("[\"") + 2, e.indexOf("\"]"));
            int amount = Integer.parseInt(e.substring(e.indexOf("\"amount\":") + 9, e.indexOf(",\"isCompleted\"")));
            int expected = next.getOrDefault(id, 0);
            ordered &= amount == expected;
            next.put(id, expected + 1);
        }
        same("watch-finish events", threads * perThread, finished);
        same("completed events", threads * perThread, completed);
        same("threads seen", threads, next.size());
        check("each thread's callbacks in the order made", ordered);
        check("all on the main thread", onMain);
    }

    /** Missing classes and methods, throwing providers and null strings: zero results, nothing pending, no crash. */
    private static void badInputLeavesTheGameGoing() {
        same("a missing class gives the zero result", "false", Engine.call("callMissingClass"));
        same("no exception left after it", "false", Engine.call("exceptionPending"));
        same("a missing method gives the zero result", "0", Engine.call("callMissingMethod"));
        same("no exception left after it", "false", Engine.call("exceptionPending"));
        same("from a native thread too", "false", Engine.callOnNativeThread("callMissingClass"));

        recorder.banner = true;
        recorder.throwing = true;
        same("a throwing provider gives false", "false", Engine.call("isOnline"));
        same("no exception left after it", "false", Engine.call("exceptionPending"));
        same("a throwing banner provider gives false", "false", Engine.call("isBannerVisible"));
        Engine.call("reportEvent", "withMap", "k", "v");
        Engine.call("purchaseItem", "p");
        Engine.callOnNativeThread("rateApp");
        same("no exception left after the void calls", "false", Engine.call("exceptionPending"));
        recorder.throwing = false;
        recorder.take();
        same("the next call works", "true", Engine.call("isOnline"));
        recorder.banner = false;

        Engine.call("clearReadyFlags");
        onOtherThread(() -> {
            RewardVideoListener.nativeOnRewardedVideoLoadFailure(null, 1, null);
            RewardVideoListener.nativeOnRewardedVideoCompleted(null, null, 0);
            IAPHelper.onIapPurchaseUpdated(null);
            IAPHelper.onConsumeFinished(null, false);
            DeviceHelper.getAllParamsCallback(null);
        });
        same("null strings read as empty",
             List.of("ADS_EVENT_CUSTOM_ERROR_STATE {\"adUnitID\":\"\",\"errorCode\":1,\"errorMsg\":\"\"} main",
                     "ADS_EVENT_CUSTOM_REWARDEDVIDEO_LOADFAILURE - main",
                     "ADS_EVENT_CUSTOM_WATCH_FINISH_STATE {\"adUnitIDs\":[],\"amount\":0,\"isCompleted\":true,\"isError\":false,\"label\":\"\"} main",
                     "ADS_EVENT_CUSTOM_REWARDEDVIDEO_COMPLETED - main",
                     "EVENT_CUSTOM_IAPHELPER_ONIAPPURCHASEUPDATED - main purchases=" + Engine.call("purchases"),
                     "EVENT_CUSTOM_IAPHELPER_ONCONSUMEFINISHED {\"comsumeResult\":false,\"purchaseToken\":\"\"} main purchases="
                         + Engine.call("purchases")),
             pumpEvents());
    }
}
