/*
 * Runs tls_server.py as a child process and learns its port through a pipe. The constructor spawns
 * the script with its stdout on the pipe and blocks until a number or the end of the stream
 * arrives; the destructor ends and reaps the child. Certificates are made beforehand by a separate
 * run of the same script.
 */
#include "tests/services/TlsServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qbtest {

namespace {
const std::string kScript = std::string(QB_SERVICES_SCRIPTS) + "/tls_server.py";
} // namespace

bool TlsServer::makeCertificates(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    const std::string command = "python3 '" + kScript + "' certs '" + dir.string() + "'";
    return std::system(command.c_str()) == 0;
}

TlsServer::TlsServer(const std::filesystem::path& dir, const std::string& name, const std::filesystem::path& log) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string cert = (dir / (name + ".pem")).string();
    const std::string key = (dir / (name + ".key")).string();
    const std::string logPath = log.string();
    const std::string lifetime = std::to_string(kLifetimeSeconds);
    const char* argv[] = {"python3", kScript.c_str(), "serve", cert.c_str(), key.c_str(), logPath.c_str(),
                          lifetime.c_str(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, "python3", &actions, nullptr, const_cast<char* const*>(argv), environ);
    // Closing the parent's write end below matters: a child that dies before printing its port
    // then ends the stream, and the read fails instead of hanging.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return;
    }
    _pid = pid;
    FILE* in = ::fdopen(out[0], "r");
    int port = 0;
    if (in && std::fscanf(in, "%d", &port) == 1) _port = port;
    if (in) std::fclose(in);
}

TlsServer::~TlsServer() {
    // kill with 0 or a negative id would signal a whole group of processes, so a failed start
    // stops here.
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    int status = 0;
    ::waitpid(_pid, &status, 0);
}

} // namespace qbtest
