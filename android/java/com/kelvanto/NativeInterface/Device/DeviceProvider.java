package com.kelvanto.NativeInterface.Device;

/** The application's adapter over the device's services. */
public interface DeviceProvider {
    boolean isOnline();

    boolean isInstalledApp(String packageId);

    /**
     * Gathers the device parameters, then hands them, now or later and from any thread, to
     * {@link DeviceHelper#getAllParamsCallback(String)} as "key=value&amp;key=value" (keys in DeviceHelper's docs).
     */
    void requestAllParams();

    void copyToClipBoard(String text);

    /** A local notification with the text; {@code a} and {@code b} are the application's own (id, delay). */
    void schedule(String text, int a, int b);

    void unSchedule(int id);
}
