/*
 * Accepts connections on one background thread, reads a single request from each, records it and
 * answers as the handler says. The constructor has the socket listening before the thread starts,
 * so a client may connect at once. The reply's mode decides whether the body goes out whole, cut
 * in half, byte by byte or not at all. The recorded requests are shared with the test thread under
 * a mutex, and an atomic flag ends the loops when the server is destroyed.
 */
#include "tests/network/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace qbtest {

namespace {

// Bounds how long the accept loop or a silent hold takes to notice the stop flag.
constexpr int kPollMs = 20;
constexpr int kReceiveTimeoutSeconds = 2;
constexpr size_t kMaxRequestBytes = 1 << 20;
constexpr auto kSilentHold = std::chrono::seconds(3);

std::string lower(std::string s) {
    // Taking the character as unsigned matters: tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns writing to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

LoopbackServer::LoopbackServer(Handler handler, double lifetimeSeconds) : _handler(std::move(handler)) {
    _listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    ::bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(_listenFd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    // Started last, when the socket and the port are set. Connections made before the first accept
    // wait in the listen backlog.
    _thread = std::thread([this, lifetimeSeconds] { serve(lifetimeSeconds); });
}

LoopbackServer::~LoopbackServer() {
    _stop.store(true);
    // Joins before closing, so the thread never polls a descriptor that is already closed.
    if (_thread.joinable()) _thread.join();
    ::close(_listenFd);
}

std::string LoopbackServer::url(const std::string& target) const {
    return "http://127.0.0.1:" + std::to_string(_port) + target;
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Returns a copy made under the lock, so the caller can read it while the server goes on
    // recording.
    return _requests;
}

void LoopbackServer::serve(double lifetimeSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(lifetimeSeconds);
    while (!_stop.load() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{_listenFd, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) continue;
        int fd = ::accept(_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        // Limits each recv to two seconds. A client that sends no blank line, as in a TLS
        // handshake, is dropped after that and leaves no record.
        timeval tv{kReceiveTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        handle(fd);
        ::close(fd);
    }
}

void LoopbackServer::handle(int fd) {
    std::string data;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    // The blank line may be split between two reads, so the search covers everything received so
    // far.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos && data.size() < kMaxRequestBytes) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return;
        data.append(buf, static_cast<size_t>(n));
    }
    if (headerEnd == std::string::npos) return;

    Request request;
    std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t sp1 = requestLine.find(' ');
    size_t sp2 = requestLine.find(' ', sp1 + 1);
    request.method = requestLine.substr(0, sp1);
    // For "POST /go10001 HTTP/1.1" the spaces are at 4 and 13, so the target is 13 - 4 - 1 = 8
    // characters from position 5.
    request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t next = head.find("\r\n", pos);
        if (next == std::string::npos) next = head.size();
        std::string line = head.substr(pos, next - pos);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            size_t valueStart = line.find_first_not_of(' ', colon + 1);
            // A header that occurs twice keeps its last value.
            request.headers[lower(line.substr(0, colon))] =
                valueStart == std::string::npos ? "" : line.substr(valueStart);
        }
        pos = next + 2;
    }
    size_t contentLength = 0;
    auto cl = request.headers.find("content-length");
    if (cl != request.headers.end()) contentLength = std::min<size_t>(std::stoul(cl->second), kMaxRequestBytes);
    // The read that completed the headers may have brought part of the body; the loop fetches the
    // remainder.
    request.body = data.substr(headerEnd + 4);
    while (request.body.size() < contentLength) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.body.append(buf, static_cast<size_t>(n));
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Recorded before any reply is sent, so a client that has its answer will find its request
        // in the list.
        _requests.push_back(request);
    }

    // Called without the lock, so a handler may itself ask for the recorded requests.
    Reply reply = _handler(request);
    if (reply.mode == Reply::Mode::Silent) {
        auto until = std::chrono::steady_clock::now() + kSilentHold;
        while (!_stop.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
    for (const std::string& h : reply.headers) out += h + "\r\n";
    // Announces the full length in every mode that replies. DropHalfway relies on this: with 4000
    // announced and 2000 sent, the client can tell that the body is incomplete.
    out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (reply.mode == Reply::Mode::Drip) {
        // Until the body is out, the client hangs up or the server stops.
        if (!sendAll(fd, out)) return;
        for (size_t i = 0; i < reply.body.size() && !_stop.load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(Reply::kDripIntervalMs));
            if (!sendAll(fd, reply.body.substr(i, 1))) return;
        }
        return;
    }
    if (reply.mode == Reply::Mode::DropHalfway) {
        out += reply.body.substr(0, reply.body.size() / 2);
    } else {
        out += reply.body;
    }
    sendAll(fd, out);
}

} // namespace qbtest
