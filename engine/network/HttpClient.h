#pragma once
// Sends HTTP requests on one worker thread (libcurl) and delivers each
// response to its request's callback through the main-thread queue, in the
// order the requests were sent. https only unless plain http is allowed; TLS
// peer and host are always verified.

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/network/HttpSettings.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qe {

class MainThreadQueue;

class HttpClient {
public:
    static HttpClient* getInstance();
    static void destroyInstance();

    HttpClient();
    // Abandons what is still queued (no callbacks) and waits for the worker.
    ~HttpClient();

    // Where responses are delivered (not owned; must outlive the client's work).
    void setMainThreadQueue(MainThreadQueue* queue);

    // Apply to requests sent afterwards.
    void setSettings(const HttpSettings& settings);
    const HttpSettings& getSettings() const { return _settings; }
    void setAllowPlainHttp(bool allow) { _settings.allowPlainHttp = allow; }
    void setTimeoutForConnect(int seconds) { _settings.connectTimeoutMs = seconds * 1000L; }
    void setTimeoutForRead(int seconds) { _settings.totalTimeoutMs = seconds * 1000L; }
    void setCaBundlePath(const std::string& path) { _settings.caBundlePath = path; }

    // Main thread. Retains the request until its callback has run.
    void send(HttpRequest* request);

    // "k1=v1&k2=v2" with every key and value percent-encoded.
    static std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);
    // Keeps A-Z a-z 0-9 - . _ ~ and encodes every other byte as %XX.
    static std::string percentEncode(const std::string& text);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Worker;
    std::shared_ptr<Worker> _worker;
    HttpSettings _settings;
};

} // namespace qe
