/*
 * Counts and logs each step of a review, then hands it to the current service, which is the
 * desktop one unless SetService replaced it. The service's completion does not call the caller
 * directly: it posts to the main thread's queue, so even a service that answers at once is heard
 * later.
 */
#include "engine/Platform/StoreReview.h"

#include "engine/Core/Log.h"
#include "engine/Platform/MainThreadQueue.h"

namespace Engine {
namespace {

// The desktop: no store, so every step succeeds at once.
class DesktopStoreReview final : public StoreReviewService {
public:
    void RequestFlow(std::function<void(ReviewFlow, std::string)> done) override {
        // Counting up first makes the first id 1, distinct from the 0 of a default ReviewFlow.
        done(ReviewFlow{++nextId_}, {});
    }
    void LaunchFlow(const ReviewFlow&, std::function<void(std::string)> done) override { done({}); }

private:
    int nextId_ = 0;
};

struct ReviewState {
    std::unique_ptr<StoreReviewService> service = std::make_unique<DesktopStoreReview>();
    int requests = 0;
    int launches = 0;
};

ReviewState& State() {
    static ReviewState state;
    return state;
}

}  // namespace

void StoreReview::RequestReviewFlow(std::function<void(ReviewFlow, std::string)> done) {
    ++State().requests;
    Log::Info("StoreReview: review flow requested");
    // The queue is taken here, during the call, because the service may complete on another
    // thread.
    MainThreadQueue::Poster poster = MainThreadQueue::Current();
    State().service->RequestFlow(
        [poster, done = std::move(done)](ReviewFlow flow, std::string error) {
            // The posted task owns copies, since it runs after this completion has returned. An
            // empty `done` is accepted and simply not called.
            poster.Post([done, flow, error] {
                if (done) {
                    done(flow, error);
                }
            });
        });
}

void StoreReview::LaunchReviewFlow(const ReviewFlow& flow, std::function<void(std::string)> done) {
    ++State().launches;
    Log::Info("StoreReview: review flow {} launched", flow.id);
    MainThreadQueue::Poster poster = MainThreadQueue::Current();
    State().service->LaunchFlow(flow, [poster, done = std::move(done)](std::string error) {
        poster.Post([done, error] {
            if (done) {
                done(error);
            }
        });
    });
}

int StoreReview::requestCount() {
    return State().requests;
}
int StoreReview::launchCount() {
    return State().launches;
}
void StoreReview::ResetCounts() {
    State().requests = 0;
    State().launches = 0;
}

void StoreReview::SetService(std::unique_ptr<StoreReviewService> service) {
    // A service is thus present at every request, and the steps above use it without a null check.
    State().service = service ? std::move(service) : std::make_unique<DesktopStoreReview>();
}

}  // namespace Engine
