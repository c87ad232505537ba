#pragma once
// The HTTPS server of tls_server.py as a child process: started on
// 127.0.0.1 with a given certificate, stopped (by its process id) when
// destroyed; it also ends by itself after its lifetime.

#include <filesystem>
#include <string>

namespace qbtest {

class TlsServer {
public:
    static constexpr double kLifetimeSeconds = 30.0;

    // Makes the throwaway CA and certificates in `dir` (tls_server.py certs).
    static bool makeCertificates(const std::filesystem::path& dir);

    // Serves with dir/name.pem and dir/name.key; port() is 0 when it failed to start.
    TlsServer(const std::filesystem::path& dir, const std::string& name, const std::filesystem::path& log);
    ~TlsServer();

    int port() const { return _port; }

    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

private:
    int _pid = -1;
    int _port = 0;
};

} // namespace qbtest
