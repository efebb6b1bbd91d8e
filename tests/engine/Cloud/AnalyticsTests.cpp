/*
 * Checks the analytics service from logging to delivery, by reading back the JSON-lines files it
 * leaves on disk and the request bodies a loopback HTTP server received. Each test adjusts the
 * shared settings first and then calls Make, which hands them to a new service writing under the
 * test's data folder. The event clock is fixed, so whole lines can be compared as text. Uploads
 * happen in the background, so tests poll with a bound, flush, or step a clock of their own before
 * they look at the server or the queue. Building a second service in the same test stands for a
 * restart, because it finds the files the first one left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Cloud/Analytics.h"
#include "engine/Platform/LoopbackHttpServer.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace Engine::Cloud;
using namespace std::chrono_literals;
using Server = Testing::LoopbackHttpServer;

namespace {

// A file that cannot be opened gives an empty vector, as the first getline fails at once. A check
// that the queue file has no lines therefore holds both when it is empty and when it is absent. A
// last line without a newline is still returned.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    // The endpoint is set anew on each call, so one test can go from a dead address to a live one
    // over the same folder. The fixed clock is 1,700,000,000,250 ms after the epoch, which is the
    // 2023-11-14T22:13:20.250Z in the expected lines of the first test.
    std::unique_ptr<Analytics> Make(std::string endpoint = "") {
        settings.folder = test.dataFolder() / "analytics";
        settings.endpoint = std::move(endpoint);
        settings.clock = [] { return SystemTime(std::chrono::milliseconds(1'700'000'000'250)); };
        return std::make_unique<Analytics>(settings);
    }

    // The names of the events the server was sent, in order.
    std::vector<std::string> Received() {
        // Parses the requests afresh on each call and reads the fixture's own server, not the
        // servers some tests create locally. A body that is not JSON, or has no "events", throws
        // and so fails the test.
        std::vector<std::string> names;
        for (const auto& request : server.requests()) {
            const nlohmann::json body = nlohmann::json::parse(request.body);
            for (const auto& event : body.at("events")) {
                names.push_back(event.at("name").get<std::string>());
            }
        }
        return names;
    }

    // Uploads are real I/O: poll, with a bound.
    template <class Predicate>
    static bool WaitFor(Predicate done) {
        // The predicate is asked once more after the loop, so a condition that comes true during
        // the last sleep still counts.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(2ms);
        }
        return done();
    }
    // Waits for at least this many, so a surplus event does not end in a timeout; the caller's
    // comparison with the exact list shows it instead.
    bool WaitForReceived(std::size_t count) {
        return WaitFor([&] { return Received().size() >= count; });
    }

    Testing::TestWorld test;
    AnalyticsSettings settings;
    // Answers 204 to every request, which the uploader takes as delivered. Declared last, the
    // server is destroyed before the settings and the test world.
    Server server{[](const Server::Request&) {
        Server::Response response;
        response.status = 204;
        return response;
    }};
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithTimeNameAndTypedParameters) {
    auto analytics = Make();
    // The four values cover text, an integer, a fraction and an integer beyond 32 bits: 1LL << 40
    // is 1099511627776 and must come out undamaged. The "5" was passed as text and has to stay
    // quoted.
    EXPECT_TRUE(analytics->LogEvent(
        Analytics::kEventLevelStart,
        {{Analytics::kParameterLevel, "5"}, {"count", 3}, {"ratio", 0.5}, {"big", 1LL << 40}}));
    EXPECT_TRUE(analytics->LogEvent("app_open"));
    // Compared as raw text, not as parsed JSON, so the order of the keys, the order of the
    // parameters and the missing spaces are part of what is checked.
    EXPECT_EQ(
        ReadLines(analytics->eventsFile()),
        (std::vector<std::string>{
            R"({"time":"2023-11-14T22:13:20.250Z","name":"level_start","params":{"level":"5","count":3,"ratio":0.5,"big":1099511627776}})",
            R"({"time":"2023-11-14T22:13:20.250Z","name":"app_open","params":{}})"}));
    EXPECT_EQ(analytics->eventsFile(), test.dataFolder() / "analytics" / "events.jsonl");
}

TEST_F(AnalyticsTest, EventsWithBadNamesAreDroppedAndReported) {
    auto analytics = Make();
    // One name for each rule: empty, a leading digit, a hyphen, a space, a letter outside ASCII,
    // and 41 characters. With the 40-character name accepted below, this pins the length limit
    // exactly.
    for (const std::string& name : std::vector<std::string>{
             "", "1st_event", "bad-name", "with space", "caf\xc3\xa9", std::string(41, 'a')}) {
        SCOPED_TRACE(name);
        // Cleared in each round, so that the warning found belongs to this name and not to an
        // earlier one.
        test.log().Clear();
        EXPECT_FALSE(analytics->LogEvent(name));
        EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "dropped"));
    }
    EXPECT_TRUE(analytics->LogEvent(std::string(40, 'a')));
    EXPECT_EQ(ReadLines(analytics->eventsFile()).size(), 1u);
}

// A bad parameter is dropped from its event; the event and the other parameters stay.
TEST_F(AnalyticsTest, ParametersOutsideTheLimitsAreDroppedFromTheirEvent) {
    auto analytics = Make();
    // These six come first, so with p0 to p24 there are 31 parameters, and the first 25 are these
    // six plus p0 to p18. Of those, long_text, _hidden, the second ok_number and not_finite fail,
    // which leaves 25 - 4 = 21.
    std::vector<Parameter> parameters = {
        {"ok_text", std::string(100, 'x')},
        {"long_text", std::string(101, 'x')},
        {"_hidden", 1},
        {"ok_number", 2},
        {"ok_number", 3},
        {"not_finite", std::nan("")},
    };
    for (int i = 0; i < 25; ++i) {
        parameters.emplace_back("p" + std::to_string(i), i);
    }
    EXPECT_TRUE(analytics->LogEvent("many", parameters));
    const auto event = nlohmann::json::parse(ReadLines(analytics->eventsFile()).at(0));
    const auto& params = event.at("params");
    // The first 25 are kept, then four of them fail their checks.
    EXPECT_EQ(params.size(), 21u);
    EXPECT_TRUE(params.contains("ok_text"));
    // Of two parameters with the same name the first wins: 2 stays and 3 is dropped.
    EXPECT_EQ(params.at("ok_number"), 2);
    // The first three break a rule of their own, while p19 and p20 are valid but stand at
    // positions 26 and 27. The last one inside the limit is p18, at position 25.
    for (const char* dropped : {"long_text", "_hidden", "not_finite", "p19", "p20"}) {
        EXPECT_FALSE(params.contains(dropped)) << dropped;
    }
    EXPECT_TRUE(params.contains("p18"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "31 parameters; the 6 after the first 25"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "'long_text' of event 'many' dropped"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "named twice"));
}

TEST_F(AnalyticsTest, NothingIsWrittenWhileCollectionIsOff) {
    auto analytics = Make();
    // An event logged while collection is off is refused for good: turning collection on again
    // does not bring it back, so only the later event is in the file.
    analytics->SetAnalyticsCollectionEnabled(false);
    EXPECT_FALSE(analytics->LogEvent("hidden"));
    analytics->SetAnalyticsCollectionEnabled(true);
    EXPECT_TRUE(analytics->LogEvent("seen"));
    const auto lines = ReadLines(analytics->eventsFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"seen\""), std::string::npos);
}

// The file is rotated before it would grow past its bound; the newest lines are in events.jsonl
// and only the kept number of files remain.
TEST_F(AnalyticsTest, TheEventsFileIsRotatedAtItsBound) {
    // A line here takes about 65 bytes with its newline, so at most six fit in 400 bytes. Three
    // files hold at most 18 of the 30 events, which forces enough rotations for the oldest file to
    // be discarded.
    settings.maxFileBytes = 400;
    settings.keptFiles = 3;
    auto analytics = Make();
    for (int i = 0; i < 30; ++i) {
        analytics->LogEvent("event_" + std::to_string(i));
    }
    const auto folder = test.dataFolder() / "analytics";
    int total = 0;
    for (const char* name : {"events.jsonl", "events.1.jsonl", "events.2.jsonl"}) {
        ASSERT_TRUE(std::filesystem::exists(folder / name)) << name;
        EXPECT_LE(std::filesystem::file_size(folder / name), 400u) << name;
        total += static_cast<int>(ReadLines(folder / name).size());
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "events.3.jsonl"));
    EXPECT_LT(total, 30);
    EXPECT_NE(ReadLines(analytics->eventsFile()).back().find("event_29"), std::string::npos);
    // Rotation must not lose a line between two files. If the current file has n lines they end
    // with event_29 and begin with event_(30 - n), so the file before it must end with event_(29 -
    // n): with six lines, event_23.
    EXPECT_NE(ReadLines(folder / "events.1.jsonl")
                  .back()
                  .find("event_" + std::to_string(29 - ReadLines(analytics->eventsFile()).size())),
              std::string::npos);
}

TEST_F(AnalyticsTest, EventsAreUploadedInBatchesInOrder) {
    // With a minute between timed uploads, only full batches leave by themselves during the test:
    // 12 events make two batches of 5 and leave 2 waiting.
    settings.batchSize = 5;
    settings.uploadInterval = 60s;
    auto analytics = Make(server.Url("/collect"));
    for (int i = 0; i < 12; ++i) {
        analytics->LogEvent("e" + std::to_string(i));
    }
    ASSERT_TRUE(WaitFor([&] { return analytics->queuedForUpload() == 2; }))
        << "two full batches go at once";
    // Gives a part batch sent too early time to show up; without the pause the next check could
    // pass merely because the uploader had not acted yet.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(analytics->queuedForUpload(), 2u) << "a part batch waits for the interval";
    EXPECT_EQ(Received().size(), 10u);
    // The flush sends the part batch without waiting for the interval, which makes the third
    // request: 5 + 5 + 2 events.
    ASSERT_TRUE(analytics->FlushUploads(5s));
    std::vector<std::string> expected;
    for (int i = 0; i < 12; ++i) {
        expected.push_back("e" + std::to_string(i));
    }
    EXPECT_EQ(Received(), expected);
    EXPECT_EQ(server.requestCount(), 3);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].headers.at("content-type"), "application/json");
    EXPECT_EQ(analytics->queuedForUpload(), 0u);
    EXPECT_TRUE(ReadLines(analytics->uploadQueueFile()).empty());
}

// Events that could not be uploaded stay queued on disk; the next start posts them.
TEST_F(AnalyticsTest, TheOfflineQueueSurvivesARestart) {
    {
        // Lives in its own block, so this service is gone before the next one opens the same queue
        // file.
        auto offline = Make(Server::DeadUrl("/collect"));
        for (const char* name : {"first", "second", "third"}) {
            offline->LogEvent(name);
        }
        // The flush returns true although nothing was delivered. Its result tells that the attempt
        // ended in time, so the queue count has to be read to learn whether events got through.
        ASSERT_TRUE(offline->FlushUploads(5s));
        EXPECT_EQ(offline->queuedForUpload(), 3u);
        EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "upload of 3 events"));
    }
    EXPECT_EQ(ReadLines(test.dataFolder() / "analytics" / "upload-queue.jsonl").size(), 3u);
    auto online = Make(server.Url("/collect"));
    ASSERT_TRUE(WaitForReceived(3));
    EXPECT_EQ(Received(), (std::vector<std::string>{"first", "second", "third"}));
    // The server can have recorded the request before the client has dealt with the answer, so the
    // queue file is read only after a flush.
    ASSERT_TRUE(online->FlushUploads(5s));
    EXPECT_TRUE(ReadLines(online->uploadQueueFile()).empty());
}

TEST_F(AnalyticsTest, TheUploadQueueKeepsOnlyTheNewestEvents) {
    settings.maxQueuedEvents = 5;
    // The test expects exactly one warning, the one about dropped events. A failed upload would
    // log another, so the long interval holds the part batch back.
    settings.uploadInterval = 60s;
    auto analytics = Make(Server::DeadUrl("/collect"));
    for (int i = 0; i < 8; ++i) {
        analytics->LogEvent("e" + std::to_string(i));
    }
    // Eight events against a bound of five push out e0, e1 and e2, so the queue runs from e3 to
    // e7.
    EXPECT_EQ(analytics->queuedForUpload(), 5u);
    const auto queued = ReadLines(analytics->uploadQueueFile());
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_NE(queued.front().find("\"e3\""), std::string::npos);
    EXPECT_NE(queued.back().find("\"e7\""), std::string::npos);
    EXPECT_EQ(test.log().Count(LogLevel::Warning), 1) << "reported once, not per event";
    EXPECT_EQ(ReadLines(analytics->eventsFile()).size(), 8u) << "the file keeps every event";
}

TEST_F(AnalyticsTest, EventsFromManyThreadsAreWrittenWhole) {
    auto analytics = Make();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index t is captured by value because the loop changes it while the threads run. The
        // 4 x 200 = 800 lines show that no event was lost, and parsing each one shows that no two
        // writes were mixed on a line.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                analytics->LogEvent("thread_" + std::to_string(t), {{"i", i}});
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto lines = ReadLines(analytics->eventsFile());
    ASSERT_EQ(lines.size(), 800u);
    for (const auto& line : lines) {
        EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
    }
}

// The uploader against an endpoint that answers 500, on a clock the test steps a second at a
// time: each failure doubles the wait (with jitter) up to its cap, one log line per step, so
// half an hour makes a bounded number of posts; once the endpoint answers again the queue drains,
// in order, and every body posted is valid JSON.
TEST_F(AnalyticsTest, AFailingEndpointIsRetriedWithBackOffAndTheQueueDrainsWhenItRecovers) {
    std::atomic<int> status{500};
    std::atomic<int> invalidBodies{0};
    std::mutex bodiesMutex;
    std::vector<std::string> delivered;
    // The variables the handler captures are declared before the server, so they outlive it. The
    // body is parsed before the status is looked at, so a malformed body is counted even while the
    // endpoint fails. Names are recorded only when the answer is 204, so retries of a refused
    // batch do not show up as duplicates.
    Server failing{[&](const Server::Request& request) {
        Server::Response response;
        try {
            const nlohmann::json body = nlohmann::json::parse(request.body);
            response.status = status.load();
            if (response.status == 204) {
                std::lock_guard lock(bodiesMutex);
                for (const auto& event : body.at("events")) {
                    delivered.push_back(event.at("name").get<std::string>());
                }
            }
        } catch (const nlohmann::json::exception&) {
            ++invalidBodies;
            response.status = 400;
        }
        return response;
    }};
    std::atomic<std::int64_t> nowMs{0};
    // Only the upload clock is simulated, and it moves only when step adds to nowMs. The value is
    // atomic because the service reads it from its own thread.
    settings.uploadClock = [&] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(nowMs.load()));
    };
    settings.jitterSeed = 7;
    settings.batchSize = 50;
    settings.uploadInterval = 10s;
    settings.maxRetryDelay = 300s;
    auto analytics = Make(failing.Url("/collect"));
    std::vector<std::string> logged;
    for (int i = 0; i < 120; ++i) {
        logged.push_back("e" + std::to_string(i));
        analytics->LogEvent(logged.back());
    }
    // The order matters: move the clock, wake the uploader so that it sees the new time, then wait
    // until it is idle. Without the wait, simulated seconds could pass while a post was still
    // running, and the number of posts would no longer follow from the clock.
    auto step = [&] {
        nowMs += 1000;
        analytics->WakeUploader();
        return analytics->WaitUploaderIdle(5s);
    };
    // Lets the work already due at time zero finish before the clock first moves.
    ASSERT_TRUE(analytics->WaitUploaderIdle(5s));
    for (int second = 0; second < 1800; ++second) {
        ASSERT_TRUE(step()) << second;
    }
    // Waits of 5-10, 10-20, 20-40, 40-80, 80-160 s, then 150-300 s: 10 to 16 posts.
    const int posts = failing.requestCount();
    // The first post is at time 0 and the sixth after five waits, at 155 to 310 s. With the
    // shortest waits, (1800 - 155) / 150 allows ten more, 16 in all; with the longest, (1800 -
    // 310) / 300 allows four more, 10 in all.
    EXPECT_GE(posts, 10);
    EXPECT_LE(posts, 16);
    EXPECT_EQ(analytics->uploadAttempts(), static_cast<std::size_t>(posts));
    // Five growing waits and the capped one make six lines. At least ten posts have failed by now,
    // so the repeated failures at the cap add no line.
    EXPECT_EQ(test.log().Count(LogLevel::Warning), 6) << "one line per back-off step";
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "the longest wait"));
    EXPECT_EQ(analytics->queuedForUpload(), 120u);
    std::printf("[ figures  ] %d posts to a failing endpoint in 30 min of upload clock\n", posts);

    status = 204;
    int seconds = 0;
    // The wait in progress can still have up to 300 s to run, so 400 steps leave room for it and
    // for the posts that follow. The limit also ends the loop if the queue never drains.
    while (analytics->queuedForUpload() > 0 && seconds < 400) {
        ASSERT_TRUE(step());
        ++seconds;
    }
    EXPECT_EQ(analytics->queuedForUpload(), 0u) << "drained within the longest wait";
    EXPECT_TRUE(ReadLines(analytics->uploadQueueFile()).empty());
    // Equality shows at once that nothing was lost, repeated or reordered across the batches of
    // 50. The list is read without its mutex because the uploader is idle by now.
    EXPECT_EQ(delivered, logged);
    EXPECT_EQ(invalidBodies, 0);
    EXPECT_TRUE(test.log().Contains(LogLevel::Info, "work again after"));
}

// A queue line cut off by a kill (and the event appended after it on the same line), a line
// that is not JSON and one nested past the depth limit are skipped and counted at load; the
// queue is rewritten with whole lines, and a strict endpoint only ever sees valid JSON.
TEST_F(AnalyticsTest, QueueLinesThatAreNotEventsAreSkippedCountedAndNeverSent) {
    const auto folder = test.dataFolder() / "analytics";
    std::filesystem::create_directories(folder);
    // The file must be complete before Make, since the service reads it when it starts; the
    // temporary stream closes at the end of this statement. The three lines counted below are the
    // torn one, the deeply nested one and the unfinished last one. The blank line is not counted,
    // and "a" and "c" remain.
    std::ofstream(folder / "upload-queue.jsonl", std::ios::binary)
        << R"({"name":"a"})" << '\n'
        << R"({"time":"2023","name":"tor{"name":"b"})" << '\n'
        << std::string(100'000, '[') << std::string(100'000, ']') << '\n'
        << R"({"name":"c"})" << '\n'
        << "\n"
        << R"({"name":"d","par)";
    std::atomic<int> invalidBodies{0};
    Server strict{[&](const Server::Request& request) {
        Server::Response response;
        response.status = nlohmann::json::accept(request.body) ? 204 : 400;
        invalidBodies += response.status == 400 ? 1 : 0;
        return response;
    }};
    settings.uploadInterval = 60s;
    std::unique_ptr<Analytics> analytics;
    {
        // The backlog goes at once; hold it with a dead address until the check below.
        analytics = Make(Server::DeadUrl("/collect"));
        EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "3 lines of"));
        EXPECT_EQ(analytics->queuedForUpload(), 2u);
        analytics->LogEvent("e");
        // The unfinished "d" line had no newline. Had the file not been rewritten at load, "e"
        // would have been appended to that fragment and both lost.
        const auto lines = ReadLines(analytics->uploadQueueFile());
        ASSERT_EQ(lines.size(), 3u);
        for (const std::string& line : lines) {
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        }
    }
    // Destroyed before the next Make on purpose: a plain assignment would build the new service
    // first, and two services would then share one queue file.
    analytics.reset();
    analytics = Make(strict.Url("/collect"));
    ASSERT_TRUE(analytics->FlushUploads(5s));
    EXPECT_EQ(analytics->queuedForUpload(), 0u);
    EXPECT_EQ(invalidBodies, 0);
    // The two events that survived the load and the one logged later travel in a single request,
    // oldest first, so index 2 is "e".
    EXPECT_EQ(strict.requestCount(), 1);
    const nlohmann::json body = nlohmann::json::parse(strict.requests().at(0).body);
    ASSERT_EQ(body.at("events").size(), 3u);
    EXPECT_EQ(body["events"][2]["name"], "e");
}

// Leaving while a post waits on an endpoint that accepts and never answers ends at once.
TEST_F(AnalyticsTest, QuittingMidUploadEndsWithinASecond) {
    // The answer comes only after 10 s, so a service that ends within a second must have abandoned
    // the post instead of waiting for it.
    Server stalled{[](const Server::Request&) {
        Server::Response response;
        response.delay = 10s;
        return response;
    }};
    for (int quit = 0; quit < 5; ++quit) {
        auto analytics = Make(stalled.Url("/collect"));
        analytics->LogEvent("e");
        // The flush gives up after 20, 30, 40, 50 and 60 ms in turn, so the service is destroyed
        // at different moments of the post. It returns false because no answer can have come by
        // then.
        EXPECT_FALSE(analytics->FlushUploads(std::chrono::milliseconds(20 + quit * 10)));
        const auto started = std::chrono::steady_clock::now();
        analytics.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << quit;
    }
}

}  // namespace
