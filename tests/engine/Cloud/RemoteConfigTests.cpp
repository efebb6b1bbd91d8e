/*
 * Exercises the remote configuration service from fetching a JSON document, over HTTP or from a
 * file, through activation to the cache that later instances start from. A fetch only stores the
 * new values aside; GetValue serves them once an activation has succeeded, and registered defaults
 * fill the gaps. The work runs on a worker thread and is handed back as tasks, so tests wait with
 * a bound before they read results or info(). The fixture supplies the server, the document it
 * serves and a clock that tests move by hand. Services made in one test share a cache folder, so
 * making another one acts as a restart.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "engine/Cloud/CloudApp.h"
#include "engine/Cloud/RemoteConfig.h"
#include "engine/Platform/LoopbackHttpServer.h"
#include "engine/Platform/Reachability.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace Engine::Cloud;
using namespace std::chrono_literals;
using Server = Testing::LoopbackHttpServer;

namespace {

// Longer than the three-second fetch timeout, so a stalled fetch ends through its own timeout
// before a test gives up waiting.
constexpr auto kBound = 5000ms;

class RemoteConfigTest : public ::testing::Test {
protected:
    // The clock reads nowMs on every call, so adding to nowMs moves time for a service that is
    // already running. It captures the fixture, which therefore has to outlive the service.
    std::unique_ptr<RemoteConfig> Make(std::string address, std::chrono::seconds interval = 60s,
                                       std::chrono::milliseconds timeout = 3000ms) {
        RemoteConfigSettings settings;
        settings.address = std::move(address);
        settings.cacheFolder = test.dataFolder() / "remote-config";
        settings.minimumFetchInterval = interval;
        settings.fetchTimeout = timeout;
        settings.clock = [this] { return SystemTime(std::chrono::milliseconds(nowMs.load())); };
        return std::make_unique<RemoteConfig>(std::move(settings));
    }

    void SetDocument(std::string text) {
        // The server's handler reads the document under the same mutex, so a request gets either
        // the old text or the new one, never a mix.
        std::lock_guard lock(mutex);
        document = std::move(text);
    }

    // Fetches then activates, expecting both to succeed.
    void FetchAndActivate(RemoteConfig& config) {
        // The zero is the accepted age of cached values, so the source is asked unless the fetch
        // is throttled. The ASSERT macros need a function returning void and leave only this
        // helper: after a failure here the calling test still runs on.
        const Task<> fetch = config.FetchAsync(0s);
        ASSERT_TRUE(fetch.Wait(kBound));
        ASSERT_TRUE(fetch.isCompletedSuccessfully()) << fetch.error();
        const Task<bool> activate = config.ActivateAsync();
        ASSERT_TRUE(activate.Wait(kBound));
        ASSERT_TRUE(activate.result());
    }

    std::string WriteFile(const std::string& name, const std::string& text) {
        const auto path = test.dataFolder() / name;
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(path) << text;
        return path.string();
    }

    Testing::TestWorld test;
    std::atomic<std::int64_t> nowMs{1'700'000'000'000};
    std::mutex mutex;
    // While set, the configuration's answer waits (up to 5 s): a test attaches its continuation
    // to a fetch before the fetch can end.
    std::atomic<bool> holdAnswer{false};
    // Covers the kinds of member that matter: an object, a string whose text is itself JSON, a
    // number, a boolean and a null. The null yields no value, so this document counts as four
    // values.
    std::string document =
        R"({"GameRemote": {"BonusDiamondRewardAds": 3}, "ApiInfor": "{\"UseGDPR\":true}",
            "Count": 5, "Flag": true, "Gone": null})";
    // The wait for holdAnswer comes before the lock, so a held answer does not block SetDocument.
    // The delay of /stall is longer than the fetch timeouts used here, so such a fetch ends by
    // timeout or cancellation. The server is declared last and so destroyed first, before the
    // mutex and the document its handler uses.
    Server server{[this](const Server::Request& request) {
        Server::Response response;
        response.contentType = "application/json";
        for (int waited = 0; holdAnswer.load() && waited < 5000; ++waited) {
            std::this_thread::sleep_for(1ms);
        }
        std::lock_guard lock(mutex);
        if (request.path == "/config.json") {
            response.body = document;
        } else if (request.path == "/stall") {
            response.delay = 10s;
        } else {
            response.status = 404;
        }
        return response;
    }};
};

// String members are the key's text; other members stand for their JSON text. Until activation
// the registered defaults serve.
TEST_F(RemoteConfigTest, FetchedValuesServeOnceActivatedOverTheDefaults) {
    auto config = Make(server.Url("/config.json"));
    config->SetDefaultsAsync({{"GameRemote", "{}"}, {"Other", "fallback"}}).Wait(kBound);
    EXPECT_EQ(config->GetValue("GameRemote").stringValue, "{}");
    EXPECT_EQ(config->GetValue("GameRemote").source, ValueSource::Default);

    std::thread::id completedOn;
    // Set before the fetch begins and released once the continuation is attached. The thread check
    // below depends on the continuation being attached while the fetch is still running.
    holdAnswer = true;
    const Task<> fetch = config->FetchAsync(0s);
    fetch.ContinueWith([&](const Task<>&) { completedOn = std::this_thread::get_id(); });
    holdAnswer = false;
    ASSERT_TRUE(fetch.Wait(kBound));
    ASSERT_TRUE(fetch.isCompletedSuccessfully()) << fetch.error();
    EXPECT_NE(completedOn, std::this_thread::get_id()) << "completes on the worker thread";
    EXPECT_EQ(config->GetValue("GameRemote").stringValue, "{}") << "not activated yet";
    // The status and the time of the fetch are already up to date here, before any activation, and
    // the time comes from the fixture's clock.
    const ConfigInfo info = config->info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(info.fetchTime, SystemTime(std::chrono::milliseconds(nowMs.load())));

    const Task<bool> activate = config->ActivateAsync();
    ASSERT_TRUE(activate.Wait(kBound));
    EXPECT_TRUE(activate.result());
    struct Expect {
        const char* key;
        const char* text;
        ValueSource source;
    };
    // The object comes back as compact JSON without the spaces of the document, while the string
    // member loses one level of escaping and no more. "Gone" is null and has no default, so it
    // looks just like a key that was never there: empty text and a static source.
    for (const Expect& e :
         {Expect{"GameRemote", R"({"BonusDiamondRewardAds":3})", ValueSource::Remote},
          Expect{"ApiInfor", R"({"UseGDPR":true})", ValueSource::Remote},
          Expect{"Count", "5", ValueSource::Remote}, Expect{"Flag", "true", ValueSource::Remote},
          Expect{"Other", "fallback", ValueSource::Default},
          Expect{"Gone", "", ValueSource::Static}, Expect{"Missing", "", ValueSource::Static}}) {
        SCOPED_TRACE(e.key);
        const ConfigValue value = config->GetValue(e.key);
        EXPECT_EQ(value.stringValue, e.text);
        EXPECT_EQ(value.source, e.source);
    }
    // The keys of both sources are merged and sorted. "GameRemote" is in both and is listed once,
    // and the null "Gone" is left out.
    EXPECT_EQ(config->Keys(),
              (std::vector<std::string>{"ApiInfor", "Count", "Flag", "GameRemote", "Other"}));
    // A second activation has nothing newer.
    const Task<bool> again = config->ActivateAsync();
    ASSERT_TRUE(again.Wait(kBound));
    EXPECT_FALSE(again.result());
}

TEST_F(RemoteConfigTest, FileSourcesWorkAsPathsAndFileAddresses) {
    // Inside the raw string \r\n is a JSON escape, so the value read back must hold a real
    // carriage return and line feed. The request count shows that neither form of address went
    // through the server.
    const std::string path = WriteFile("config.json", R"({"Key": "from a file\r\n"})");
    for (const std::string& address : {path, "file://" + path}) {
        SCOPED_TRACE(address);
        auto config = Make(address);
        FetchAndActivate(*config);
        EXPECT_EQ(config->GetValue("Key").stringValue, "from a file\r\n");
        EXPECT_EQ(server.requestCount(), 0);
    }
}

TEST_F(RemoteConfigTest, FailedFetchesFaultAndLeaveTheDefaults) {
    struct Case {
        const char* what;
        std::string address;
        const char* fragment;
    };
    // Each case fails at a different stage: the HTTP status, the parser, the type of the top
    // level, the file, the connection, or no address at all. The fragment "onnect" leaves out its
    // first letter so that it matches in either case.
    const Case cases[] = {
        {"missing page", server.Url("/nothing"), "404"},
        {"not JSON", WriteFile("bad.json", "{oops"), "not JSON"},
        {"not an object", WriteFile("list.json", "[1, 2]"), "not a JSON object"},
        {"missing file", (test.dataFolder() / "none.json").string(), "cannot read"},
        {"dead address", Server::DeadUrl("/config.json"), "onnect"},
        {"no address", "", "no source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto config = Make(c.address);
        // This task is not waited for, so the defaults must have taken effect by the time the
        // fetch and the activation after it have ended.
        config->SetDefaultsAsync({{"Key", "default"}});
        bool continued = false;
        const Task<> fetch = config->FetchAsync(0s);
        fetch.ContinueWith([&](const Task<>& t) { continued = t.isFaulted(); });
        ASSERT_TRUE(fetch.Wait(kBound));
        // Checked straight after Wait, so the continuation has to have run by the time Wait
        // returns.
        EXPECT_TRUE(continued);
        EXPECT_NE(fetch.error().find(c.fragment), std::string::npos) << fetch.error();
        const ConfigInfo info = config->info();
        EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Error);
        const Task<bool> activate = config->ActivateAsync();
        ASSERT_TRUE(activate.Wait(kBound));
        // With nothing fetched, the activation still completes; it answers false and leaves the
        // defaults in place.
        EXPECT_FALSE(activate.result());
        EXPECT_EQ(config->GetValue("Key").stringValue, "default");
    }
}

TEST_F(RemoteConfigTest, OfflineFailsAtOnceWithoutTouchingTheNetwork) {
    auto config = Make(server.Url("/config.json"));
    Reachability::SetOffline(true);
    const Task<> fetch = config->FetchAsync(0s);
    // The offline switch is static and would outlast this test. The result is kept in a variable
    // and the switch set back before the first ASSERT, which could otherwise leave the test with
    // later tests still offline.
    const bool ended = fetch.Wait(kBound);
    Reachability::SetOffline(false);
    ASSERT_TRUE(ended);
    EXPECT_EQ(fetch.error(), "offline");
    EXPECT_EQ(server.requestCount(), 0);
}

// A source that accepts the connection and never answers ends the fetch within the default
// bound of three seconds.
TEST_F(RemoteConfigTest, AStalledSourceFailsWithinThreeSeconds) {
    // Takes the timeout from a default-constructed settings object, so the test follows the type's
    // own default and not the value Make would pass.
    auto config = Make(server.Url("/stall"), 60s, RemoteConfigSettings{}.fetchTimeout);
    const auto started = std::chrono::steady_clock::now();
    const Task<> fetch = config->FetchAsync(0s);
    ASSERT_TRUE(fetch.Wait(kBound));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(fetch.isFaulted());
    EXPECT_NE(fetch.error().find("timed out"), std::string::npos) << fetch.error();
    // Half a second is allowed on top of the three. The server would answer only after ten, so the
    // fetch cannot have ended through an answer.
    EXPECT_LE(took, 3500ms);
}

// Real fetches closer together than the interval are throttled until it has passed; a minimum
// cache age serves values fetched recently without asking the source.
TEST_F(RemoteConfigTest, FetchesWithinTheIntervalAreThrottled) {
    auto config = Make(server.Url("/config.json"), 60s);
    const SystemTime first(std::chrono::milliseconds(nowMs.load()));
    FetchAndActivate(*config);

    // Halfway through the 60 s interval: the fetch is refused, and the end of the throttling is
    // counted from the first fetch, not from this attempt.
    nowMs += 30'000;
    const Task<> throttled = config->FetchAsync(0s);
    ASSERT_TRUE(throttled.Wait(kBound));
    EXPECT_TRUE(throttled.isFaulted());
    ConfigInfo info = config->info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.throttledEndTime, first + 60s);

    // The values are 30 s old and anything up to 3600 s is accepted, so this succeeds during the
    // throttled period. It leaves fetchTime at the first fetch and sends no request.
    const Task<> cached = config->FetchAsync(3600s);
    ASSERT_TRUE(cached.Wait(kBound));
    EXPECT_TRUE(cached.isCompletedSuccessfully());
    EXPECT_EQ(config->info().fetchTime, first);
    EXPECT_EQ(server.requestCount(), 1);

    // Now 30,000 + 30,001 = 60,001 ms after the first fetch, one millisecond past the interval.
    // The refused attempt at 30 s must not have restarted it, or this fetch would be throttled
    // too.
    nowMs += 30'001;
    const Task<> later = config->FetchAsync(0s);
    ASSERT_TRUE(later.Wait(kBound));
    EXPECT_TRUE(later.isCompletedSuccessfully()) << later.error();
    EXPECT_EQ(server.requestCount(), 2);
}

// Activated values are cached: a later start serves them, also offline, until a newer fetch is
// activated; a fetch that is not activated changes nothing.
TEST_F(RemoteConfigTest, ActivatedValuesServeLaterStartsUntilNewerOnesAreActivated) {
    const SystemTime firstFetch(std::chrono::milliseconds(nowMs.load()));
    {
        auto first = Make(server.Url("/config.json"));
        FetchAndActivate(*first);
    }
    {
        // An empty address means there is no source, so whatever this service returns can only
        // come from the cache.
        auto offline = Make("");
        EXPECT_EQ(offline->GetValue("Count").stringValue, "5");
        EXPECT_EQ(offline->info().fetchTime, firstFetch);
        // A failed fetch must not disturb the cached values; "Count" is read again afterwards to
        // show it.
        const Task<> fetch = offline->FetchAsync(0s);
        ASSERT_TRUE(fetch.Wait(kBound));
        EXPECT_TRUE(fetch.isFaulted());
        EXPECT_EQ(offline->GetValue("Count").stringValue, "5");
        EXPECT_TRUE(test.log().Contains(LogLevel::Info, "4 cached values"));
    }
    SetDocument(R"({"Count": 6})");
    // One second is far less than the 60 s interval, yet the third service below fetches
    // successfully: throttling does not carry over from one instance to the next.
    nowMs += 1000;
    {
        auto second = Make(server.Url("/config.json"));
        const Task<> fetch = second->FetchAsync(0s);
        ASSERT_TRUE(fetch.Wait(kBound));
        EXPECT_EQ(second->GetValue("Count").stringValue, "5") << "fetched but not activated";
    }
    {
        auto third = Make(server.Url("/config.json"));
        EXPECT_EQ(third->GetValue("Count").stringValue, "5");
        FetchAndActivate(*third);
        EXPECT_EQ(third->GetValue("Count").stringValue, "6");
        EXPECT_EQ(third->GetValue("Flag").stringValue, "") << "activation replaces the values";
    }
    // The temporary service lives until the end of the statement. Having no source, it can know
    // the 6 only from the cache the third one wrote when it activated.
    EXPECT_EQ(Make("")->GetValue("Count").stringValue, "6");
}

TEST_F(RemoteConfigTest, AnUnusableCacheIsIgnoredWithAWarning) {
    std::filesystem::create_directories(test.dataFolder() / "remote-config");
    // The text is valid JSON but "values" is a number, so this tests the check of the cache's
    // shape and not the parser. It has to be written before Make, because the service loads the
    // cache when it starts.
    std::ofstream(test.dataFolder() / "remote-config" / "activated.json") << "{\"values\": 3}";
    auto config = Make("");
    config->SetDefaultsAsync({{"Key", "default"}}).Wait(kBound);
    EXPECT_EQ(config->GetValue("Key").stringValue, "default");
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "unusable"));
}

// Shutdown gives running work its time, then cancels what is left: the continuation still
// runs, with the cancelled status, and nothing waits for the stalled source.
TEST_F(RemoteConfigTest, ShutdownCancelsAFetchThatDoesNotEndInTime) {
    auto config = Make(server.Url("/stall"));
    TaskStatus seen = TaskStatus::Pending;
    const Task<> fetch = config->FetchAsync(0s);
    fetch.ContinueWith([&](const Task<>& t) { seen = t.status(); });
    // Queued behind the stalled fetch, so that shutdown is also tested on work that has not had
    // its turn.
    const Task<> queued = config->FetchAsync(0s);
    const auto started = std::chrono::steady_clock::now();
    config->Shutdown(100ms);
    // Below the three-second fetch timeout, so the stalled fetch was cancelled and did not simply
    // time out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
    // The continuation sets this variable, and it is read with no further waiting, so the
    // continuation must have run before Shutdown returned.
    EXPECT_EQ(seen, TaskStatus::Cancelled);
    EXPECT_TRUE(queued.isCanceled());
    EXPECT_TRUE(config->FetchAsync(0s).isCanceled()) << "a stopped service takes no work";
}

// A document nested far deeper than any record (here 100 000 levels, 200 KB, under the size
// bound) is refused like any malformed one, on the worker and in the cache; the service goes on.
TEST_F(RemoteConfigTest, ADeeplyNestedDocumentIsRefusedLikeAMalformedOne) {
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // "Key" comes before the deep member and is fine by itself. The checks below expect the
    // default for it, so a refused document is refused whole and not used up to the point of
    // failure.
    SetDocument(R"({"Key": "fine", "Deep": )" + deep + "}");
    {
        auto config = Make(server.Url("/config.json"));
        config->SetDefaultsAsync({{"Key", "default"}});
        const Task<> fetch = config->FetchAsync(0s);
        ASSERT_TRUE(fetch.Wait(kBound));
        EXPECT_TRUE(fetch.isFaulted());
        EXPECT_NE(fetch.error().find("nested deeper than"), std::string::npos) << fetch.error();
        const Task<bool> activate = config->ActivateAsync();
        ASSERT_TRUE(activate.Wait(kBound));
        EXPECT_FALSE(activate.result());
        EXPECT_EQ(config->GetValue("Key").stringValue, "default");
    }
    // Nesting within the bound is carried as its compact text.
    SetDocument(R"({"Key": {"a": [1, 2.50, {"b": null}], "c": "\u00e9\n"}})");
    {
        auto config = Make(server.Url("/config.json"));
        FetchAndActivate(*config);
        EXPECT_EQ(config->GetValue("Key").stringValue,
                  "{\"a\":[1,2.50,{\"b\":null}],\"c\":\"\xc3\xa9\\u000a\"}");
    }
    // Replaces the cache written by the activation above, whose service is already gone, so that
    // the next one starts from the nested file.
    std::ofstream(test.dataFolder() / "remote-config" / "activated.json")
        << R"({"fetchTime": 1, "values": {"Key": "cached", "Deep": )" << deep << "}}";
    auto restarted = Make("");
    // Empty, although "cached" stands before the deep member: an unusable cache contributes
    // nothing, and no defaults are registered here.
    EXPECT_EQ(restarted->GetValue("Key").stringValue, "");
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "unusable"));
}

// Quitting while a fetch waits on a server that accepts and never answers: the completion,
// which reads info() as the game's does, runs, and Shutdown ends well within a second, every
// time. A hang is turned into a failure by the watchdog.
TEST_F(RemoteConfigTest, QuittingMidFetchNeverHangs) {
    // The pause before quitting cycles through 0, 4, 8, 12 and 16 ms, so 25 rounds try each moment
    // five times.
    constexpr int kQuits = 25;
    for (int quit = 0; quit < kQuits; ++quit) {
        SCOPED_TRACE(quit);
        auto config = Make(server.Url("/stall"));
        std::atomic<bool> completed{false};
        const Task<> fetch = config->FetchAsync(0s);
        // Calling info() here matters: if the service ran completions while holding a lock that
        // info() needs, this would deadlock and the watchdog below would catch it.
        fetch.ContinueWith([&](const Task<>&) {
            (void)config->info();
            completed = true;
        });
        // Vary the moment: before the connection, while connecting, while waiting for the answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(quit % 5 * 4));
        // Shutdown runs on another thread so that this one can watch it. The time is taken inside
        // the lambda and so leaves out the start of that thread.
        auto shutdown = std::async(std::launch::async, [&] {
            const auto started = std::chrono::steady_clock::now();
            config->Shutdown(0ms);
            return std::chrono::steady_clock::now() - started;
        });
        // Returning from the test would not help here, because the destructor of a future from
        // std::async waits for its task and would hang as well.
        if (shutdown.wait_for(5s) != std::future_status::ready) {
            ADD_FAILURE() << "Shutdown hangs";
            std::abort();  // the worker is stuck for good; nothing else can end the test
        }
        EXPECT_LT(shutdown.get(), 1s);
        EXPECT_TRUE(completed);
        EXPECT_TRUE(fetch.isCanceled());
    }
}

// The app's start-up path: the world's service reads its source from the cloud settings.
TEST_F(RemoteConfigTest, StartupFetchFetchesAndActivatesTheConfiguredSource) {
    // The source has to be configured before StartupFetch, which is given no address of its own.
    CloudApp::Configure({WriteFile("start.json", R"({"Key": "value"})"), ""});
    RemoteConfig::StartupFetch();
    RemoteConfig& config = RemoteConfig::Instance();
    const auto end = std::chrono::steady_clock::now() + kBound;
    // StartupFetch returns no task to wait on, so the test polls until the value shows that both
    // the fetch and the activation have happened.
    while (config.GetValue("Key").stringValue.empty() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(1ms);
    }
    // The cloud settings are static as well, so they are cleared before the checks and do not
    // reach later tests.
    CloudApp::Configure({});
    EXPECT_EQ(config.GetValue("Key").stringValue, "value");
    // The value can be visible before the log lines and the cache file are written. Shutdown gives
    // that work up to a second to finish before they are checked.
    config.Shutdown(1000ms);
    EXPECT_TRUE(test.log().Contains(LogLevel::Info, "fetched 1 values from"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Info, "activated 1 values"));
    EXPECT_TRUE(std::filesystem::exists(test.dataFolder() / "remote-config" / "activated.json"));
}

}  // namespace
