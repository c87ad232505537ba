#pragma once
// Reports the first opening of the app, with the device parameters, once per
// installation to the advertising service, retrying until it answers 200.
// Main thread only; the request runs on the HTTP client's worker.

#include <string>

namespace qe {
class HttpClient;
class HttpResponse;
} // namespace qe

class AdvertisingServices {
public:
    static constexpr const char* kRequestTag = "ADVERTISING_SERVICE_REQUEST_TAG";
    static constexpr const char* kScheduleKey = "ADVERTISING_SERVICES_SCHEDULE_SEND_KEY";
    static constexpr const char* kContentType = "Content-Type: application/string; charset=utf-8";
    static constexpr float kFirstRetryInterval = 5.0f;
    static constexpr float kMaxRetryInterval = 60.0f;
    static constexpr float kRetryStep = 10.0f;

    static AdvertisingServices* getInstance();

    // One attempt at the report.
    void process(float dt);
    void onHttpRequestCompleted(qe::HttpClient* client, qe::HttpResponse* response);
    void scheduleSendLogToServer(float extraSeconds);
    void stopNetworkSchedule();

    // The service's base address (ending in "/go"); the app id follows it.
    // The build setting unless replaced (the desktop's --report-url).
    void setReportBaseUrl(const std::string& url) { _baseUrl = url; }
    std::string reportUrl() const;
    // The form body of the report from the device parameters.
    static std::string reportBody();

    bool isReportPending() const { return _reportPending; }
    float getRetryInterval() const { return _retryInterval; }
    // Tests: a fresh instance's state, the pending flag read from the store.
    void reset();

    AdvertisingServices(const AdvertisingServices&) = delete;
    AdvertisingServices& operator=(const AdvertisingServices&) = delete;

private:
    AdvertisingServices();

    float _retryInterval = kFirstRetryInterval;
    bool _reportPending = true;
    bool _requestInFlight = false;
    std::string _baseUrl;
};
