/*
 * Accepts loopback connections on one thread and serves each on its own thread: read a request,
 * parse it, ask the handler, record the request, send the response. The stopping flag ends the
 * loops, and the mutex guards the connection threads and the recorded requests, which those
 * threads share with the test. Stop joins the accept thread before the connection threads and
 * closes the listening socket last. The handler runs without the lock and may be called from
 * several threads at once.
 */
#include "engine/Platform/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Engine::Testing {
namespace {

// Checked before each read, so the data can pass this limit by less than one buffer.
constexpr std::size_t kMaxRequestBytes = 4 * 1024 * 1024;

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// Sends everything unless the peer went away or the server stops.
bool SendAll(int socket, const std::string& data, const std::atomic<bool>& stopping) {
    std::size_t sent = 0;
    while (sent < data.size() && !stopping.load()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the test process. send may take only part of the data, hence the
        // loop.
        const ssize_t n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return sent == data.size();
}

// Sleeps `duration` in small steps, ending early when the server stops.
void SleepUnlessStopping(std::chrono::milliseconds duration, const std::atomic<bool>& stopping) {
    // Uses the steady clock, so a change of the system time cannot stretch or shorten the wait.
    const auto end = std::chrono::steady_clock::now() + duration;
    while (!stopping.load() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) {
        throw std::runtime_error("loopback server: no socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // On failure the socket is closed by hand, because the destructor does not run when the
    // constructor throws.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, once the listening socket and the port are set.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

void LoopbackHttpServer::Stop() {
    // The exchange lets one call do the work, so the destructor may follow an explicit Stop.
    if (stopping_.exchange(true)) {
        return;
    }
    // Once this thread is joined no more connections can be added, so the swap below gets the
    // complete list.
    if (acceptThread_.joinable()) {
        acceptThread_.join();
    }
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    // Joined without holding the mutex, since Serve needs it to record its request and would
    // otherwise never finish.
    for (std::thread& connection : connections) {
        connection.join();
    }
    ::close(listener_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int LoopbackHttpServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
}

std::string LoopbackHttpServer::DeadUrl(const std::string& path) {
    // Binds to a free port but never listens, then closes the socket, so the returned address has
    // a real port number with no server behind it.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    ::close(probe);
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void LoopbackHttpServer::AcceptLoop() {
    while (!stopping_.load()) {
        pollfd waiting{listener_, POLLIN, 0};
        // Waits at most 20 ms at a time, so the loop sees the stopping flag even when no client
        // connects.
        if (::poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        const int socket = ::accept(listener_, nullptr, nullptr);
        if (socket < 0) {
            continue;
        }
        std::lock_guard lock(mutex_);
        // Finished threads stay in the list until Stop joins them.
        connections_.emplace_back([this, socket] {
            Serve(socket);
            ::close(socket);
        });
    }
}

void LoopbackHttpServer::Serve(int socket) {
    // A client that sends nothing for two seconds makes recv fail, which ends the connection
    // without an answer.
    timeval timeout{2, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    char buffer[8192];
    while (data.size() < kMaxRequestBytes && !stopping_.load()) {
        // The 4 is the blank line's "\r\n\r\n". With headerEnd at 40 and a length of 5, the
        // request is complete at 49 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) {
            break;
        }
        const ssize_t n = ::recv(socket, buffer, sizeof(buffer), 0);
        if (n <= 0) {
            return;
        }
        data.append(buffer, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos) {
            // Searches all the data so far, because the end marker may be split between two reads.
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                std::string lower = data.substr(0, headerEnd);
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                if (const auto at = lower.find("content-length:"); at != std::string::npos) {
                    // 15 is the length of "content-length:". stoul skips the spaces and stops at
                    // the line end. Without this header the length stays 0 and the body is empty.
                    contentLength = std::stoul(lower.substr(at + 15));
                }
            }
        }
    }
    if (headerEnd == std::string::npos) {
        return;
    }

    Request request;
    const std::string head = data.substr(0, headerEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const std::size_t space1 = first.find(' ');
    const std::size_t space2 = first.find(' ', space1 + 1);
    request.method = first.substr(0, space1);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters from
    // 4.
    request.path = first.substr(space1 + 1, space2 - space1 - 1);
    while (lineEnd != std::string::npos && lineEnd < head.size()) {
        const std::size_t next = head.find("\r\n", lineEnd + 2);
        // On the last header next is npos, and the huge count makes substr take the rest of the
        // text. The loop then ends.
        const std::string line = head.substr(lineEnd + 2, next - lineEnd - 2);
        if (const std::size_t colon = line.find(':'); colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            std::string value = line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            // A repeated header keeps its last value.
            request.headers[name] = value;
        }
        lineEnd = next;
    }
    request.body = data.substr(headerEnd + 4, contentLength);

    const Response response = handler_(request);
    {
        std::lock_guard lock(mutex_);
        // Recorded before anything is sent, so a client that has its answer finds its request
        // counted.
        requests_.push_back(request);
    }
    SleepUnlessStopping(response.delay, stopping_);
    std::string headers = "HTTP/1.1 " + std::to_string(response.status) + " " +
                          Reason(response.status) + "\r\nContent-Type: " + response.contentType +
                          "\r\nConnection: close\r\n";
    // When left out, the client can tell the end of the body only by the closed connection.
    if (response.sendContentLength) {
        headers += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    }
    if (!response.location.empty()) {
        headers += "Location: " + response.location + "\r\n";
    }
    headers += "\r\n";
    if (!SendAll(socket, headers, stopping_)) {
        return;
    }
    if (response.trickleBytes == 0) {
        SendAll(socket, response.body, stopping_);
        return;
    }
    // A body of 10 with pieces of 4 goes out as 4, 4 and 2. The pause also follows the last piece.
    for (std::size_t at = 0; at < response.body.size() && !stopping_.load();
         at += response.trickleBytes) {
        if (!SendAll(socket, response.body.substr(at, response.trickleBytes), stopping_)) {
            return;
        }
        SleepUnlessStopping(response.trickleDelay, stopping_);
    }
}

}  // namespace Engine::Testing
