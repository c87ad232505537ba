#include "engine/platform/ContentErrors.h"

#include <mutex>
#include <utility>

namespace qe {

namespace {
std::mutex gHandlerMutex;
ContentErrorHandler gHandler;
} // namespace

void setContentErrorHandler(ContentErrorHandler handler) {
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    gHandler = std::move(handler);
}

void reportContentError(ContentKind kind, const std::string& file, const std::string& reason) {
    ContentErrorHandler handler;
    {
        std::lock_guard<std::mutex> lock(gHandlerMutex);
        handler = gHandler;
    }
    // Called without the lock: the handler may load or report again.
    if (handler) handler(ContentError{kind, file, reason});
}

} // namespace qe
