// WebPicture: downloaded pictures are untrusted input. The bytes are checked first (the
// format's signature and structure, the picture's size), and only then decoded by SDL2_image
// through TextureFile.
#include "engine/Render/WebPicture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

#include <SDL_image.h>
#include <fmt/core.h>

#include "engine/Core/Log.h"
#include "engine/Core/World.h"
#include "engine/Platform/MainThreadQueue.h"
#include "engine/Platform/WebRequest.h"
#include "engine/Platform/WebWorker.h"
#include "engine/Render/PictureCheck.h"
#include "engine/Render/Texture.h"
#include "engine/Render/TextureFile.h"

namespace Engine {
namespace {

// Decode can run on several download threads at once; call_once lets one of them initialise
// SDL_image while the others wait for it to finish.
void InitImageOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// The current world's download threads: a few, so one slow server does not hold up the rest.
class PictureDownloads final : public WorldSystem {
public:
    // The poster is taken once here and copied into each job, so a worker can reach this queue
    // without looking up the current one from its own thread.
    PictureDownloads() : poster_(MainThreadQueue::Current()) {
        for (std::size_t i = 0; i < workers_.size(); ++i) {
            workers_[i] = std::make_unique<WebWorker>("Web download " + std::to_string(i + 1));
        }
    }

    // Created by the first download in a world and owned by that world from then on, so later
    // calls find the same workers.
    static PictureDownloads& Get() {
        World& world = World::Current();
        if (auto* downloads = world.GetSystem<PictureDownloads>()) {
            return *downloads;
        }
        return *world.AddSystem(std::make_unique<PictureDownloads>());
    }

    void Start(std::string address, std::function<void(PictureResult)> done,
               const PictureLimits& limits) {
        // Workers take turns whatever their load: with three of them, downloads 1 and 4 share a
        // worker, and 4 waits behind 1. The counter has no lock, so calls must not overlap.
        WebWorker& worker = *workers_[next_++ % workers_.size()];
        // The job is mutable so that `done` can be moved on into the posted callback. `worker` is
        // held by reference and belongs to this system.
        worker.Post([&worker, poster = poster_, address = std::move(address),
                     done = std::move(done), limits]() mutable {
            PictureResult result = Fetch(address, limits, worker);
            if (worker.stopping()) {
                return;  // the world is going: nobody is left to tell
            }
            poster.Post([result = std::move(result), done = std::move(done)]() mutable {
                if (done) {
                    done(std::move(result));
                }
            });
        });
    }

private:
    // Runs on the worker's thread, decoding included, so the main thread receives a finished
    // result. Being static, it cannot touch the system's unsynchronised members.
    static PictureResult Fetch(const std::string& address, const PictureLimits& limits,
                               WebWorker& worker) {
        PictureResult result;
        if (WebRequest::Classify(address) == WebRequest::Kind::Unsupported) {
            result.error = "only http, https and file addresses can be downloaded";
        } else {
            WebLimits web;
            web.timeout = limits.timeout;
            // Connecting may not take longer than the whole request: a total of 3 against a
            // connect limit of 10 gives 3.
            web.connectTimeout = std::min(limits.timeout, web.connectTimeout);
            web.maxBytes = limits.maxBytes;
            web.maxRedirects = limits.maxRedirects;
            // The stop flag is passed along so that the request can see that the worker is
            // stopping.
            WebResponse response = WebRequest::Get(address, web, &worker.stopFlag());
            if (!response.ok) {
                result.error = response.error;
            } else {
                result = WebPicture::Decode(response.body, limits);
            }
        }
        // Set after the branches because the result of Decode replaces the whole object, and so
        // that failures carry their address too.
        result.address = address;
        // A download that fails while its worker is stopping is not logged, as its result is
        // dropped anyway.
        if (!result.ok() && !worker.stopping()) {
            Log::Warning("Picture download of {} failed: {}", address, result.error);
        }
        return result;
    }

    MainThreadQueue::Poster poster_;
    std::array<std::unique_ptr<WebWorker>, 3> workers_;
    std::size_t next_ = 0;
};

}  // namespace

PictureResult WebPicture::Decode(std::string_view bytes, const PictureLimits& limits) {
    PictureResult result;
    PictureFacts facts;
    // An empty string means that the check passed. It comes before SDL_image sees the bytes and
    // applies the caller's maxSide; TextureFile applies its own kMaxSide afterwards, so the
    // smaller of the two decides.
    if (std::string problem = CheckPicture(bytes, limits.maxSide, facts); !problem.empty()) {
        result.error = std::move(problem);
        return result;
    }

    InitImageOnce();
    std::string error;
    result.picture = TextureFile::Decode(bytes.data(), bytes.size(), error);
    if (!result.picture) {
        // The checked type is added to the decoder's reason, since TextureFile's message does not
        // name the format.
        result.error = fmt::format("the {} picture: {}", facts.type, error);
    }
    return result;
}

// Queues the work and returns without waiting. `done` is called later through the main thread's
// queue, and may be empty if nobody needs the result.
void WebPicture::Download(std::string address, std::function<void(PictureResult)> done,
                          PictureLimits limits) {
    PictureDownloads::Get().Start(std::move(address), std::move(done), limits);
}

}  // namespace Engine
