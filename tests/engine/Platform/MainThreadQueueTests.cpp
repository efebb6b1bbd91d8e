#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Platform/MainThreadQueue.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// Several threads enqueue at once: every action runs exactly once, on the main thread, in the
// frame after it was queued, and each thread's actions keep their order.
TEST(MainThreadQueue, ActionsFromManyThreadsRunInOrderOnTheMainThreadNextFrame) {
    Testing::TestWorld test;
    MainThreadQueue::Bind();
    constexpr int kThreads = 6;
    constexpr int kPerThread = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);  // touched on the main thread only
    int offMain = 0;
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < kThreads) {
            }
            for (int i = 0; i < kPerThread; ++i) {
                EXPECT_TRUE(MainThreadQueue::Enqueue([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) {
                        ++offMain;
                    }
                    seen[t].push_back(i);
                }));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& list : seen) {
        EXPECT_TRUE(list.empty()) << "ran before the next frame";
    }
    test.Step();
    EXPECT_EQ(offMain, 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) {
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
        }
    }
}

TEST(MainThreadQueue, ActionQueuedByAnActionRunsInTheFollowingFrame) {
    Testing::TestWorld test;
    MainThreadQueue::Poster poster = MainThreadQueue::Current();
    std::vector<std::uint64_t> frames;
    poster.Post([&] {
        frames.push_back(test.world().time().frameCount);
        poster.Post([&] { frames.push_back(test.world().time().frameCount); });
    });
    test.Step(3);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
}

// A handle kept by a thread outlives its world: posting then is refused, not a crash.
TEST(MainThreadQueue, PostingAfterTheWorldIsGoneIsRefused) {
    MainThreadQueue::Poster poster;
    {
        Testing::TestWorld test;
        poster = MainThreadQueue::Current();
        EXPECT_TRUE(poster.alive());
    }
    EXPECT_FALSE(poster.alive());
    EXPECT_FALSE(poster.Post([] { FAIL() << "must not run"; }));
    LogCapture log;
    EXPECT_FALSE(MainThreadQueue::Enqueue([] {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no live world"));
}

}  // namespace
