package com.kelvanto.NativeInterface.Analytics.Firebase;

import java.util.Map;

/** The application's adapter over its analytics SDK. */
public interface AnalyticsProvider {
    /** {@code parameters} is empty for an event without parameters; never null. */
    void reportEvent(String name, Map<String, String> parameters);

    void setUserId(String userId);
}
