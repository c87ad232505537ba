/*
 * Runs one libcurl transfer from start to end on the calling thread. performTransfer refuses a URL
 * with the wrong scheme before it touches curl, then sets up a handle and blocks while curl calls
 * back into onHeader, onBody and onProgress. The callbacks share a TransferState on
 * performTransfer's stack, where they collect headers and note why they stopped. Curl reports such
 * a stop only as a general failure code, so the notes are read afterwards to choose the error
 * text.
 */
#include "engine/network/CurlTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace qe {

namespace {

// Valid for one transfer. sink and cancel are borrowed from the caller of performTransfer and must
// stay alive until it returns.
struct TransferState {
    const BodySink* sink = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    size_t maxBytes = 0;
    size_t received = 0;
    bool tooLarge = false;
    bool sinkRefused = false;
    std::vector<std::string> headers;
};

bool hasPrefixNoCase(const std::string& text, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Curl treats a return value other than the byte count as a write error and ends the transfer, so
// returning 0 is how this callback aborts.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    size_t bytes = size * count;
    state->received += bytes;
    // Checked before the sink sees the chunk. With a limit of 100 and 90 bytes received, a chunk
    // of 20 makes 110 and is dropped whole, while a chunk of 10 still passes.
    if (state->received > state->maxBytes) {
        state->tooLarge = true;
        return 0;
    }
    // An empty sink is allowed: the body is then counted against the limit and discarded.
    if (*state->sink && !(*state->sink)(data, bytes)) {
        state->sinkRefused = true;
        return 0;
    }
    return bytes;
}

// Curl hands over one header line per call, the status line included. The blank line that ends a
// header block is not stored.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TransferState*>(user);
    size_t bytes = size * count;
    std::string line(data, bytes);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (hasPrefixNoCase(line, "http/")) {
        state->headers.clear(); // a new response: a redirect or an interim reply came before
    } else if (!line.empty()) {
        state->headers.push_back(line);
    }
    return bytes;
}

// A non-zero return makes curl abort the transfer. A null cancel means the transfer can't be
// cancelled.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* state = static_cast<TransferState*>(user);
    return state->cancel && state->cancel->load() ? 1 : 0;
}

// Global initialisation must happen once, before a handle is made. call_once also makes a second
// thread wait until the first has finished it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void applySettings(CURL* curl, const HttpSettings& settings) {
    const char* protocols = settings.allowPlainHttp ? "http,https" : "https";
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    // Redirects get the same list, otherwise an https address could lead on to a scheme that
    // isAllowedURL refuses.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl check that the certificate names the host being contacted.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caBundlePath.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caBundlePath.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
    // Curl needs both values for this check, so a zero in either leaves it off.
    if (settings.lowSpeedBytesPerSecond > 0 && settings.lowSpeedSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, settings.lowSpeedBytesPerSecond);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.lowSpeedSeconds);
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, settings.maxRedirects);
    // Lets curl refuse a response by its announced length. onBody counts the bytes that really
    // arrive, which also covers responses that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxResponseBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L); // timeouts without signals: we run on worker threads
}

} // namespace

bool isAllowedURL(const std::string& url, bool allowPlainHttp) {
    return hasPrefixNoCase(url, "https://") || (allowPlainHttp && hasPrefixNoCase(url, "http://"));
}

TransferResult performTransfer(const TransferRequest& request, const HttpSettings& settings,
                               const BodySink& sink, const std::atomic<bool>* cancel) {
    TransferResult result;
    if (!isAllowedURL(request.url, settings.allowPlainHttp)) {
        result.error = "refused: only https addresses are allowed: " + request.url;
        return result;
    }
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    TransferState state;
    state.sink = &sink;
    state.cancel = cancel;
    state.maxBytes = settings.maxResponseBytes;
    // Curl writes into this buffer while the handle uses it, so it has to outlive
    // curl_easy_perform.
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    headers = curl_slist_append(headers, "Expect:"); // send bodies at once, no 100-continue round trip

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    applySettings(curl, settings);
    // Curl keeps the pointer and doesn't copy the list, so it is freed only after the transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    // Progress calls are off by default; without this line onProgress would not run and cancel
    // would have no effect during the transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (request.post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The body is not copied either, so request must stay unchanged until the transfer ends.
        // The explicit size lets it contain NUL bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    CURLcode rc = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    result.code = code > 0 ? code : -1;
    result.headers = std::move(state.headers);
    // Any HTTP status counts as completed here, 404 and 500 included; judging the status is left
    // to the caller.
    if (rc == CURLE_OK) {
        result.completed = true;
    } else if (state.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response larger than " + std::to_string(settings.maxResponseBytes) + " bytes";
    } else if (state.sinkRefused) {
        result.error = "could not store the response";
    } else if (cancel && cancel->load()) {
        result.error = "cancelled";
    } else {
        // The buffer holds the more detailed message but can be empty, in which case the general
        // text for the code is used.
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace qe
