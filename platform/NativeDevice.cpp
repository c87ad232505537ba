/*
 * Passes device queries and requests on to whichever services are in use, and keeps the device
 * parameters that arrive later. getAllparams sends the request; the answering text is cut into
 * pairs by parseParams and stored by applyParams, after which getParam reads single values.
 * Storing and reading both find their member through field, which matches the key list to the
 * members by position.
 */
#include "platform/NativeDevice.h"

#include "platform/NativeServices.h"
#include "platform/NativeText.h"

#include <algorithm>

namespace Native {

const std::vector<std::string>& Device::parameterKeys() {
    static const std::vector<std::string> keys = {
        "deviceName", "bundle_id", "platform", "app_version", "app_version_code", "os_version", "device",
        "device_manufacturer", "device_model", "device_brand", "device_product", "source_app_store", "screen_width",
        "screen_height", "language", "country", "os_version_release", "build_id", "carrier", "connection_type",
        "timezone", "locale", "advertising_id", "oaid", "imei"};
    return keys;
}

Device* Device::getInstance() {
    static Device instance;
    return &instance;
}

bool Device::isOnline() { return services()->isOnline(); }

bool Device::isInstalledApp(const std::string& packageId) { return services()->isInstalledApp(packageId); }

void Device::getAllparams() { services()->getAllParams(); }

void Device::copyToClipBoard(const std::string& text) { services()->copyToClipBoard(text); }

void Device::schedule(const std::string& text, int a, int b) { services()->schedule(text, a, b); }

void Device::unSchedule(int id) { services()->unSchedule(id); }

std::vector<std::pair<std::string, std::string>> Device::parseParams(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& piece : splitAt(text, '&')) {
        const std::vector<std::string> parts = splitAt(piece, '=');
        // "a=" gives two parts and is kept with an empty value; "a" gives one and "a=b=c" three,
        // so both are skipped.
        if (parts.size() != 2) continue;
        bool seen = std::any_of(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == parts[0]; });
        if (!seen) pairs.emplace_back(parts[0], parts[1]);
    }
    return pairs;
}

void Device::applyParams(const std::vector<std::pair<std::string, std::string>>& pairs) {
    // An empty list must not set parametersReceived, or readers would take the defaults for an
    // answer.
    if (pairs.empty()) return;
    for (const auto& [key, value] : pairs) {
        if (key == "limit_ad_tracking") {
            // This key is not in parameterKeys, so getParam returns null for it. Any value but "1"
            // turns the flag off.
            limitAdTracking = value == "1";
        } else if (std::string* target = field(key)) {
            *target = value;
        }
    }
    parametersReceived = true;
}

// The cast only lets field be shared: it changes nothing itself, and the result is const again.
const std::string* Device::getParam(const std::string& key) const { return const_cast<Device*>(this)->field(key); }

std::string* Device::field(const std::string& key) {
    // Must stay in the order and length of parameterKeys, as the index found there is used here:
    // "language" is entry 14 in both, counted from 0.
    std::string* fields[] = {&deviceName,      &bundle_id,    &platform,       &app_version,
                             &app_version_code, &os_version,   &device,         &device_manufacturer,
                             &device_model,    &device_brand, &device_product, &source_app_store,
                             &screen_width,    &screen_height, &language,      &country,
                             &os_version_release, &build_id,  &carrier,        &connection_type,
                             &timezone,        &locale,       &advertising_id, &oaid,
                             &imei};
    const std::vector<std::string>& keys = parameterKeys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return fields[i];
    return nullptr;
}

} // namespace Native
