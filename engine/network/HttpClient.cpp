/*
 * Queues requests from the main thread, runs them one at a time on a worker thread and posts each
 * result back to the main thread. send copies what a transfer needs into a Job, Worker::run takes
 * jobs from the front and calls performTransfer, and deliver posts a closure that builds the
 * response and runs the callback. The worker passes the request pointer along without using it, so
 * reference counts change on the main thread only. A main-thread queue must be set before send
 * accepts anything.
 */
#include "engine/network/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/network/CurlTransfer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace qe {

namespace {

constexpr long kFirstSuccessCode = 200;
constexpr long kLastSuccessCode = 299;

// Holds copies of the request's data and the settings, so changes made to either after send don't
// affect a job already queued.
struct Job {
    HttpRequest* request = nullptr; // retained; only the main thread touches it
    TransferRequest transfer;
    HttpSettings settings;
};

HttpClient* gInstance = nullptr;

} // namespace

// Shared by the client, the thread and each posted delivery, so a delivery that runs after the
// client is deleted can still read owner. mutex guards jobs and stopping; cancel and queue are
// atomic because they are read without it.
struct HttpClient::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool stopping = false;
    std::atomic<bool> cancel{false};
    std::atomic<MainThreadQueue*> queue{nullptr};
    HttpClient* owner = nullptr; // main thread; null once the client is gone
    std::thread thread;

    void run(const std::shared_ptr<Worker>& self);
    void deliver(const std::shared_ptr<Worker>& self, HttpRequest* request, TransferResult result,
                 std::vector<char> body);
};

// The lock is held only while a job is taken, so send doesn't wait for a running transfer.
void HttpClient::Worker::run(const std::shared_ptr<Worker>& self) {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            // Tested before the jobs are looked at, so stopping wins over work still queued.
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        std::vector<char> body;
        BodySink sink = [&body](const char* data, size_t size) {
            body.insert(body.end(), data, data + size);
            return true;
        };
        TransferResult result = performTransfer(job.transfer, job.settings, sink, &cancel);
        deliver(self, job.request, std::move(result), std::move(body));
    }
}

// Called on the worker thread; the closure it posts runs on the main thread.
void HttpClient::Worker::deliver(const std::shared_ptr<Worker>& self, HttpRequest* request, TransferResult result,
                                 std::vector<char> body) {
    MainThreadQueue* target = queue.load();
    if (!target) return; // send() refuses without a queue, so only a reset queue gets here
    target->post([self, request, result = std::move(result), body = std::move(body)]() mutable {
        // Must come before the release below: the response takes its own reference, and without it
        // the request could be destroyed here.
        auto* response = new HttpResponse(request);
        request->release(); // the response holds it now
        // A complete 404 reply is not a success: it gets the error "HTTP status 404" and keeps its
        // body. An aborted transfer may likewise carry the part of the body that arrived.
        bool ok2xx = result.code >= kFirstSuccessCode && result.code <= kLastSuccessCode;
        response->setSucceed(result.completed && ok2xx);
        response->setResponseCode(result.code);
        response->setResponseHeaders(std::move(result.headers));
        response->setResponseData(std::move(body));
        if (!result.completed) {
            response->setErrorBuffer(result.error);
        } else if (!ok2xx) {
            response->setErrorBuffer("HTTP status " + std::to_string(result.code));
        }
        HttpClient* client = self->owner;
        // With the client gone the callback is skipped, but the references are still given back.
        if (client && request->getResponseCallback()) request->getResponseCallback()(client, response);
        response->release();
    });
}

HttpClient* HttpClient::getInstance() {
    if (!gInstance) gInstance = new HttpClient();
    return gInstance;
}

void HttpClient::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

HttpClient::HttpClient() : _worker(std::make_shared<Worker>()) { _worker->owner = this; }

// The order matters. Clearing owner silences deliveries already posted, stopping keeps the worker
// from taking another job, and cancel cuts short the running transfer so that join doesn't wait
// for its timeout.
HttpClient::~HttpClient() {
    _worker->owner = nullptr;
    std::deque<Job> abandoned;
    {
        // Setting stopping under the mutex keeps the worker from missing it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(_worker->mutex);
        _worker->stopping = true;
        abandoned.swap(_worker->jobs);
    }
    _worker->cancel.store(true);
    _worker->wake.notify_all();
    // Not joinable when send never queued a job, since the thread is started there.
    if (_worker->thread.joinable()) _worker->thread.join();
    for (Job& job : abandoned) job.request->release();
}

void HttpClient::setMainThreadQueue(MainThreadQueue* queue) { _worker->queue.store(queue); }

void HttpClient::setSettings(const HttpSettings& settings) { _settings = settings; }

// A request refused here is not retained and its callback doesn't run.
void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    if (!_worker->queue.load()) {
        logDebug("http: no main-thread queue, request '%s' not sent", request->getUrl().c_str());
        return;
    }
    request->retain();
    Job job;
    job.request = request;
    job.transfer.url = request->getUrl();
    job.transfer.post = request->getRequestType() == HttpRequest::Type::POST;
    job.transfer.headers = request->getHeaders();
    job.transfer.body = request->getRequestData();
    job.settings = _settings;
    {
        std::lock_guard<std::mutex> lock(_worker->mutex);
        _worker->jobs.push_back(std::move(job));
        // The first job starts the thread. It blocks on the mutex until this scope ends, then
        // finds the job already queued.
        if (!_worker->thread.joinable()) {
            std::shared_ptr<Worker> worker = _worker;
            _worker->thread = std::thread([worker] { worker->run(worker); });
        }
    }
    _worker->wake.notify_one();
}

// Works on bytes, so a UTF-8 character becomes several escapes: a space gives "%20" and "é" gives
// "%C3%A9".
std::string HttpClient::percentEncode(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A plain char may be negative, which would make the index into kHex negative too.
        auto u = static_cast<unsigned char>(c);
        bool alnum = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (alnum || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        }
    }
    return out;
}

std::string HttpClient::formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        // Non-empty after the first field even if its key and value are empty, because "=" has
        // been added. The fields a="b c" and d="&" give "a=b%20c&d=%26".
        if (!out.empty()) out += '&';
        out += percentEncode(key);
        out += '=';
        out += percentEncode(value);
    }
    return out;
}

} // namespace qe
