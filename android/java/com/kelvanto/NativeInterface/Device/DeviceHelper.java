package com.kelvanto.NativeInterface.Device;

/**
 * Called by the game on its main thread. Without a provider the device reads as offline with nothing installed,
 * and no parameters arrive.
 *
 * <p>Parameter keys: deviceName, bundle_id, platform, app_version, app_version_code, os_version, device,
 * device_manufacturer, device_model, device_brand, device_product, source_app_store, screen_width, screen_height,
 * language, country, os_version_release, build_id, carrier, connection_type, timezone, locale, advertising_id,
 * oaid, imei, limit_ad_tracking ("1" when limited). Values must not contain "&amp;" or "=".
 */
public final class DeviceHelper {
    private static volatile DeviceProvider provider;

    private DeviceHelper() {}

    public static void setProvider(DeviceProvider device) {
        provider = device;
    }

    public static boolean isOnline() {
        DeviceProvider p = provider;
        return p != null && p.isOnline();
    }

    public static boolean isInstalledApp(String packageId) {
        DeviceProvider p = provider;
        return p != null && p.isInstalledApp(packageId);
    }

    public static void getAllParams() {
        DeviceProvider p = provider;
        if (p != null) p.requestAllParams();
    }

    public static void copyToClipBoard(String text) {
        DeviceProvider p = provider;
        if (p != null) p.copyToClipBoard(text);
    }

    public static void schedule(String text, int a, int b) {
        DeviceProvider p = provider;
        if (p != null) p.schedule(text, a, b);
    }

    public static void unSchedule(int id) {
        DeviceProvider p = provider;
        if (p != null) p.unSchedule(id);
    }

    /** The device parameters, from any thread. */
    public static native void getAllParamsCallback(String params);
}
