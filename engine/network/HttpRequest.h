#pragma once
// One HTTP request: what to send and where its response goes. Filled on the
// main thread and handed to HttpClient::send, which copies what it sends.

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace qe {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    // Runs on the main thread; the response is released after it returns.
    using ResponseCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }

    // Names the request in its response, e.g. to tell replies apart.
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }

    // Whole header lines: "Content-Type: text/plain".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }

    // The POST body (copied).
    void setRequestData(const char* data, size_t size) { _body.assign(data, size); }
    const std::string& getRequestData() const { return _body; }

    void setResponseCallback(ResponseCallback callback) { _callback = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return _callback; }

private:
    Type _type = Type::GET;
    std::string _url;
    std::string _tag;
    std::vector<std::string> _headers;
    std::string _body;
    ResponseCallback _callback;
};

} // namespace qe
