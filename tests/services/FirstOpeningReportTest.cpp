/*
 * Checks the one-time report of the first opening: its exact body and header, its retries and the
 * conditions it waits for. Each test points the report singleton at a loopback address and calls
 * process(0), then works with two clocks: pumpUntil spends real time so that answers can arrive,
 * and advanceSeconds moves the scheduler's clock so that retries fall due. The outcome is read
 * from the pending state, the retry interval, the stored flag and the requests the server
 * recorded.
 */
#include "engine/2d/Scheduler.h"
#include "tests/network/LoopbackServer.h"
#include "tests/services/ServicesFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using qbtest::LoopbackServer;
using qbtest::ServicesTest;

namespace {

// Compared as a whole, so the order of the fields counts too. The values are those of
// setDeviceParams, written unescaped: the space in Pixel Test and the slash in Europe/London go
// out as they are, and empty fields such as oaid keep their key.
const char* const kExpectedBody =
    "deviceName=Pixel Test&bundle_id=com.kelvanto.quimbarra.free&platform=Android&app_version=1.3.8&"
    "app_version_code=138&os_version=34&device=tester&device_manufacturer=Maker&device_model=Model 7&"
    "device_brand=Brand&device_product=product&source_app_store=play&screen_width=2400&screen_height=1080&"
    "language=en&country=GB&os_version_release=14&build_id=UQ1A&carrier=Net&connection_type=wifi&"
    "timezone=Europe/London&locale=en_GB&advertising_id=ad-id&oaid=&imei=&limit_ad_tracking=0";

// A loopback port with nothing listening on it.
int closedPort() {
    // Port 0 in the zeroed address lets the system pick a free port; getsockname reads it back,
    // and closing the socket leaves nobody to accept there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class FirstOpeningReportTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        qe::HttpClient::getInstance()->setAllowPlainHttp(true);
    }

    void startServer(int status) {
        // status is captured by value because the server calls this after startServer has
        // returned. Each call makes a new server, so received() counts from 0 again.
        server = std::make_unique<LoopbackServer>([status](const LoopbackServer::Request&) {
            LoopbackServer::Reply reply;
            reply.status = status;
            return reply;
        });
        report()->setReportBaseUrl(server->url("/go"));
    }
    static AdvertisingServices* report() { return AdvertisingServices::getInstance(); }
    size_t received() const { return server ? server->requests().size() : 0; }
    // The attempt made now has been answered (or refused) and handled.
    bool waitForAnswer(float retryAfter) {
        // A success ends the pending state and a failure raises the interval to retryAfter, so
        // either ends the wait. If the interval is already that high, this returns at once without
        // waiting for an answer.
        return pumpUntil([&] { return !report()->isReportPending() || report()->getRetryInterval() >= retryAfter; });
    }

    std::unique_ptr<LoopbackServer> server;
};

TEST_F(FirstOpeningReportTest, ReportsOnceWithTheBodyAndHeaderAndNeverAgainAfterA200) {
    startServer(200);
    report()->process(0);
    ASSERT_TRUE(pumpUntil([&] { return !report()->isReportPending(); }));
    ASSERT_EQ(received(), 1u);
    const LoopbackServer::Request request = server->requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/go10001");
    EXPECT_EQ(request.headers.at("content-type"), "application/string; charset=utf-8");
    EXPECT_EQ(request.body, kExpectedBody);
    EXPECT_TRUE(UserData::getInstance()->isSendFirstTimeOpenAppToServer());
    EXPECT_FALSE(qe::Director::getInstance()->getScheduler()->isScheduled(AdvertisingServices::kScheduleKey, report()));

    // A later launch reads the stored flag and stays quiet.
    UserData::reloadForTesting();
    report()->reset();
    report()->setReportBaseUrl(server->url("/go"));
    EXPECT_FALSE(report()->isReportPending());
    report()->process(0);
    // 120 s is twice the longest interval of the schedule, so a retry still scheduled would go
    // out; the 0.3 s of real time then lets it reach the server.
    advanceSeconds(120);
    pumpUntil([] { return false; }, 0.3);
    EXPECT_EQ(received(), 1u);
}

// 500 from a server and a refused connection both retry after 15, 25, 35,
// 45, 55 and then every 60 seconds of the scheduler's clock.
TEST_F(FirstOpeningReportTest, FailuresFollowTheRetrySchedule) {
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused connection" : "status 500");
        report()->reset();
        int attempts = 0;
        if (refused) {
            server.reset();
            report()->setReportBaseUrl("http://127.0.0.1:" + std::to_string(closedPort()) + "/go");
        } else {
            startServer(500);
        }
        report()->process(0);
        ++attempts;
        const int waits[] = {15, 25, 35, 45, 55, 60, 60};
        // The first failure sets 15: after 14 s the count is still 1, and the 15th second sends
        // attempt 2, whose failure sets 25. From 55 another 10 would make 65, but the interval
        // stops at 60, hence the second 60.
        for (int wait : waits) {
            ASSERT_TRUE(waitForAnswer(float(wait)));
            EXPECT_FLOAT_EQ(report()->getRetryInterval(), float(wait));
            if (!refused) {
                EXPECT_EQ(received(), size_t(attempts));
            }
            // Nothing goes out before the interval is over...
            advanceSeconds(wait - 1);
            pumpUntil([] { return false; }, 0.05);
            if (!refused) {
                EXPECT_EQ(received(), size_t(attempts));
            }
            EXPECT_TRUE(report()->isReportPending());
            // ...and the next attempt goes out when it is.
            const float before = report()->getRetryInterval();
            advanceSeconds(1);
            ++attempts;
            if (!refused) {
                ASSERT_TRUE(pumpUntil([&] { return received() == size_t(attempts); }));
            }
            if (before >= AdvertisingServices::kMaxRetryInterval) {
                // At the ceiling the interval no longer grows; wait for the answer to be handled.
                ASSERT_TRUE(pumpUntil([&] {
                    return qe::Director::getInstance()->getScheduler()->isScheduled(AdvertisingServices::kScheduleKey,
                                                                                     report());
                }));
            }
        }
        EXPECT_FALSE(UserData::getInstance()->isSendFirstTimeOpenAppToServer());
    }
}

TEST_F(FirstOpeningReportTest, WaitsForTheDeviceParametersAndTheNetwork) {
    startServer(200);
    struct Case {
        const char* name;
        bool params;
        bool online;
    };
    for (const Case& c : {Case{"no parameters yet", false, true}, Case{"offline", true, false}}) {
        SCOPED_TRACE(c.name);
        report()->reset();
        report()->setReportBaseUrl(server->url("/go"));
        Native::Device::getInstance()->parametersReceived = c.params;
        services.online = c.online;
        report()->process(0);
        EXPECT_FLOAT_EQ(report()->getRetryInterval(), 15.f);
        advanceSeconds(15);  // the retry finds the same state and waits longer
        EXPECT_FLOAT_EQ(report()->getRetryInterval(), 25.f);
        pumpUntil([] { return false; }, 0.1);
        EXPECT_EQ(received(), 0u);
    }
    Native::Device::getInstance()->parametersReceived = true;
    services.online = true;
    // The offline case left the interval at 25, so once both conditions hold, 25 s bring the next
    // retry, the first one to reach the server.
    advanceSeconds(25);
    ASSERT_TRUE(pumpUntil([&] { return !report()->isReportPending(); }));
    EXPECT_EQ(received(), 1u);
}

} // namespace
