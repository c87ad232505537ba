#pragma once
// The device's side of the bridge: network and installed-app queries,
// and the device parameters the Java side sends once asked (getAllparams),
// which the first-opening report reads.

#include <string>
#include <utility>
#include <vector>

namespace Native {

class Device {
public:
    // The 25 parameter keys, in the order of the members below.
    static const std::vector<std::string>& parameterKeys();

    static Device* getInstance();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    static std::string getOSName() { return "Android"; }
    // True when a network is available.
    static bool isOnline();
    static bool isInstalledApp(const std::string& packageId);
    // Asks for the parameters; they arrive later through the parameters callback.
    static void getAllparams();
    static void copyToClipBoard(const std::string& text);
    static void schedule(const std::string& text, int a, int b);
    static void unSchedule(int id);

    // Splits "key=value&key=value": pieces without exactly one "=" are
    // skipped; a later duplicate key is ignored.
    static std::vector<std::pair<std::string, std::string>> parseParams(const std::string& text);
    // Main thread: takes the pairs of one parameters callback (nothing when there are none).
    void applyParams(const std::vector<std::pair<std::string, std::string>>& pairs);

    // The value of a parameter key (one of parameterKeys()); null for any other key.
    const std::string* getParam(const std::string& key) const;

    std::string deviceName, bundle_id, platform, app_version, app_version_code, os_version, device,
        device_manufacturer, device_model, device_brand, device_product, source_app_store, screen_width,
        screen_height, language, country, os_version_release, build_id, carrier, connection_type, timezone, locale,
        advertising_id, oaid, imei;
    bool limitAdTracking = true;
    bool parametersReceived = false;

private:
    Device() = default;
    std::string* field(const std::string& key);
};

} // namespace Native
