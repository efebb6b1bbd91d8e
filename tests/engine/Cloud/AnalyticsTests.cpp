/*
 * Tests the event log from both of its ends: the JSON lines it writes to disk and the batches it
 * posts to a loopback HTTP server. A test adjusts the shared settings, then calls Make, logs
 * events and reads back the files or the server's requests. Files are checked straight after
 * logging, while uploads run in the background and are waited for with a bound. The clock is
 * fixed, so whole lines can be compared.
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

// A file that cannot be opened gives no lines, so a missing file and an empty one look the same to
// the callers.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Settings must be changed before Make, which hands them to the service. Every service made in one
// test uses the same folder, so making a second one after the first is gone plays a restart.
class AnalyticsTest : public ::testing::Test {
protected:
    std::unique_ptr<Analytics> Make(std::string endpoint = "") {
        settings.folder = test.dataFolder() / "analytics";
        settings.endpoint = std::move(endpoint);
        // This instant is 2023-11-14T22:13:20.250Z; the odd 250 ms show that milliseconds reach
        // the file.
        settings.clock = [] { return SystemTime(std::chrono::milliseconds(1'700'000'000'250)); };
        return std::make_unique<Analytics>(settings);
    }

    // The names of the events the server was sent, in order.
    std::vector<std::string> Received() {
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
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(2ms);
        }
        // Asked once more after the loop, so a condition that came true during the last sleep
        // still counts.
        return done();
    }
    bool WaitForReceived(std::size_t count) {
        // At least `count`, because one request can carry several events and step past the number
        // between two polls.
        return WaitFor([&] { return Received().size() >= count; });
    }

    Testing::TestWorld test;
    AnalyticsSettings settings;
    // A 204 has no body, so success has to be read from the status alone.
    Server server{[](const Server::Request&) {
        Server::Response response;
        response.status = 204;
        return response;
    }};
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithTimeNameAndTypedParameters) {
    auto analytics = Make();
    // The parameter types must survive: the text "5" keeps its quotes while 3 does not, and 1 <<
    // 40 is too large for 32 bits, so a narrowed integer would show.
    EXPECT_TRUE(analytics->LogEvent(
        Analytics::kEventLevelStart,
        {{Analytics::kParameterLevel, "5"}, {"count", 3}, {"ratio", 0.5}, {"big", 1LL << 40}}));
    EXPECT_TRUE(analytics->LogEvent("app_open"));
    EXPECT_EQ(
        ReadLines(analytics->eventsFile()),
        (std::vector<std::string>{
            R"({"time":"2023-11-14T22:13:20.250Z","name":"level_start","params":{"level":"5","count":3,"ratio":0.5,"big":1099511627776}})",
            R"({"time":"2023-11-14T22:13:20.250Z","name":"app_open","params":{}})"}));
    EXPECT_EQ(analytics->eventsFile(), test.dataFolder() / "analytics" / "events.jsonl");
}

TEST_F(AnalyticsTest, EventsWithBadNamesAreDroppedAndReported) {
    auto analytics = Make();
    // One name for each rule: empty, leading digit, hyphen, space, a non-ASCII letter in UTF-8,
    // and 41 characters where 40 are still accepted below.
    for (const std::string& name : std::vector<std::string>{
             "", "1st_event", "bad-name", "with space", "caf\xc3\xa9", std::string(41, 'a')}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that a warning from an earlier one cannot satisfy the check.
        test.log().Clear();
        EXPECT_FALSE(analytics->LogEvent(name));
        EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "dropped"));
    }
    EXPECT_TRUE(analytics->LogEvent(std::string(40, 'a')));
    // Only the accepted name reached the file; a rejected event leaves no partial line.
    EXPECT_EQ(ReadLines(analytics->eventsFile()).size(), 1u);
}

// A bad parameter is dropped from its event; the event and the other parameters stay.
TEST_F(AnalyticsTest, ParametersOutsideTheLimitsAreDroppedFromTheirEvent) {
    auto analytics = Make();
    // These six come first so that they fall inside the limit of 25. The loop adds 25 more, which
    // makes 31: p0 to p18 fill the remaining 19 places and p19 to p24 are cut.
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
    // Of two parameters with the same name the first wins. The repeat is one of the four failures,
    // with long_text, _hidden and not_finite, which gives 25 - 4 = 21.
    EXPECT_EQ(params.at("ok_number"), 2);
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
    analytics->SetAnalyticsCollectionEnabled(false);
    // An event logged while collection is off is refused, not held back: after switching on again
    // only the later event is in the file.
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
    // A line here takes about 65 bytes, so six fit in 400 and three files cannot hold all 30
    // events; the oldest must go.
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
    // The kept number includes the current file, so 3 means events.jsonl and two older ones.
    EXPECT_FALSE(std::filesystem::exists(folder / "events.3.jsonl"));
    EXPECT_LT(total, 30);
    EXPECT_NE(ReadLines(analytics->eventsFile()).back().find("event_29"), std::string::npos);
    // No event may be lost between two files. If the current file holds six lines, event_24 to
    // event_29, the one before it must end with event_23 (29 - 6).
    EXPECT_NE(ReadLines(folder / "events.1.jsonl")
                  .back()
                  .find("event_" + std::to_string(29 - ReadLines(analytics->eventsFile()).size())),
              std::string::npos);
}

TEST_F(AnalyticsTest, EventsAreUploadedInBatchesInOrder) {
    settings.batchSize = 5;
    // Long enough that the timer never fires during the test; only a full batch or a flush can
    // send anything.
    settings.uploadInterval = 60s;
    auto analytics = Make(server.Url("/collect"));
    for (int i = 0; i < 12; ++i) {
        analytics->LogEvent("e" + std::to_string(i));
    }
    ASSERT_TRUE(WaitFor([&] { return analytics->queuedForUpload() == 2; }))
        << "two full batches go at once";
    // Gives a part batch that was sent too early the time to show up.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(analytics->queuedForUpload(), 2u) << "a part batch waits for the interval";
    EXPECT_EQ(Received().size(), 10u);
    // The flush sends the last two events without waiting for the interval, as a third request
    // after two of five.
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
        auto offline = Make(Server::DeadUrl("/collect"));
        for (const char* name : {"first", "second", "third"}) {
            offline->LogEvent(name);
        }
        // True although nothing was delivered: the flush reports that the attempt ended, and the
        // events stay queued.
        ASSERT_TRUE(offline->FlushUploads(5s));
        EXPECT_EQ(offline->queuedForUpload(), 3u);
        EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "upload of 3 events"));
    }
    EXPECT_EQ(ReadLines(test.dataFolder() / "analytics" / "upload-queue.jsonl").size(), 3u);
    // Nothing is logged on this service, so whatever the server receives was read from the queue
    // file.
    auto online = Make(server.Url("/collect"));
    ASSERT_TRUE(WaitForReceived(3));
    EXPECT_EQ(Received(), (std::vector<std::string>{"first", "second", "third"}));
    ASSERT_TRUE(online->FlushUploads(5s));
    EXPECT_TRUE(ReadLines(online->uploadQueueFile()).empty());
}

TEST_F(AnalyticsTest, TheUploadQueueKeepsOnlyTheNewestEvents) {
    settings.maxQueuedEvents = 5;
    settings.uploadInterval = 60s;
    auto analytics = Make(Server::DeadUrl("/collect"));
    for (int i = 0; i < 8; ++i) {
        analytics->LogEvent("e" + std::to_string(i));
    }
    // Eight events against a bound of five: e0, e1 and e2 are pushed out, leaving e3 to e7 in
    // order.
    EXPECT_EQ(analytics->queuedForUpload(), 5u);
    const auto queued = ReadLines(analytics->uploadQueueFile());
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_NE(queued.front().find("\"e3\""), std::string::npos);
    EXPECT_NE(queued.back().find("\"e7\""), std::string::npos);
    // This counts every warning in the log, so a failed upload would break it too; the long
    // interval keeps a timed one from starting.
    EXPECT_EQ(test.log().Count(LogLevel::Warning), 1) << "reported once, not per event";
    EXPECT_EQ(ReadLines(analytics->eventsFile()).size(), 8u) << "the file keeps every event";
}

TEST_F(AnalyticsTest, EventsFromManyThreadsAreWrittenWhole) {
    auto analytics = Make();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes `t` while the threads
        // run.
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
    // 4 threads with 200 events each. Lines torn or merged by concurrent writes would change this
    // count or fail to parse below.
    ASSERT_EQ(lines.size(), 800u);
    for (const auto& line : lines) {
        EXPECT_NO_THROW(nlohmann::json::parse(line)) << line;
    }
}

}  // namespace
