package com.kelvanto.NativeInterface.Analytics.Firebase;

import java.util.Collections;
import java.util.HashMap;
import java.util.Map;

/** Called by the game on its main thread. Without a provider the events go nowhere. */
public final class FirebaseAnalyticsHelper {
    private static volatile AnalyticsProvider provider;

    private FirebaseAnalyticsHelper() {}

    public static void setProvider(AnalyticsProvider analytics) {
        provider = analytics;
    }

    public static void reportEvent(String name) {
        AnalyticsProvider p = provider;
        if (p != null) p.reportEvent(name, Collections.<String, String>emptyMap());
    }

    public static void reportEvent(String name, HashMap<String, String> parameters) {
        AnalyticsProvider p = provider;
        if (p == null) return;
        Map<String, String> copy = parameters == null ? new HashMap<>() : new HashMap<>(parameters);
        p.reportEvent(name, copy);
    }

    public static void setUserId(String userId) {
        AnalyticsProvider p = provider;
        if (p != null) p.setUserId(userId);
    }
}
