#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Engine {

// One background thread that runs queued jobs in order: the network and file work of the web and
// cloud services. Jobs that can take long (transfers) poll stopping() and end early once it is
// set. Post, WaitIdle and stopping are safe from any thread; Stop and the destructor are called
// by the owner, never from a job.
class WebWorker {
public:
    // `name` labels the thread in log lines.
    explicit WebWorker(std::string name);
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    // Queues `job`; false (the job is dropped) once Stop has begun.
    bool Post(std::function<void()> job);
    // Sets stopping(), drops the jobs not yet started, waits for the running one and joins.
    void Stop();
    bool stopping() const { return stopping_.load(std::memory_order_acquire); }
    // The flag itself, for transfer callbacks that poll it.
    const std::atomic<bool>& stopFlag() const { return stopping_; }
    // Blocks until no job is queued or running (true) or `timeout` passed (false).
    bool WaitIdle(std::chrono::milliseconds timeout);
    // True on the worker's own thread.
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }
    const std::string& name() const { return name_; }

private:
    void Run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace Engine
