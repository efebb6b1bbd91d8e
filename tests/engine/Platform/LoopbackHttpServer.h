#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine::Testing {

// A tiny HTTP/1.1 server on 127.0.0.1 with a random port, for tests of the web and cloud
// services. Each connection gets one request and one response (Connection: close), answered by
// the handler on a thread of its own. Every loop is bounded: reads time out, bodies are capped,
// and Stop (or the destructor) ends slow responses within a few milliseconds.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;                            // with the query
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    struct Response {
        int status = 200;
        std::string contentType = "application/octet-stream";
        std::string body;
        std::string location;  // sent as Location (redirects)
        // Slow responses: wait this long before the headers, then send the body in pieces of
        // `trickleBytes` with `trickleDelay` between them (0: all at once).
        std::chrono::milliseconds delay{0};
        std::size_t trickleBytes = 0;
        std::chrono::milliseconds trickleDelay{0};
        bool sendContentLength = true;
    };
    using Handler = std::function<Response(const Request&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port><path>"
    std::string Url(const std::string& path = "/") const;
    // The requests answered so far.
    std::vector<Request> requests() const;
    int requestCount() const;
    void Stop();

    // An address on which nothing listens (a port that was just closed).
    static std::string DeadUrl(const std::string& path = "/");

private:
    void AcceptLoop();
    void Serve(int socket);

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<Request> requests_;
};

}  // namespace Engine::Testing
