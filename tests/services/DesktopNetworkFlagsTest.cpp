// The desktop program itself, headless, against loopback servers this test
// starts: the first-opening report and the content update reach the
// addresses of --report-url, --update-url and --ca-bundle, and bad values
// of those flags stop it with a line naming them.

#include "app/GameConfigure.h"
#include "data/FileMask.h"
#include "desktop/DesktopServices.h"
#include "engine/network/Sha256.h"
#include "tests/network/LoopbackServer.h"
#include "tests/services/TlsServer.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qbtest::LoopbackServer;

// Below the shipped 130, so a higher time left shows that the shipped level was played.
constexpr int kUpdatedLevelTime = 77;

struct ProgramRun {
    // Stays -1 when the program could not be started, and is -1 too when it ended without exiting
    // normally, such as by a signal.
    int status = -1;
    std::string output;  // standard output and error
};

// The program with `args`, its output captured.
ProgramRun runProgram(const std::vector<std::string>& args) {
    // Every argument is wrapped in single quotes for the shell, so none may contain a single quote
    // itself.
    std::string command = "'" + std::string(QB_PROGRAM) + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    // Joins standard error to standard output, since popen reads only the latter.
    command += " 2>&1";
    ProgramRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) run.output.append(buffer, n);
    // Called after the pipe has been read to its end. It returns a wait status, not an exit code,
    // so the code has to be extracted from it.
    const int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class DesktopNetworkFlagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each test gets its own folder, and each parameter case a folder below it, because the
        // name of such a test contains a slash. It is emptied first: data left by an earlier run
        // would make the first opening a later one.
        dir = fs::path(QB_TEST_OUTPUT) / "desktop-network" / info->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The services run only while this computer has a network besides loopback.
    static bool online() { return desktop::DesktopServices(desktop::AdsMode::NONE, desktop::BillingMode::NONE).isOnline(); }

    fs::path dir;
};

// Serves a manifest announcing level 1 with another time limit, and its file.
struct UpdateServer {
    // Filled in the constructor before any program that could ask for them is started, so the
    // handler reads them without a lock. They stand before the server because its handler uses
    // them.
    std::string manifest, level;
    LoopbackServer server{[this](const LoopbackServer::Request& r) {
        LoopbackServer::Reply reply;
        if (r.target == "/project.manifest") {
            reply.body = manifest;
        } else if (r.target == "/pkg/tmx/level1.tmx") {
            reply.body = level;
        } else {
            reply.status = 404;
        }
        return reply;
    }, 60.0};

    // The manifest holds the server's own address, so it can only be built once the server member
    // exists.
    UpdateServer() {
        const std::string password = GameConfigure::getInstance()->getEncryptDataPassword();
        std::string text = qbtest::readFile(std::string(QB_ASSETS_DIR) + "/tmx/level1.tmx");
        // Applying the mask twice with one password gives the original bytes back. This pass turns
        // the shipped file into plain text, and the pass after the replacement masks it again for
        // serving.
        applyFileMask(reinterpret_cast<unsigned char*>(&text[0]), text.size(), password);
        const std::string from = "name=\"level_time\" type=\"int\" value=\"130\"";
        const size_t at = text.find(from);
        if (at != std::string::npos)
            text.replace(at, from.size(), "name=\"level_time\" type=\"int\" value=\"" + std::to_string(kUpdatedLevelTime) + "\"");
        applyFileMask(reinterpret_cast<unsigned char*>(&text[0]), text.size(), password);
        level = text;
        // Digest and size describe the masked bytes, which are what the program downloads.
        manifest = "{\"packageUrl\":\"" + server.url("/pkg/") + "\",\"remoteManifestUrl\":\"" +
                   server.url("/project.manifest") + "\",\"version\":\"9.0.0\",\"assets\":{\"tmx/level1.tmx\":" +
                   "{\"sha256\":\"" + qe::Sha256::ofString(level) + "\",\"size\":" + std::to_string(level.size()) + "}}}";
    }
};

// "time S" of the run's result line; -1 without one.
int timeLeft(const std::string& output) {
    // Matches only a run still in play: "result: running coins 3/40 lives 5 time 71" gives 71,
    // while a result line with another outcome gives -1.
    std::smatch m;
    if (!std::regex_search(output, m, std::regex("result: running coins [0-9]+/[0-9]+ lives [0-9]+ time ([0-9]+)")))
        return -1;
    return std::stoi(m[1]);
}

TEST_F(DesktopNetworkFlagsTest, TheFirstOpeningIsReportedOnceAndAContentUpdateChangesLevelOne) {
    if (!online()) GTEST_SKIP() << "no network interface besides loopback: the desktop services stay offline";
    LoopbackServer report([](const LoopbackServer::Request&) { return LoopbackServer::Reply{}; }, 60.0);
    UpdateServer update;
    // Both runs use this folder, so the second start finds what the first one saved.
    const fs::path data = dir / "data";
    // Title, then the map for some seconds of real time (headless frames
    // run as fast as they can), in which the update lands; then stage 1.
    const std::vector<std::string> args = {"--headless", "--size", "480x320", "--data-dir", data.string(),
                                           "--report-url", report.url("/go"), "--update-url",
                                           update.server.url("/project.manifest"), "--frames", "60200",
                                           "--tap", "150:240,137.5", "--tap", "60000:82.5,90"};
    const ProgramRun first = runProgram(args);
    ASSERT_EQ(first.status, 0) << first.output;
    // Checked before the time limit, to tell an update that never arrived from one that came too
    // late for stage 1.
    ASSERT_TRUE(fs::exists(data / "update" / "tmx" / "level1.tmx")) << "the update did not land\n" << first.output;
    const int left = timeLeft(first.output);
    // The last tap is at frame 60000 and the run ends at 60200. That is about 3.3 s at 60 frames a
    // second, so the time left should be a little under 77 and well above 67.
    EXPECT_GT(left, kUpdatedLevelTime - 10) << first.output;
    EXPECT_LE(left, kUpdatedLevelTime) << "level 1 kept its shipped time limit (or the update landed only "
                                          "after stage 1 opened)\n"
                                       << first.output;

    // The same arguments and data folder again: the updated level must still be used, and no
    // second report may be sent.
    const ProgramRun second = runProgram(args);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_LE(timeLeft(second.output), kUpdatedLevelTime) << second.output;
    // Only POST requests count as reports; the server keeps every kind of request.
    std::vector<LoopbackServer::Request> posts;
    for (const auto& r : report.requests())
        if (r.method == "POST") posts.push_back(r);
    ASSERT_EQ(posts.size(), 1u) << "reported once over two starts";
    // The program puts 10001 straight after the address given in the flag, with no separator.
    EXPECT_EQ(posts[0].target, "/go10001");
}

TEST_F(DesktopNetworkFlagsTest, TheReportGoesOverHttpsToAServerTheCaBundleTrusts) {
    if (!online()) GTEST_SKIP() << "no network interface besides loopback: the desktop services stay offline";
    const fs::path certificates = dir / "certificates";
    ASSERT_TRUE(qbtest::TlsServer::makeCertificates(certificates)) << "openssl could not make the test certificates";
    const fs::path log = dir / "requests.jsonl";
    qbtest::TlsServer server(certificates, "good", log);
    // A port above 0 shows that the server came up; the address below is built from it.
    ASSERT_GT(server.port(), 0);
    const ProgramRun run = runProgram({"--headless", "--size", "480x320", "--data-dir", (dir / "data").string(),
                                "--report-url", "https://127.0.0.1:" + std::to_string(server.port()) + "/go",
                                "--ca-bundle", (certificates / "ca.pem").string(), "--frames", "60000"});
    ASSERT_EQ(run.status, 0) << run.output;
    // Exit status 0 does not prove that a report was sent, so the server's own log is searched for
    // the path that arrived over TLS.
    EXPECT_NE(qbtest::readFile(log).find("\"path\": \"/go10001\""), std::string::npos) << run.output;
}

struct BadFlag {
    const char* name;
    std::vector<std::string> args;
    std::string named;  // what the message must name
};

// The shared fixture is a plain Test, so the parameter interface is added beside it to make TEST_P
// and GetParam() available.
class BadNetworkFlagTest : public DesktopNetworkFlagsTest, public ::testing::WithParamInterface<BadFlag> {};

TEST_P(BadNetworkFlagTest, IsRefusedByName) {
    const BadFlag& c = GetParam();
    // Five frames keep the run short should a bad flag be accepted after all.
    std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", (dir / "data").string()};
    for (std::string a : c.args) {
        // The parameters are made before any test has its folder, so NOTPEM stands in for a path
        // that is known only here. For the same reason that case expects just the file name in the
        // message.
        if (a == "NOTPEM") {
            a = (dir / "notpem.txt").string();
            qbtest::writeFile(a, "not a certificate\n");
        }
        // The case's flags go last, which is what leaves "--ca-bundle" truly without a value in
        // the case that tests it.
        args.push_back(a);
    }
    const ProgramRun run = runProgram(args);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    // A run that plays prints "frames:", so its absence shows that the program stopped before
    // playing.
    EXPECT_EQ(run.output.find("frames:"), std::string::npos) << "it ran\n" << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BadNetworkFlagTest,
    ::testing::Values(BadFlag{"ReportFtp", {"--report-url", "ftp://127.0.0.1/go"}, "ftp://127.0.0.1/go"},
                      BadFlag{"ReportPlainHttpElsewhere", {"--report-url", "http://example.com/go"}, "http://example.com/go"},
                      BadFlag{"UpdateNotAnAddress", {"--update-url", "manifest"}, "manifest"},
                      BadFlag{"CaBundleMissing", {"--ca-bundle", "/nonexistent/ca.pem"}, "/nonexistent/ca.pem"},
                      BadFlag{"CaBundleNotPem", {"--ca-bundle", "NOTPEM"}, "notpem.txt"},
                      BadFlag{"CaBundleWithoutValue", {"--ca-bundle"}, "--ca-bundle"}),
    [](const ::testing::TestParamInfo<BadFlag>& p) { return std::string(p.param.name); });

} // namespace
