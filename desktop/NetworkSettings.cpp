/*
 * Applies the command line's network options to the engine's shared HTTP client, updater and
 * report service, and owns the analytics writer while it is registered. An option left empty keeps
 * the setting already in place. The updater's configuration is edited as a local value and stored
 * once at the end.
 */
#include "desktop/NetworkSettings.h"

#include "engine/network/AssetsManager.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "platform/AdvertisingServices.h"
#include "platform/HotUpdateHelper.h"

namespace desktop {

NetworkSettings::NetworkSettings(const Options& options)
    : _analytics(std::make_unique<GameAnalytics::JsonLinesSdk>(qe::FileUtils::getInstance()->getWritablePath() +
                                                                 kAnalyticsFile)) {
    GameAnalytics::setSdk(_analytics.get());
    qe::HttpClient* http = qe::HttpClient::getInstance();
    qe::AssetsManager::Config update = qe::AssetsManager::getConfig();
    if (!options.caBundle.empty()) {
        http->setCaBundlePath(options.caBundle);
        update.http.caBundlePath = options.caBundle;
    }
    if (!options.reportUrl.empty()) {
        AdvertisingServices::getInstance()->setReportBaseUrl(options.reportUrl);
        if (isLoopbackHttp(options.reportUrl)) http->setAllowPlainHttp(true);
    }
    if (!options.updateUrl.empty()) {
        HotUpdateHelper::getInstance()->setRemoteManifestUrl(options.updateUrl);
        if (isLoopbackHttp(options.updateUrl)) update.http.allowPlainHttp = true;
    }
    qe::AssetsManager::setConfig(update);
}

// The destructor body runs before _analytics is destroyed, so GameAnalytics drops its pointer
// while the writer still exists.
NetworkSettings::~NetworkSettings() { GameAnalytics::setSdk(nullptr); }

} // namespace desktop
