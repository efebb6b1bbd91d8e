#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {

// A review flow handed out by the store, to be launched once.
struct ReviewFlow {
    int id = 0;
};

// The store's side of the in-app review: a phone's store library would sit behind this.
class StoreReviewService {
public:
    virtual ~StoreReviewService() = default;
    // Calls `done(flow, error)` once; an empty error means success.
    virtual void RequestFlow(std::function<void(ReviewFlow, std::string error)> done) = 0;
    virtual void LaunchFlow(const ReviewFlow& flow,
                            std::function<void(std::string error)> done) = 0;
};

// The store's in-app review flow: request a flow, then launch it. Completions always run on the
// main thread in a later frame. The desktop has no store: both steps are logged and complete
// without error. Main thread only.
class StoreReview {
public:
    static void RequestReviewFlow(std::function<void(ReviewFlow flow, std::string error)> done);
    static void LaunchReviewFlow(const ReviewFlow& flow,
                                 std::function<void(std::string error)> done);

    // How often each step was asked for since start or ResetCounts (tests).
    static int requestCount();
    static int launchCount();
    static void ResetCounts();
    // Replaces the desktop service (nullptr restores it).
    static void SetService(std::unique_ptr<StoreReviewService> service);
};

}  // namespace Engine
