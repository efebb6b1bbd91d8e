// The kill-loop soak: the bot plays the first ten levels while the game is killed at random
// moments, again and again; after each kill the next start must find every save whole, nothing
// lost or wrong, and no temporary file left. Not part of the default run (label soak):
//
//     SHINEBOX_SOAK=1 ctest --test-dir build/test -L soak --output-on-failure
//
// SHINEBOX_SOAK_KILLS (default 500) sets the kills, shared by two loops in two data folders.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/SaveFiles.h"

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kDevice = "soak-device-0001";
constexpr int kLastLevel = 10;  // the loop starts over once the bot has won ten levels

// Starts the game headless in `folder` with `arguments`; stdout to `out` (or nowhere).
pid_t Start(const fs::path& folder, std::vector<std::string> arguments, const fs::path& out) {
    std::vector<std::string> command = {SHINEBOX_APP, "--headless", "--data-dir", folder.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // argv holds pointers into the strings of `command`, so `command` must be complete before this
    // loop and must outlive the spawn. The same holds for `variables` and envp below.
    std::vector<char*> argv;
    for (std::string& part : command) {
        argv.push_back(part.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = {std::string("SHINEBOX_DEVICE_ID=") + kDevice};
    for (char** variable = environ; *variable; ++variable) {
        // rfind with position 0 is a prefix test. An inherited device identifier is dropped so
        // that the child sees only the fixed one, which the loop needs to read the saves back.
        if (std::string_view(*variable).rfind("SHINEBOX_DEVICE_ID=", 0) != 0) {
            variables.emplace_back(*variable);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                     out.empty() ? "/dev/null" : out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, and does not search PATH, so
    // argv[0] has to be a usable path. Failure is turned into -1 for the caller.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Results of one loop. Each thread fills its own Tally and the test adds them up after the joins,
// so the counters need no lock.
struct Tally {
    int kills = 0;
    int tornFiles = 0;
    int lostOrWrong = 0;
    int temporariesLeft = 0;
    int faults = 0;  // runs that ended by themselves with a failure
    int restarts = 0;
    int deepestLevel = 0;
    std::vector<std::string> problems;
};

// What the saves hold that may only grow while the bot plays forward.
struct Progress {
    std::int64_t level = 0;
    std::set<std::int32_t> collected;
    std::map<std::int32_t, std::int32_t> victories;
};

// Each round starts the bot, kills it after a random delay, checks the raw save files, then starts
// the game again to dump its data and compares that with the last good dump. The folder carries
// over between rounds, so progress builds up across kills.
void Loop(const fs::path& folder, std::uint32_t seed, int kills, Tally& tally) {
    std::mt19937 random(seed);
    // Long enough now and then for a level (2 to 4 s) to end and save, so the kills reach all
    // ten levels; short ones land in start-up and mid-level.
    std::uniform_int_distribution<int> delayMs(300, 8000);
    Progress last;
    // The dump lies beside the folder, not in it: the scans of the folder never meet it, and
    // clearing the folder does not remove it.
    const fs::path dump = folder.string() + "-dump.json";
    auto problem = [&](std::string text) {
        // Only the first 20 texts are kept per loop; the counters go on counting past that.
        if (tally.problems.size() < 20) {
            tally.problems.push_back(std::move(text));
        }
    };
    // Counts kills, not rounds: a run that ends before its time is up uses a round without
    // bringing the loop nearer its end. The round number also shifts the game's seed, so with seed
    // 1000 the runs get 1000, 1001, 1002 and so on.
    for (int round = 0; tally.kills < kills; ++round) {
        const pid_t game =
            Start(folder,
                  {"--autoplay", std::to_string(kLastLevel), "--seed",
                   std::to_string(seed + static_cast<std::uint32_t>(round)), "--offline"},
                  {});
        if (game < 0) {
            problem("cannot start the game");
            return;
        }
        const auto killAt =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(random));
        int status = 0;
        bool ended = false;
        while (std::chrono::steady_clock::now() < killAt) {
            // With WNOHANG waitpid returns 0 while the game still runs and its pid once it has
            // ended, which also reaps it. `ended` then keeps the code below from signalling a pid
            // that may already belong to another process.
            if (::waitpid(game, &status, WNOHANG) == game) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // SIGKILL cannot be caught, so the game gets no chance to finish a write or tidy up. The
        // blocking wait makes sure the process is gone before its files are read. A game that ends
        // between the last poll and the signal still counts as a kill.
        if (!ended) {
            ::kill(game, SIGKILL);
            ::waitpid(game, &status, 0);
            ++tally.kills;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++tally.faults;
            problem("round " + std::to_string(round) + ": the game ended by itself with status " +
                    std::to_string(status));
        }

        // Every save file as the kill left it: whole JSON {"value":...}.
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() != ".dat") {
                continue;
            }
            // The key is the device identifier that Start() hands to the game; with a different
            // one the text would not come out as JSON.
            const std::string text = Shinebox::SaveFiles::Scramble(ReadAll(entry.path()), kDevice);
            // The last argument turns exceptions off, so a torn file gives a discarded value that
            // can be counted instead of ending the thread.
            const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
            if (json.is_discarded() || !json.is_object() || !json.contains("value")) {
                ++tally.tornFiles;
                problem("torn: " + entry.path().filename().string() + " " + text.substr(0, 60));
            }
        }
        // The next start: it loads every key (and clears what an interrupted save left).
        const pid_t next = Start(folder, {"--dump-data"}, dump);
        int nextStatus = 0;
        ::waitpid(next, &nextStatus, 0);
        if (!WIFEXITED(nextStatus) || WEXITSTATUS(nextStatus) != 0) {
            ++tally.faults;
            problem("the start after a kill failed");
            // `last` stays as it was, so the next round that yields a dump is compared with the
            // last progress that was read.
            continue;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".tmp") {
                ++tally.temporariesLeft;
                problem("left: " + entry.path().filename().string());
            }
        }
        const nlohmann::json data = nlohmann::json::parse(ReadAll(dump), nullptr, false);
        if (data.is_discarded()) {
            ++tally.faults;
            problem("the dump is not JSON");
            continue;
        }
        Progress now;
        // A missing key gives -1, which is below any earlier level and is therefore counted as
        // lost.
        now.level = data.value("CurrentLevel", -1);
        for (std::int32_t id : data.value("ListItemCollectedID", std::vector<std::int32_t>{})) {
            now.collected.insert(id);
        }
        for (const auto& pair : data["DictLevelPlayInfoData"]["list"]) {
            now.victories[pair["key"].get<std::int32_t>()] =
                pair["value"]["victoryCount"].get<std::int32_t>();
        }
        // The level may stay or rise but not fall, may not pass 11, and must agree with
        // LevelUnlocked. After level 4, a dump with level 3 is wrong, and so is level 5 with
        // LevelUnlocked still 4.
        bool wrong = now.level < last.level || now.level > kLastLevel + 1 ||
                     data.value("LevelUnlocked", -1) != now.level;
        for (std::int32_t id : last.collected) {
            wrong = wrong || !now.collected.contains(id);
        }
        for (std::int32_t id : now.collected) {
            wrong = wrong || id < 0 || id > now.level;
        }
        // Each level won before must still be listed with at least the same count: after 2
        // victories on level 3, a dump with 1 or without level 3 is wrong.
        for (const auto& [level, count] : last.victories) {
            wrong = wrong || !now.victories.contains(level) || now.victories.at(level) < count;
        }
        if (wrong) {
            ++tally.lostOrWrong;
            problem("round " + std::to_string(round) + ": level " + std::to_string(last.level) +
                    " -> " + std::to_string(now.level) + ", saves " + data.dump().substr(0, 300));
        }
        tally.deepestLevel = std::max<int>(tally.deepestLevel, static_cast<int>(now.level));
        // Taken over even when the values were wrong, so one loss is reported once and not again
        // in every later round.
        last = now;
        if (now.level >= kLastLevel) {
            fs::remove_all(folder);  // a fresh install: the kills stay in the first ten levels
            fs::create_directories(folder);
            // Without this reset the next dump from the emptied folder would look like lost
            // progress.
            last = {};
            ++tally.restarts;
        }
    }
}

TEST(SoakE2E, KillsInTheFirstTenLevelsLoseNothing) {
    if (!std::getenv("SHINEBOX_SOAK")) {
        GTEST_SKIP() << "the kill loop runs with SHINEBOX_SOAK=1 (ctest -L soak)";
    }
    const char* requested = std::getenv("SHINEBOX_SOAK_KILLS");
    // At least 2, so that each of the two loops has a kill to do.
    const int kills = requested ? std::max(2, std::atoi(requested)) : 500;
    std::string pattern = (fs::temp_directory_path() / "shinebox-soak-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so `root` can only be built from it
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    Tally tallies[2];
    std::vector<std::thread> loops;
    for (int i = 0; i < 2; ++i) {
        // Each loop has its own folder, seed and tally, so the threads share no data. The first
        // takes the odd kill: 501 becomes 251 and 250.
        fs::create_directories(root / std::to_string(i));
        loops.emplace_back(Loop, root / std::to_string(i), 1000u * static_cast<unsigned>(i + 1),
                           kills / 2 + (i == 0 ? kills % 2 : 0), std::ref(tallies[i]));
    }
    for (std::thread& loop : loops) {
        loop.join();
    }
    Tally total;
    for (const Tally& t : tallies) {
        total.kills += t.kills;
        total.tornFiles += t.tornFiles;
        total.lostOrWrong += t.lostOrWrong;
        total.temporariesLeft += t.temporariesLeft;
        total.faults += t.faults;
        total.restarts += t.restarts;
        total.deepestLevel = std::max(total.deepestLevel, t.deepestLevel);
        total.problems.insert(total.problems.end(), t.problems.begin(), t.problems.end());
    }
    // Printed before the checks, so the figures appear on success as well as on failure.
    std::printf(
        "[ figures  ] %d kills, %d torn files, %d lost or wrong values, %d temporary files left, "
        "%d faults; %d fresh starts after level %d, deepest level %d\n",
        total.kills, total.tornFiles, total.lostOrWrong, total.temporariesLeft, total.faults,
        total.restarts, kLastLevel, total.deepestLevel);
    for (const std::string& text : total.problems) {
        std::printf("  %s\n", text.c_str());
    }
    // Catches a loop that gave up early because the game could not be started; its other counters
    // might all be zero.
    EXPECT_GE(total.kills, kills);
    EXPECT_EQ(total.tornFiles, 0);
    EXPECT_EQ(total.lostOrWrong, 0);
    EXPECT_EQ(total.temporariesLeft, 0);
    EXPECT_EQ(total.faults, 0);
    // Guards against a run that proves little: if the bot never got past level 1, the saves would
    // hold hardly any progress to lose.
    EXPECT_GT(total.deepestLevel, 1) << "the bot got past the first level";
    fs::remove_all(root);
}

}  // namespace
