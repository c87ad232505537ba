/*
 * Posts a one-time report of device details and repeats it on a growing interval until the server
 * answers 200. process() either puts the attempt off through the scheduler or sends the request,
 * and onHttpRequestCompleted() then ends the work or schedules the next try. _reportPending tells
 * whether a report is still owed, and _requestInFlight keeps a second one from starting meanwhile.
 */
#include "platform/AdvertisingServices.h"

#include "app/GameConfigure.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "platform/Native.h"

#include <algorithm>

namespace {
constexpr long kAccepted = 200;

qe::Scheduler* scheduler() { return qe::Director::getInstance()->getScheduler(); }
} // namespace

AdvertisingServices* AdvertisingServices::getInstance() {
    static AdvertisingServices instance;
    return &instance;
}

// A report is owed unless the user data already marks it as sent.
AdvertisingServices::AdvertisingServices()
    : _reportPending(!UserData::getInstance()->isSendFirstTimeOpenAppToServer()),
      _baseUrl(GameConfigure::getInstance()->getFirstOpeningReportUrl()) {}

void AdvertisingServices::reset() {
    stopNetworkSchedule();
    _retryInterval = kFirstRetryInterval;
    _reportPending = !UserData::getInstance()->isSendFirstTimeOpenAppToServer();
    _requestInFlight = false;
    _baseUrl = GameConfigure::getInstance()->getFirstOpeningReportUrl();
}

std::string AdvertisingServices::reportUrl() const { return _baseUrl + GameConfigure::getInstance()->advertisingAppId; }

std::string AdvertisingServices::reportBody() {
    const Native::Device& d = *Native::Device::getInstance();
    // Pointers into the device singleton avoid copying the strings; they are used only within this
    // call.
    const std::pair<const char*, const std::string*> fields[] = {
        {"deviceName", &d.deviceName},
        {"bundle_id", &d.bundle_id},
        {"platform", &d.platform},
        {"app_version", &d.app_version},
        {"app_version_code", &d.app_version_code},
        {"os_version", &d.os_version},
        {"device", &d.device},
        {"device_manufacturer", &d.device_manufacturer},
        {"device_model", &d.device_model},
        {"device_brand", &d.device_brand},
        {"device_product", &d.device_product},
        {"source_app_store", &d.source_app_store},
        {"screen_width", &d.screen_width},
        {"screen_height", &d.screen_height},
        {"language", &d.language},
        {"country", &d.country},
        {"os_version_release", &d.os_version_release},
        {"build_id", &d.build_id},
        {"carrier", &d.carrier},
        {"connection_type", &d.connection_type},
        {"timezone", &d.timezone},
        {"locale", &d.locale},
        {"advertising_id", &d.advertising_id},
        {"oaid", &d.oaid},
        {"imei", &d.imei},
    };
    std::string body;
    // Each pair ends with '&', so the field appended after the loop needs no separator of its own.
    for (const auto& [key, value] : fields) {
        body += key;
        body += '=';
        body += *value;
        body += '&';
    }
    body += "limit_ad_tracking=";
    body += d.limitAdTracking ? "1" : "0";
    return body;
}

void AdvertisingServices::process(float) {
    // Without device parameters or a connection the body or the sending would be pointless, so
    // only a later try is arranged, and only while a report is owed.
    if (!Native::Device::getInstance()->parametersReceived || !Native::Device::isOnline()) {
        if (_reportPending) scheduleSendLogToServer(kRetryStep);
        return;
    }
    // A request on its way decides for itself whether another follows.
    if (!_reportPending || _requestInFlight) return;
    // The timer rests while the request is out; a failed answer starts it again.
    stopNetworkSchedule();

    auto* request = new qe::HttpRequest();
    request->setRequestType(qe::HttpRequest::Type::POST);
    request->setUrl(reportUrl());
    request->setTag(kRequestTag);
    request->setHeaders({kContentType});
    const std::string body = reportBody();
    request->setRequestData(body.data(), body.size());
    // The callback holds a bare this, so the object must outlive the request; the instance from
    // getInstance() lives until program exit.
    request->setResponseCallback(
        [this](qe::HttpClient* client, qe::HttpResponse* response) { onHttpRequestCompleted(client, response); });
    _requestInFlight = true;
    qe::HttpClient::getInstance()->send(request);
    request->release();
}

void AdvertisingServices::onHttpRequestCompleted(qe::HttpClient*, qe::HttpResponse* response) {
    _requestInFlight = false;
    // A missing response or any other code, even 204, counts as a failure and leads to another
    // try.
    if (response && response->getResponseCode() == kAccepted) {
        _reportPending = false;
        stopNetworkSchedule();
        UserData::getInstance()->setIsSendFirstTimeOpenAppToServer(true);
        return;
    }
    scheduleSendLogToServer(kRetryStep);
}

void AdvertisingServices::scheduleSendLogToServer(float extraSeconds) {
    // The wait grows with each call up to the cap, and reset() sets it back to the first interval.
    _retryInterval = std::min(_retryInterval + extraSeconds, kMaxRetryInterval);
    scheduler()->schedule([this](float dt) { process(dt); }, this, _retryInterval, false, kScheduleKey);
}

void AdvertisingServices::stopNetworkSchedule() {
    if (scheduler()->isScheduled(kScheduleKey, this)) scheduler()->unschedule(kScheduleKey, this);
}
