/*
 * Post appends jobs to a deque and Run, on the worker thread, takes them from the front one at a
 * time. The deque and the busy flag change only under the mutex, while jobs run with it released
 * and so may post more. Stop discards the backlog and joins the thread.
 */
#include "engine/Platform/WebWorker.h"

#include <exception>

#include "engine/Core/Log.h"

namespace Engine {

WebWorker::WebWorker(std::string name) : name_(std::move(name)) {
    thread_ = std::thread([this] { Run(); });
}

WebWorker::~WebWorker() {
    Stop();
}

bool WebWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // Tested under the lock that Stop holds while emptying the queue, so no job can slip in
        // after the swap and stay there unrun.
        if (stopping()) {
            return false;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WebWorker::Stop() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_.store(true, std::memory_order_release);
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    idle_.notify_all();
    // `dropped` is destroyed here, outside the lock: jobs may own state whose destructors post.
}

bool WebWorker::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !busy_; });
}

void WebWorker::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping() || !jobs_.empty(); });
            if (stopping()) {
                busy_ = false;
                break;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error("{}: a background job failed: {}", name_, e.what());
        }
        // Destroys the job's captures while busy_ is still set, so they are gone by the time
        // WaitIdle reports idle.
        job = nullptr;
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

}  // namespace Engine
