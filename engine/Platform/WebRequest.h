#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Bounds of one transfer; the defaults suit small documents and pictures.
struct WebLimits {
    std::chrono::milliseconds connectTimeout{2000};
    std::chrono::milliseconds timeout{10000};  // the whole transfer, redirects included
    std::size_t maxBytes = 8 * 1024 * 1024;    // of the body as received (decoded)
    int maxRedirects = 3;
    bool allowFiles = true;  // file:// addresses and plain paths
};

// What a transfer gave.
struct WebResponse {
    bool ok = false;  // the whole body arrived (HTTP status 2xx, or the file was read)
    long status = 0;  // HTTP status; 0 for files and transfers that never got one
    bool timedOut = false;
    bool cancelled = false;
    std::string body;
    std::string error;  // why it is not ok, for the log
};

// Blocking HTTP(S) and file transfers with timeouts, size limits and a bounded number of
// redirects, for worker threads (WebWorker). Redirects only go to http(s), never to a file.
// Addresses of the network fail at once while Reachability says offline. Safe from any thread.
class WebRequest {
public:
    enum class Kind { Http, File, Unsupported };
    // http:// and https:// are Http; file:// and addresses without a scheme (paths) are File.
    static Kind Classify(std::string_view address);
    // The path a File address names: file:///a%20b → "/a b"; a plain path as it is.
    static std::filesystem::path FilePath(std::string_view address);

    // `stop`, when given, is polled during the transfer; setting it ends the transfer as
    // cancelled (WebWorker::stopFlag()).
    static WebResponse Get(std::string_view address, const WebLimits& limits = {},
                           const std::atomic<bool>* stop = nullptr);
    // POSTs `body` to an http(s) address.
    static WebResponse Post(std::string_view address, std::string_view body,
                            std::string_view contentType, const WebLimits& limits = {},
                            const std::atomic<bool>* stop = nullptr);
};

}  // namespace Engine
