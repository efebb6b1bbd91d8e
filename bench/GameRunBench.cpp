// The game as it runs: one whole headless frame of the GamePlay scene while the finger sprays the
// first level's item; saving one save key (the atomic replace) beside a plain unsynced write of
// the same bytes; the start-up from process start to the first GamePlay frame; the peak memory
// of headless autoplay runs of ten and forty levels. The last ones spawn the built game
// (SHINEBOX_APP).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Platform/Input.h"
#include "engine/Render/NullRenderBackend.h"
#include "engine/Render/Renderer.h"
#include "engine/Storage/AtomicFile.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectTransform.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerInput.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A folder of its own under the system's temporary folder (on the same disk as the data folder
// here), removed at the end.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "shinebox-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// --- Saving one key ---

// The bytes of a save file of about `size` bytes: a level dictionary's JSON for the big ones.
std::string SaveBytes(std::size_t size) {
    if (size < 32) {
        return "{\"value\":1234}";
    }
    std::string json = "{\"value\":{\"list\":[";
    for (int level = 0; json.size() + 160 < size; ++level) {
        const std::string id = std::to_string(level);
        if (level > 0) {
            json += ',';
        }
        json += "{\"key\":";
        json += id;
        json += ",\"value\":{\"levelId\":";
        json += id;
        json +=
            ",\"playCount\":3,\"victoryCount\":1,\"loseCount\":0,\"deadCount\":0,"
            "\"reviveCount\":0,\"skipCount\":0,\"replayCount\":0,\"score\":0}}";
    }
    json += "]}}";
    return json;
}

void SaveKeyAtomicReplace(benchmark::State& state) {
    TempFolder folder;
    const std::string bytes = SaveBytes(static_cast<std::size_t>(state.range(0)));
    const fs::path file = folder.path / "11299115.dat";
    for (auto _ : state) {
        Engine::AtomicFile::Write(file, bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(SaveKeyAtomicReplace)
    ->Name("SaveKey/AtomicReplace")
    ->Arg(14)
    ->Arg(1100)
    ->Unit(benchmark::kMicrosecond);

void SaveKeyPlainWrite(benchmark::State& state) {
    TempFolder folder;
    const std::string bytes = SaveBytes(static_cast<std::size_t>(state.range(0)));
    const fs::path file = folder.path / "11299115.dat";
    for (auto _ : state) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(SaveKeyPlainWrite)
    ->Name("SaveKey/PlainWrite")
    ->Arg(14)
    ->Arg(1100)
    ->Unit(benchmark::kMicrosecond);

// The same bytes written over the old ones in place, without truncating first: on ext4 a
// truncate of a file with data makes its close wait for the new blocks (auto_da_alloc), so
// this shows what the write itself costs.
void SaveKeyPlainOverwrite(benchmark::State& state) {
    TempFolder folder;
    const std::string bytes = SaveBytes(static_cast<std::size_t>(state.range(0)));
    const fs::path file = folder.path / "11299115.dat";
    for (auto _ : state) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            state.SkipWithError("cannot write");
        }
        ::close(fd);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(SaveKeyPlainOverwrite)
    ->Name("SaveKey/PlainOverwrite")
    ->Arg(14)
    ->Arg(1100)
    ->Unit(benchmark::kMicrosecond);

// The whole way of one key through the game: the setter, the JSON, the scramble, the replace.
void SaveKeyThroughGameData(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    GameData* data = Engine::GameObject::Create("GameData")->AddComponent<GameData>();
    int coins = 0;
    for (auto _ : state) {
        data->SetCoin(++coins);
    }
}
BENCHMARK(SaveKeyThroughGameData)->Name("SaveKey/GameDataSetCoin")->Unit(benchmark::kMicrosecond);

// --- A whole frame while spraying ---

// The GamePlay scene as the app runs it headless (the renderer with its null back end), on the
// first level, with the finger down on the touch panel and circling over the item.
void FrameWhileSpraying(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    test.world().AddSystem(
        std::make_unique<Engine::Renderer>(std::make_unique<Engine::NullRenderBackend>()));
    Content::RegisterContent();
    test.world().LoadScene("GamePlay");
    GameplayMenu* menu = nullptr;
    const bool ready = test.StepUntil(
        [&] {
            menu = test.world().FindObjectOfType<GameplayMenu>();
            const GameManager* flow = test.world().FindObjectOfType<GameManager>();
            return menu && flow && menu->playerInput && menu->playerInput->isActiveAndEnabled() &&
                   flow->gameplayStatus == GameManager::GamePlayState::playing;
        },
        3000);
    if (!ready) {
        state.SkipWithError("the first level did not start");
        return;
    }
    const auto* panel =
        static_cast<const Engine::UI::RectTransform*>(menu->playerInput->transform());
    glm::vec2 centre(0.0f);
    // Once the screen has opened, the panel takes a press at its middle.
    const bool pressable = test.StepUntil(
        [&] {
            Engine::UI::Canvas::ForceUpdateCanvases();
            centre = panel->worldRect().center();
            const Engine::GameObject* top = Engine::UI::EventSystem::RaycastTop(centre);
            return top && top->transform()->IsChildOf(panel);
        },
        600);
    Engine::Input::PointerDown(0, centre);
    test.Step(2);
    const PlayerController* gun = test.world().FindObjectOfType<PlayerController>();
    if (!pressable || !gun || !gun->isPressing) {
        state.SkipWithError("the touch panel did not take the press");
        return;
    }
    long frame = 0;
    int restarts = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(frame++) * 0.05f;
        Engine::Input::PointerMove(0, centre + glm::vec2(std::cos(t), std::sin(t)) * 12.0f);
        test.Step();
        if (frame % 600 == 0) {
            // Keep the item dirty so the level goes on being washed.
            state.PauseTiming();
            if (Cleaner* cleaner = test.world().FindObjectOfType<Cleaner>()) {
                cleaner->SetupTargetObject();
            }
            ++restarts;
            state.ResumeTiming();
        }
    }
    const GameManager* flow = test.world().FindObjectOfType<GameManager>();
    if (!flow || flow->gameplayStatus != GameManager::GamePlayState::playing ||
        flow->IsGameOver() || !gun->isPressing) {
        state.SkipWithError("the level ended during the measurement");
    }
    state.counters["clean"] = Cleaner::clean;
    state.counters["restarts"] = restarts;
}
BENCHMARK(FrameWhileSpraying)->Name("Frame/Spraying")->Unit(benchmark::kMicrosecond);

// --- The built game in a process of its own ---

struct ChildRun {
    int status = -1;
    double seconds = 0.0;
    long maxRssKiB = 0;
};

ChildRun Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> copy = arguments;
    for (std::string& argument : copy) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssKiB = usage.ru_maxrss;  // kibibytes on Linux
    return run;
}

// From process start to the end of the first frame of GamePlay (or of its `sceneFrames`-th),
// through the splash, at the fixed step (so the splash's one-second hold passes in frames, not in
// waiting). The first run of a data folder writes every save file and holds GamePlay until the
// consent panel is answered (the QA opener answers it at once; its screen then never opens, as
// the run ends at GamePlay's first frame, so it exits 1); a returning player's run reads the
// saves.
void RunStartUp(benchmark::State& state, bool returning, int sceneFrames) {
    TempFolder folder;
    std::vector<std::string> command = {
        SHINEBOX_APP,    "--headless",        "--fixed-dt",     "0.016",
        "--until-scene", "GamePlay",          "--scene-frames", std::to_string(sceneFrames),
        "--data-dir",    folder.path.string()};
    if (returning) {
        // A first run that answers the consent panel, as the player did.
        if (Spawn({SHINEBOX_APP, "--headless", "--fixed-dt", "0.016", "--frames", "150", "--open",
                   "Setting", "--data-dir", folder.path.string()})
                .status != 0) {
            state.SkipWithError("the game did not start");
            return;
        }
    } else {
        command.insert(command.end(), {"--open", "Setting"});
    }
    long maxRss = 0;
    for (auto _ : state) {
        if (!returning) {
            state.PauseTiming();
            fs::remove_all(folder.path);
            fs::create_directories(folder.path);
            state.ResumeTiming();
        }
        const ChildRun run = Spawn(command);
        if (run.status != 0 && !(run.status == 1 && !returning)) {
            state.SkipWithError("the game did not reach GamePlay");
            return;
        }
        state.SetIterationTime(run.seconds);
        maxRss = std::max(maxRss, run.maxRssKiB);
    }
    state.counters["maxrss_MiB"] = static_cast<double>(maxRss) / 1024.0;
}

void StartUp(benchmark::State& state) {
    RunStartUp(state, state.range(0) != 0, 1);
}
BENCHMARK(StartUp)
    ->Name("StartUp/ToFirstGamePlayFrame")
    ->ArgName("returning")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A returning player's start to five frames after GamePlay's first: its first physics steps
// (which wait for any triangle tree still building) and the first frames of its screens
// included. The start-up goal is measured on this one.
void StartUpSettled(benchmark::State& state) {
    RunStartUp(state, true, 6);
}
BENCHMARK(StartUpSettled)
    ->Name("StartUp/ToFiveFramesAfterFirstGamePlayFrame")
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// The peak resident memory of `shinebox --headless --autoplay N --seed 1` on a fresh folder.
void PeakMemory(benchmark::State& state, int levels) {
    for (auto _ : state) {
        TempFolder folder;
        const ChildRun run =
            Spawn({SHINEBOX_APP, "--headless", "--autoplay", std::to_string(levels), "--seed", "1",
                   "--data-dir", folder.path.string()});
        if (run.status != 0) {
            state.SkipWithError("the autoplay run failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["maxrss_MiB"] = static_cast<double>(run.maxRssKiB) / 1024.0;
    }
}
void PeakMemoryTenLevels(benchmark::State& state) {
    PeakMemory(state, 10);
}
BENCHMARK(PeakMemoryTenLevels)
    ->Name("PeakMemory/Autoplay10Levels")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// The whole catalogue: the resident set stays flat from the first few levels on.
void PeakMemoryFortyLevels(benchmark::State& state) {
    PeakMemory(state, 40);
}
BENCHMARK(PeakMemoryFortyLevels)
    ->Name("PeakMemory/Autoplay40Levels")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
