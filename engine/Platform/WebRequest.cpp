/*
 * Fetches a body from an http(s) address or a local file, blocking the calling thread, and
 * describes failures in the error text of the WebResponse. Get and Post sort the address with
 * Classify; network addresses go to Perform, which sets up one curl handle and drives it with
 * PerformStoppable, and Get hands files to ReadFile. During a transfer curl calls WriteBody and
 * Progress, which share a Transfer on Perform's stack that carries the size limit and the stop
 * flag. On failure the body is left empty, so no partial data reaches the caller.
 */
#include "engine/Platform/WebRequest.h"

#include <cctype>
#include <fstream>
#include <mutex>

#include <curl/curl.h>
#include <fmt/core.h>

#include "engine/Platform/Application.h"
#include "engine/Platform/Reachability.h"

namespace Engine {
namespace {

// curl's global setup must be done before a handle is made; call_once makes threads that arrive
// together wait until it has finished.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The scheme of "scheme:rest", lower case; empty when the text has none.
std::string SchemeOf(std::string_view address) {
    const std::size_t colon = address.find(':');
    // A colon alone does not make a scheme: "/a:b" fails here and "dir/a:b" on the slash below, so
    // both count as plain paths.
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(address[0]))) {
        return {};
    }
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') {
            return {};
        }
        scheme.push_back(static_cast<char>(std::tolower(u)));
    }
    return scheme;
}

// -1 marks a character that is no hex digit; FilePath relies on it to leave a malformed escape as
// it is.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// What the curl callbacks share with Perform. The pointers are borrowed and must outlive the
// transfer; tooLarge tells a stop at the size limit from other write errors, which curl reports
// with the same code.
struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* stop;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never grows past the limit: with maxBytes 100 and 90
    // held, a piece of 10 fits and one of 11 ends the transfer.
    if (transfer->body->size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    transfer->body->append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(user);
    // A non-zero result makes curl give up with CURLE_ABORTED_BY_CALLBACK, the same code
    // PerformStoppable uses for its own stop.
    return transfer->stop && transfer->stop->load(std::memory_order_acquire) ? 1 : 0;
}

// Runs the transfer to its end, looking at `stop` every kStopPollMs or sooner: the progress
// callback alone may wait a second or more while a server sends nothing.
CURLcode PerformStoppable(CURL* curl, const std::atomic<bool>* stop) {
    constexpr int kStopPollMs = 20;
    CURLM* multi = curl_multi_init();
    if (!multi) {
        return CURLE_OUT_OF_MEMORY;
    }
    curl_multi_add_handle(multi, curl);
    CURLcode result = CURLE_OK;
    for (;;) {
        if (stop && stop->load(std::memory_order_acquire)) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        // The transfer's own result comes from this message; the return value of
        // curl_multi_perform only tells whether the multi handle itself works.
        if (CURLMsg* message = curl_multi_info_read(multi, &queued);
            message && message->msg == CURLMSG_DONE) {
            result = message->data.result;
            break;
        }
        if (running == 0) {
            result = CURLE_GOT_NOTHING;  // not expected: a finished transfer reports itself
            break;
        }
        // Sleeps until a socket is ready or 20 ms have passed, so a set stop flag is soon seen
        // even when the server is silent.
        if (curl_multi_poll(multi, nullptr, 0, kStopPollMs, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    // The easy handle is detached before the multi handle goes; Perform still reads the status
    // from it and frees it.
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return result;
}

WebResponse ReadFile(std::string_view address, const WebLimits& limits) {
    WebResponse response;
    const std::filesystem::path path = WebRequest::FilePath(address);
    std::error_code error;
    // The size is taken first, so a missing file ends here and an oversized one is refused before
    // memory is set aside for it.
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        response.error = fmt::format("cannot read {}: {}", path.string(), error.message());
        return response;
    }
    if (size > limits.maxBytes) {
        response.error = fmt::format("{} is larger than {} bytes ({} bytes)", path.string(),
                                     limits.maxBytes, size);
        return response;
    }
    std::ifstream in(path, std::ios::binary);
    response.body.resize(static_cast<std::size_t>(size));
    // Asks for exactly the measured size, so a file that shrank in between counts as failed; an
    // empty file succeeds with an empty body.
    if (!in.read(response.body.data(), static_cast<std::streamsize>(size))) {
        response.body.clear();
        response.error = fmt::format("cannot read {}", path.string());
        return response;
    }
    response.ok = true;
    return response;
}

// A null `postBody` means GET; a pointer to an empty string still makes a POST.
WebResponse Perform(std::string_view address, const std::string* postBody,
                    std::string_view contentType, const WebLimits& limits,
                    const std::atomic<bool>* stop) {
    WebResponse response;
    if (Reachability::offline()) {
        response.error = "offline";
        return response;
    }
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a transfer";
        return response;
    }
    const std::string url(address);
    const std::string agent = "Shinebox/" + Application::version();
    Transfer transfer{&response.body, limits.maxBytes, false, stop};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
    // Keeps curl from using signals for its timeouts, which would disturb a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    // Refuses early when the server announces the size; WriteBody catches bodies whose length is
    // not known beforehand.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_slist* headers = nullptr;
    if (postBody) {
        const std::string type = fmt::format("Content-Type: {}", contentType);
        headers = curl_slist_append(headers, type.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        // curl does not copy the body, so it must live until the transfer ends; the explicit size
        // lets it contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(postBody->size()));
    }

    const CURLcode code = PerformStoppable(curl, stop);
    // Read before the handle is freed; stays 0 when no HTTP response came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (code == CURLE_OK) {
        if (response.status >= 200 && response.status < 300) {
            response.ok = true;
        } else {
            response.error = fmt::format("HTTP status {}", response.status);
            response.body.clear();
        }
        return response;
    }
    response.body.clear();
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            response.timedOut = true;
            response.error = fmt::format("timed out after {} ms", limits.timeout.count());
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            response.cancelled = true;
            response.error = "cancelled";
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            response.error = fmt::format("more than {} redirects", limits.maxRedirects);
            break;
        case CURLE_FILESIZE_EXCEEDED:
            response.error = fmt::format("larger than {} bytes", limits.maxBytes);
            break;
        case CURLE_WRITE_ERROR:
            if (transfer.tooLarge) {
                response.error = fmt::format("larger than {} bytes", limits.maxBytes);
                break;
            }
            [[fallthrough]];
        default:
            // curl fills errorText with details when it has them; otherwise the general text of
            // the code serves.
            response.error = errorText[0] ? std::string(errorText) : curl_easy_strerror(code);
            break;
    }
    return response;
}

}  // namespace

WebRequest::Kind WebRequest::Classify(std::string_view address) {
    // Without this check the missing scheme would make an empty address a file path.
    if (address.empty()) {
        return Kind::Unsupported;
    }
    const std::string scheme = SchemeOf(address);
    if (scheme == "http" || scheme == "https") {
        return Kind::Http;
    }
    if (scheme == "file" || scheme.empty()) {
        return Kind::File;
    }
    return Kind::Unsupported;
}

std::filesystem::path WebRequest::FilePath(std::string_view address) {
    if (!StartsWithNoCase(address, "file:")) {
        return std::filesystem::path(std::string(address));
    }
    std::string_view rest = address.substr(5);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        // file://host/path: only the local host is ours.
        const std::size_t slash = rest.find('/');
        // Drops everything before the path: "localhost/a" leaves "/a", and an address with no
        // slash after the host gives an empty path.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Needs two hex digits after the percent sign: "%20" becomes 2 * 16 + 0 = 32, a space,
        // while "%2" at the end or "%zz" is kept literally.
        if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
            HexValue(rest[i + 2]) >= 0) {
            path.push_back(static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2])));
            i += 2;
        } else {
            path.push_back(rest[i]);
        }
    }
    return std::filesystem::path(path);
}

WebResponse WebRequest::Get(std::string_view address, const WebLimits& limits,
                            const std::atomic<bool>* stop) {
    switch (Classify(address)) {
        case Kind::Http:
            return Perform(address, nullptr, {}, limits, stop);
        case Kind::File:
            if (limits.allowFiles) {
                return ReadFile(address, limits);
            }
            break;
        case Kind::Unsupported:
            break;
    }
    WebResponse response;
    response.error = fmt::format("unsupported address '{}'", address);
    return response;
}

WebResponse WebRequest::Post(std::string_view address, std::string_view body,
                             std::string_view contentType, const WebLimits& limits,
                             const std::atomic<bool>* stop) {
    if (Classify(address) != Kind::Http) {
        WebResponse response;
        response.error = fmt::format("can only post to http(s), not '{}'", address);
        return response;
    }
    const std::string copy(body);
    return Perform(address, &copy, contentType, limits, stop);
}

}  // namespace Engine
