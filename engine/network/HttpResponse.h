#pragma once
// What came back for an HttpRequest; handed to the request's callback.

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"

#include <string>
#include <vector>

namespace qe {

class HttpResponse : public Ref {
public:
    // Retains the request for the response's lifetime.
    explicit HttpResponse(HttpRequest* request) : _request(request) {
        if (_request) _request->retain();
    }
    ~HttpResponse() override { releaseAndNull(_request); }

    HttpRequest* getHttpRequest() const { return _request; }

    // A whole response with a 2xx status arrived.
    bool isSucceed() const { return _succeed; }
    // The HTTP status, also for errors such as 500; -1 when nothing answered.
    long getResponseCode() const { return _code; }
    const std::vector<char>& getResponseData() const { return _body; }
    std::string getResponseDataString() const { return std::string(_body.begin(), _body.end()); }
    // Header lines of the final response, without the status line.
    const std::vector<std::string>& getResponseHeaders() const { return _headers; }
    // Why the request failed: a transport error, a refused address, or the status.
    const std::string& getErrorBuffer() const { return _error; }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _code = code; }
    void setResponseData(std::vector<char> body) { _body = std::move(body); }
    void setResponseHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    HttpRequest* _request = nullptr;
    bool _succeed = false;
    long _code = -1;
    std::vector<char> _body;
    std::vector<std::string> _headers;
    std::string _error;
};

} // namespace qe
