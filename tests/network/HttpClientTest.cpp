/*
 * Runs the HTTP client against a loopback server in the same process and compares what both ends
 * saw. The server's handler picks a reply by target, the client does its transfer, and the
 * callback arrives when the test thread runs the main-thread queue, so a test has to keep pumping
 * that queue while it waits. The fixture's fetch method wraps this cycle for one request. The last
 * tests cover destroying a client with work under way and the form encoding, which needs no
 * server.
 */
#include "engine/base/MainThreadQueue.h"
#include "engine/network/HttpClient.h"
#include "tests/network/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace qe;
using qbtest::LoopbackServer;
using Reply = LoopbackServer::Reply;

namespace {

constexpr double kWaitSeconds = 5.0;

// Runs the queue and then asks the predicate, about every 2 ms, until it holds or time is up. A
// predicate that is always false makes this pump for the whole period, which the tests use to give
// an unwanted late callback its chance to run.
bool pumpUntil(MainThreadQueue& queue, const std::function<bool()>& done, double seconds = kWaitSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        queue.runPending();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

struct Outcome {
    int calls = 0;
    bool succeed = false;
    // Starts at 0, which differs from the -1 the client reports when no status line was received.
    long code = 0;
    std::string body;
    std::string error;
    std::string tag;
    std::vector<std::string> headers;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = std::make_unique<HttpClient>();
        client->setMainThreadQueue(&queue);
        HttpSettings settings;
        // The loopback server speaks no TLS, so plain HTTP has to be allowed here; the refusal
        // test switches it off again.
        settings.allowPlainHttp = true;
        settings.connectTimeoutMs = 1000;
        settings.totalTimeoutMs = 2000;
        client->setSettings(settings);
    }

    // Sends and waits for the one callback.
    Outcome fetch(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET,
                  const std::string& body = "", const std::vector<std::string>& headers = {}) {
        Outcome out;
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        request->setTag("TAG");
        request->setHeaders(headers);
        // The length is passed along, so zero bytes in the body are kept.
        request->setRequestData(body.data(), body.size());
        // The callback copies what it needs out of the response into the local outcome, which it
        // holds by reference; the wait below must therefore come before the return.
        request->setResponseCallback([&out](HttpClient*, HttpResponse* response) {
            ++out.calls;
            out.succeed = response->isSucceed();
            out.code = response->getResponseCode();
            out.body = response->getResponseDataString();
            out.error = response->getErrorBuffer();
            out.tag = response->getHttpRequest()->getTag();
            out.headers = response->getResponseHeaders();
            out.thread = std::this_thread::get_id();
        });
        client->send(request);
        // Gives up the reference from new. The request must still be there when the callback reads
        // its tag, so the client's own hold on it carries it from here.
        request->release();
        EXPECT_TRUE(pumpUntil(queue, [&] { return out.calls > 0; })) << url;
        // Pumps for 20 ms more, so that a second callback would be counted before the check for
        // exactly one.
        pumpUntil(queue, [] { return false; }, 0.02);
        EXPECT_EQ(out.calls, 1);
        return out;
    }

    // Members are destroyed in reverse order, so the client goes before the queue whose address it
    // was given.
    MainThreadQueue queue;
    std::unique_ptr<HttpClient> client;
};

bool hasHeader(const std::vector<std::string>& headers, const std::string& line) {
    return std::find(headers.begin(), headers.end(), line) != headers.end();
}

} // namespace

TEST_F(HttpClientTest, PostBodyAndHeadersArriveAsSent) {
    LoopbackServer server([](const LoopbackServer::Request&) {
        Reply r;
        r.headers = {"X-Reply: yes"};
        r.body = "stored";
        return r;
    });
    std::string body = HttpClient::formEncode({{"deviceName", "Pixel 7 & co"}, {"language", "pt=BR"}});
    // The nine bytes are the five of "&raw=", then 0, 1 and 255, and the literal's own closing
    // zero. Code that took the body for a C string would cut it at the first zero.
    body += std::string("&raw=\0\x01\xff", 9);
    Outcome out = fetch(server.url("/go10001"), HttpRequest::Type::POST, body,
                        {"Content-Type: application/string; charset=utf-8", "X-Extra: a  b"});

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/go10001");
    EXPECT_EQ(seen[0].body, body);
    EXPECT_EQ(seen[0].headers["content-type"], "application/string; charset=utf-8");
    // The server strips just the spaces before a value, so the double space inside it must have
    // been sent unchanged.
    EXPECT_EQ(seen[0].headers["x-extra"], "a  b");
    // The loopback server never sends an interim "100 Continue", so a client that announced it
    // would be waiting for one.
    EXPECT_EQ(seen[0].headers.count("expect"), 0u);

    EXPECT_TRUE(out.succeed);
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(out.body, "stored");
    EXPECT_EQ(out.tag, "TAG");
    EXPECT_TRUE(out.error.empty());
    EXPECT_TRUE(hasHeader(out.headers, "X-Reply: yes"));
    EXPECT_EQ(out.thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, StatusRedirectAndTransportOutcomes) {
    LoopbackServer server([](const LoopbackServer::Request& req) {
        Reply r;
        if (req.target == "/fail") {
            r.status = 500;
            r.body = "boom";
        } else if (req.target == "/missing") {
            r.status = 404;
        } else if (req.target == "/moved") {
            r.status = 302;
            r.headers = {"Location: /final", "X-Hop: 1"};
        } else if (req.target == "/loop") {
            r.status = 302;
            // Redirects to itself, so the limit of 3 set below is what ends it.
            r.headers = {"Location: /loop"};
        } else if (req.target == "/to-file") {
            r.status = 302;
            r.headers = {"Location: file:///etc/passwd"};
        } else if (req.target == "/big") {
            r.body = std::string(5000, 'x');
        } else if (req.target == "/drop") {
            // 4000 bytes stay under the 4096 limit, so the failure comes from the connection
            // closing after 2000 of them and not from the size.
            r.body = std::string(4000, 'y');
            r.mode = Reply::Mode::DropHalfway;
        } else if (req.target == "/silent") {
            r.mode = Reply::Mode::Silent;
        } else {
            r.body = "final";
        }
        return r;
    });
    HttpSettings settings = client->getSettings();
    settings.maxResponseBytes = 4096;
    settings.maxRedirects = 3;
    // Far shorter than the three seconds for which the server holds a silent connection, so the
    // client gives up first.
    settings.totalTimeoutMs = 400;
    client->setSettings(settings);

    struct Case { std::string target; bool succeed; long code; std::string body; std::string errorHas; };
    // The code is that of the last status line received, even if the transfer then failed: "/big"
    // and "/drop" report 200 without success, while "/silent" has -1. An empty errorHas is found
    // in any string, so those rows ask for no particular wording.
    const Case cases[] = {
        {"/ok", true, 200, "final", ""},
        {"/fail", false, 500, "boom", "500"},
        {"/missing", false, 404, "", "404"},
        {"/moved", true, 200, "final", ""},
        {"/loop", false, 302, "", "redirect"},
        {"/to-file", false, 302, "", ""},
        {"/big", false, 200, "", "larger than 4096"},
        {"/drop", false, 200, "", ""},
        {"/silent", false, -1, "", "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Outcome out = fetch(server.url(c.target));
        EXPECT_EQ(out.succeed, c.succeed);
        EXPECT_EQ(out.code, c.code);
        // For a transfer cut short or refused halfway, how much of the body is handed over is left
        // open.
        if (c.succeed || c.code >= 400) {
            EXPECT_EQ(out.body, c.body);
        }
        // The error text is empty exactly when the request succeeded; an HTTP status such as 404
        // fills it too.
        EXPECT_EQ(out.error.empty(), c.succeed) << out.error;
        EXPECT_NE(out.error.find(c.errorHas), std::string::npos) << out.error;
        if (c.target == "/moved") {
            EXPECT_FALSE(hasHeader(out.headers, "X-Hop: 1")) << "headers of the redirect leaked";
        }
    }
}

TEST_F(HttpClientTest, PlainHttpIsRefusedUnlessAllowedAndTlsIsVerified) {
    LoopbackServer server([](const LoopbackServer::Request&) { return Reply{}; });
    client->setAllowPlainHttp(false);
    client->setTimeoutForRead(1); // the TLS attempt below meets a server that never answers a handshake
    struct Case { std::string url; std::string errorHas; };
    // The first five rows must be refused for their scheme, whether it is spelt in capitals, names
    // another protocol or is absent. The last row passes that check and fails later, so any
    // non-empty message will do.
    const Case cases[] = {
        {server.url("/report"), "only https"},
        {"HTTP://127.0.0.1:" + std::to_string(server.port()) + "/", "only https"},
        {"ftp://127.0.0.1/file", "only https"},
        {"file:///etc/passwd", "only https"},
        {"", "only https"},
        // The loopback server speaks no TLS: the handshake fails, never silently downgraded.
        {"https://127.0.0.1:" + std::to_string(server.port()) + "/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Outcome out = fetch(c.url);
        EXPECT_FALSE(out.succeed);
        EXPECT_EQ(out.code, -1);
        EXPECT_FALSE(out.error.empty());
        EXPECT_NE(out.error.find(c.errorHas), std::string::npos) << out.error;
    }
    // Only the TLS attempt reached the socket, and as a handshake, not as HTTP.
    for (const auto& r : server.requests()) EXPECT_NE(r.method, "GET");
}

TEST_F(HttpClientTest, DestroyingTheClientDropsPendingCallbacks) {
    LoopbackServer server([](const LoopbackServer::Request&) {
        Reply r;
        r.mode = Reply::Mode::Silent;
        return r;
    });
    int calls = 0;
    // The server handles one connection at a time and stays silent, so none of the three requests
    // can complete while the test runs.
    for (int i = 0; i < 3; ++i) {
        auto* request = new HttpRequest();
        request->setUrl(server.url("/slow"));
        request->setResponseCallback([&](HttpClient*, HttpResponse*) { ++calls; });
        client->send(request);
        request->release();
    }
    // Waits until one request has reached the server, so that the client is destroyed during a
    // transfer and not before it began.
    pumpUntil(queue, [&] { return !server.requests().empty(); }, 1.0);
    auto start = std::chrono::steady_clock::now();
    client.reset();
    // The limit lies below the client's 2000 ms total timeout and the server's three seconds, so
    // destruction has to interrupt the transfer instead of waiting it out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500)) << "the worker did not stop";
    // Runs whatever the destroyed client may have left in the queue; a surviving callback would
    // raise the count.
    pumpUntil(queue, [] { return false; }, 0.05);
    EXPECT_EQ(calls, 0);
}

TEST(HttpFormEncodeTest, EncodesEveryKeyAndValue) {
    struct Case { std::vector<std::pair<std::string, std::string>> fields; std::string encoded; };
    // Encoding works byte by byte with capital hex digits: the two bytes C3 A9 become "%C3%A9". A
    // space becomes "%20" and not "+", an empty value keeps its "=", and the zero byte needs the
    // explicit length 1 or the string would be empty.
    const Case cases[] = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"a b", "c&d=e"}, {"k", ""}}, "a%20b=c%26d%3De&k="},
        {{{"safe-._~", "AZaz09"}}, "safe-._~=AZaz09"},
        {{{"plus", "+/?#%"}}, "plus=%2B%2F%3F%23%25"},
        {{{"utf8", "\xc3\xa9"}, {"nul", std::string("\0", 1)}}, "utf8=%C3%A9&nul=%00"},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::formEncode(c.fields), c.encoded);
}
