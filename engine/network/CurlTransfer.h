#pragma once
// One blocking libcurl transfer with the checks every request of the engine
// shares: scheme allow-list, peer and host verification, timeouts, size and
// redirect limits, cancellation. For worker threads; engine-internal.

#include "engine/network/HttpSettings.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace qe {

struct TransferRequest {
    std::string url;
    bool post = false;
    std::vector<std::string> headers;
    std::string body;
};

struct TransferResult {
    bool completed = false;      // a whole response arrived
    long code = -1;              // HTTP status, -1 without a response
    std::string error;           // empty when completed
    std::vector<std::string> headers; // of the last response, without the status line
};

// Receives the body as it arrives; false aborts the transfer.
using BodySink = std::function<bool(const char* data, size_t size)>;

bool isAllowedURL(const std::string& url, bool allowPlainHttp);

// cancel (may be null) aborts the transfer soon after it becomes true.
TransferResult performTransfer(const TransferRequest& request, const HttpSettings& settings,
                               const BodySink& sink, const std::atomic<bool>* cancel);

} // namespace qe
