#pragma once
// A tiny single-threaded HTTP/1.1 server for tests: bound to 127.0.0.1 on an
// ephemeral port, one connection at a time, "Connection: close" replies. It
// stops when destroyed or after its lifetime, whichever comes first.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qbtest {

class LoopbackServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers; // names in lower case
        std::string body;
    };
    struct Reply {
        // Drip: the headers at once, then one byte of the body every kDripIntervalMs.
        enum class Mode { Whole, DropHalfway, Silent, Drip };
        static constexpr int kDripIntervalMs = 100;
        int status = 200;
        std::vector<std::string> headers;
        std::string body;
        Mode mode = Mode::Whole;
    };
    // Runs on the server thread.
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackServer(Handler handler, double lifetimeSeconds = 20.0);
    ~LoopbackServer();

    int port() const { return _port; }
    std::string url(const std::string& target) const;
    std::vector<Request> requests() const;

private:
    void serve(double lifetimeSeconds);
    void handle(int fd);

    Handler _handler;
    int _listenFd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::vector<Request> _requests;
    std::thread _thread;
};

} // namespace qbtest
