/*
 * Runs picture downloads on worker threads and hands web or store addresses to an external opener.
 * A download goes from the main thread to one of the current world's workers, which fetches and
 * decodes it, and the result comes back through the main thread's queue. Opening an address checks
 * it first, then records it, and starts a program only if a launcher is set. The launcher and the
 * record are process-wide and share one mutex, while the workers belong to the world.
 */
#include "engine/Platform/Web.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/Core/Log.h"
#include "engine/Core/World.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/MainThreadQueue.h"
#include "engine/Platform/WebRequest.h"
#include "engine/Platform/WebWorker.h"
#include "engine/Render/Texture.h"

// POSIX leaves this declaration to the program. It is passed on so that the opener inherits our
// environment.
extern char** environ;

namespace Engine {
namespace {

// The current world's download threads: a few, so one slow server does not hold up the rest.
class PictureDownloads final : public WorldSystem {
public:
    // The poster is taken on the constructing thread, which Get makes the main thread; the workers
    // later post through it.
    PictureDownloads() : poster_(MainThreadQueue::Current()) {
        for (std::size_t i = 0; i < workers_.size(); ++i) {
            workers_[i] = std::make_unique<WebWorker>("Web download " + std::to_string(i + 1));
        }
    }

    // The threads are created at the first download in a world, so a world that downloads nothing
    // starts none. The world owns the system.
    static PictureDownloads& Get() {
        World& world = World::Current();
        if (auto* downloads = world.GetSystem<PictureDownloads>()) {
            return *downloads;
        }
        return *world.AddSystem(std::make_unique<PictureDownloads>());
    }

    void Start(std::string address, std::function<void(PictureResult)> done,
               const PictureLimits& limits) {
        // Workers take turns: with three of them, downloads 0, 1, 2 and 3 go to workers 0, 1, 2
        // and 0. `next_` has no lock because only the main thread starts downloads.
        WebWorker& worker = *workers_[next_++ % workers_.size()];
        worker.Post([&worker, poster = poster_, address = std::move(address),
                     done = std::move(done), limits]() mutable {
            PictureResult result = Fetch(address, limits, worker);
            if (worker.stopping()) {
                return;  // the world is going: nobody is left to tell
            }
            // `mutable` on both lambdas lets the result and the callback be moved along instead of
            // copied.
            poster.Post([result = std::move(result), done = std::move(done)]() mutable {
                if (done) {
                    done(std::move(result));
                }
            });
        });
    }

private:
    // Runs on the worker's thread, so it is static and works only from its arguments.
    static PictureResult Fetch(const std::string& address, const PictureLimits& limits,
                               WebWorker& worker) {
        PictureResult result;
        if (WebRequest::Classify(address) == WebRequest::Kind::Unsupported) {
            result.error = "only http, https and file addresses can be downloaded";
        } else {
            WebLimits web;
            web.timeout = limits.timeout;
            // Connecting may not take longer than the whole download: a total of 500 ms also caps
            // the connect timeout at 500 ms.
            web.connectTimeout = std::min(limits.timeout, web.connectTimeout);
            web.maxBytes = limits.maxBytes;
            web.maxRedirects = limits.maxRedirects;
            // The stop flag lets a transfer that is under way end early when the worker is told to
            // stop.
            WebResponse response = WebRequest::Get(address, web, &worker.stopFlag());
            if (!response.ok) {
                result.error = response.error;
            } else {
                result = Web::DecodePicture(response.body, limits);
            }
        }
        // Set after the branches because DecodePicture's result replaces the whole object and
        // carries no address.
        result.address = address;
        if (!result.ok() && !worker.stopping()) {
            Log::Warning("Picture download of {} failed: {}", address, result.error);
        }
        return result;
    }

    MainThreadQueue::Poster poster_;
    std::array<std::unique_ptr<WebWorker>, 3> workers_;
    std::size_t next_ = 0;
};

// `mutex` guards both the launcher and the record, so OpenURL can be called while another thread
// changes or reads them.
struct OpenerState {
    std::mutex mutex;
    std::string launcher;
    std::vector<std::string> opened;
};

OpenerState& Opener() {
    static OpenerState state;
    return state;
}

std::string LowerScheme(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        return {};
    }
    std::string scheme;
    for (char c : address.substr(0, colon)) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char can hold.
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return scheme;
}

}  // namespace

void Web::DownloadPicture(std::string address, std::function<void(PictureResult)> done,
                          PictureLimits limits) {
    PictureDownloads::Get().Start(std::move(address), std::move(done), limits);
}

bool Web::IsOpenableAddress(std::string_view address) {
    const std::string scheme = LowerScheme(address);
    // An address without a colon gives an empty scheme and is refused here too, so the code below
    // can rely on a colon being present.
    if (scheme != "http" && scheme != "https" && scheme != "market" && scheme != "itms-apps") {
        return false;
    }
    const std::string_view rest = address.substr(scheme.size() + 1);
    if (rest.empty() || ((scheme == "http" || scheme == "https") && !rest.starts_with("//"))) {
        return false;
    }
    // Control characters and blanks never belong in an address handed to another program.
    for (char c : address) {
        const auto u = static_cast<unsigned char>(c);
        // This rejects 0x00 to 0x20 and 0x7f. Bytes from 0x80 up, such as those of UTF-8 text,
        // pass.
        if (u < 0x21 || u == 0x7f) {
            return false;
        }
    }
    return true;
}

bool Web::OpenURL(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        Log::Error("OpenURL refused '{}': only http, https and store links are opened", address);
        return false;
    }
    std::string launcher;
    {
        OpenerState& state = Opener();
        std::lock_guard lock(state.mutex);
        // Recorded before the launch, so the address is listed even if the program cannot be
        // started. The launcher is copied so that the lock is released before a process is
        // spawned.
        state.opened.emplace_back(address);
        launcher = state.launcher;
    }
    if (launcher.empty()) {
        Log::Info("OpenURL {} (not launched: no opener on this run)", address);
        return true;
    }
    Log::Info("OpenURL {} with {}", address, launcher);
    std::string argument(address);
    // The argument vector needs writable, null-terminated strings and a null at its end, hence the
    // local copy of the address.
    char* argv[] = {launcher.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns its error number instead of setting errno, and looks for the program in
    // PATH.
    if (const int error = posix_spawnp(&pid, launcher.c_str(), nullptr, nullptr, argv, environ);
        error != 0) {
        Log::Error("OpenURL could not start {}: {}", launcher, std::strerror(error));
        // Still true: the result says that the address was accepted, not that a program opened it.
        return true;
    }
    // The opener hands the address on and exits; reap it so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // This blocks until the opener exits, so it has a thread of its own and OpenURL returns at
        // once.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void Web::SetUrlLauncher(std::string program) {
    OpenerState& state = Opener();
    std::lock_guard lock(state.mutex);
    state.launcher = std::move(program);
}

std::vector<std::string> Web::openedUrls() {
    OpenerState& state = Opener();
    std::lock_guard lock(state.mutex);
    return state.opened;
}

void Web::ClearOpenedUrls() {
    OpenerState& state = Opener();
    std::lock_guard lock(state.mutex);
    state.opened.clear();
}

}  // namespace Engine

namespace Engine {
bool Application::OpenURL(std::string_view address) {
    return Web::OpenURL(address);
}
}  // namespace Engine
