#pragma once
// The desktop's network settings: the report and update addresses and the
// trust file from the command line (plain http only to loopback), and the
// progression analytics as JSON lines in the data folder. The network state
// and the device parameters come from the desktop services.

#include "desktop/Options.h"
#include "platform/GameAnalytics.h"

#include <memory>

namespace desktop {

class NetworkSettings {
public:
    static constexpr const char* kAnalyticsFile = "gameanalytics.jsonl";

    // After prepareGame (the writable directory is set).
    explicit NetworkSettings(const Options& options);
    ~NetworkSettings();
    NetworkSettings(const NetworkSettings&) = delete;
    NetworkSettings& operator=(const NetworkSettings&) = delete;

private:
    std::unique_ptr<GameAnalytics::JsonLinesSdk> _analytics;
};

} // namespace desktop
