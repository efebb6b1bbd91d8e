#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "content/Content.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/World.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/DataFolder.h"
#include "engine/Runtime/DefaultSystems.h"
#include "engine/Serialization/Json.h"
#include "engine/Storage/Prefs.h"
#include "game/GameData/Scripts/GameData.h"

namespace Shinebox {
namespace {

using Clock = std::chrono::steady_clock;

// Runs frames until the frame budget is spent or the game asks to quit.
void RunLoop(Engine::World& world, const Options& options) {
    auto last = Clock::now();
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        double dt = options.fixedDt;
        const auto now = Clock::now();
        if (dt <= 0.0) {
            dt = std::chrono::duration<double>(now - last).count();
        }
        last = now;
        world.Frame(dt);
        if (world.quitRequested()) {
            break;
        }
        const int fps = world.time().targetFrameRate;
        if (!options.headless && fps > 0) {
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(1.0 / fps)));
        }
    }
}

// Loads the player data the way the game does (a first run writes the defaults) and prints the
// live record as one line of JSON.
int DumpData() {
    Engine::World world;
    const GameData* data = Engine::GameObject::Create("GameData")->AddComponent<GameData>();
    const std::string json = Engine::Json::ToJson(data->Data) + "\n";
    std::fputs(json.c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int RunApp(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ParseResult parsed = ParseOptions(arguments);
    switch (parsed.status) {
        case ParseResult::Status::ExitSuccess:
            std::fputs(parsed.message.c_str(), stdout);
            return 0;
        case ParseResult::Status::ExitUsage:
            std::fputs(parsed.message.c_str(), stderr);
            return 2;
        case ParseResult::Status::Run:
            break;
    }
    const Options& options = parsed.options;

    Engine::Application::SetHeadless(options.headless);
    Engine::Application::SetPersistentDataPath(options.dataDir.empty() ? Engine::DefaultDataFolder()
                                                                       : options.dataDir);
    const auto& data = Engine::Application::persistentDataPath();
    Engine::Log::OpenFile(data);
    if (options.seed) {
        Engine::Random::InitState(*options.seed);
    }
    Engine::Prefs::Open(data / "prefs.json");
    if (!options.headless) {
        Engine::Log::Warning("No window yet: running headless");
    }

    int exitCode = 0;
    if (options.dumpData) {
        exitCode = DumpData();
    } else {
        Engine::World world;
        Engine::InstallDefaultSystems(world);
        Content::RegisterContent();
        const std::string scene = options.scene.empty() ? Content::StartSceneName() : options.scene;
        if (!Engine::World::IsSceneRegistered(scene)) {
            std::fprintf(stderr, "shinebox: there is no scene named '%s'\n", scene.c_str());
            exitCode = 2;
        } else {
            world.LoadScene(scene);
            RunLoop(world, options);
        }
    }
    Engine::Prefs::Close();
    Engine::Log::CloseFile();
    return exitCode;
}

}  // namespace Shinebox
