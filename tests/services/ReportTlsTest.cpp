/*
 * Checks that the report is delivered over HTTPS only when the server's certificate is acceptable.
 * Each case makes its own certificates, has the HTTP client trust their CA, and runs a child
 * server with one named certificate; the report is then started and pumped until it is answered or
 * refused. The server's request log tells the two outcomes apart: a refused connection leaves it
 * empty.
 */
#include "tests/services/ServicesFixture.h"
#include "tests/services/TlsServer.h"

using qbtest::ServicesTest;
using qbtest::TlsServer;

namespace {

namespace fs = std::filesystem;

class ReportTlsTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The base SetUp comes first because certificates() lies under dir and the HTTP settings
        // are renewed there. A failed assertion here keeps the test body from running.
        ASSERT_TRUE(TlsServer::makeCertificates(certificates())) << "openssl could not make the test certificates";
        qe::HttpClient::getInstance()->setCaBundlePath((certificates() / "ca.pem").string());
    }
    // In the case's own folder: cases may run at the same time.
    fs::path certificates() const { return dir / "certificates"; }
};

TEST_F(ReportTlsTest, TrustedCertificateForTheHostIsAccepted) {
    const fs::path log = dir / "requests.jsonl";
    TlsServer server(certificates(), "good", log);
    ASSERT_GT(server.port(), 0);
    AdvertisingServices* report = AdvertisingServices::getInstance();
    report->setReportBaseUrl("https://127.0.0.1:" + std::to_string(server.port()) + "/go");
    report->process(0);
    ASSERT_TRUE(pumpUntil([&] { return !report->isReportPending(); }));
    EXPECT_TRUE(UserData::getInstance()->isSendFirstTimeOpenAppToServer());
    const std::string recorded = qbtest::readFile(log);
    EXPECT_NE(recorded.find("\"path\": \"/go10001\""), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("application/string; charset=utf-8"), std::string::npos) << recorded;
}

TEST_F(ReportTlsTest, UntrustedCertificatesAreRefused) {
    auto report = [] { return AdvertisingServices::getInstance(); };
    for (const char* name : {"otherhost", "expired", "unknown"}) {
        SCOPED_TRACE(name);
        report()->reset();
        const fs::path log = dir / (std::string(name) + ".jsonl");
        TlsServer server(certificates(), name, log);
        ASSERT_GT(server.port(), 0);
        report()->setReportBaseUrl("https://127.0.0.1:" + std::to_string(server.port()) + "/go");
        report()->process(0);
        // The refusal is an answer like any failure: the retry is scheduled.
        ASSERT_TRUE(pumpUntil([&] { return report()->getRetryInterval() >= 15.f; }));
        EXPECT_TRUE(report()->isReportPending());
        EXPECT_FALSE(UserData::getInstance()->isSendFirstTimeOpenAppToServer());
        // An empty log shows that the connection broke off before a request was recorded, not that
        // a request was answered badly.
        EXPECT_EQ(qbtest::readFile(log), "");
    }
}

} // namespace
