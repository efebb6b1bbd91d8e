#include "app/App.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Autoplay.h"
#include "app/FrameDriver.h"
#include "app/Monkey.h"
#include "app/Options.h"
#include "app/QaOpen.h"
#include "app/ResetData.h"
#include "app/WallClock.h"
#include "content/Content.h"
#include "content/config/Catalogues.h"
#include "content/remote/RemoteDefaults.h"
#include "engine/AdSdk/AdSimulation.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Cloud/CloudApp.h"
#include "engine/Cloud/RemoteConfig.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Random.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/DataFolder.h"
#include "engine/Platform/Packages.h"
#include "engine/Platform/Reachability.h"
#include "engine/Platform/Screen.h"
#include "engine/Platform/SystemInfo.h"
#include "engine/Platform/Web.h"
#include "engine/Platform/Window.h"
#include "engine/Render/GlRenderBackend.h"
#include "engine/Render/NullRenderBackend.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/Render/TextureFile.h"
#include "engine/Runtime/DefaultSystems.h"
#include "engine/Serialization/Json.h"
#include "engine/Storage/Prefs.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/config/LanguageManager.h"
#include "game/config/RemoteConfigManager.h"

namespace Shinebox {
namespace {

using Clock = std::chrono::steady_clock;

// The step of a bot's run unless --fixed-dt says otherwise: the game's 60 frames a second.
constexpr double kBotFixedDt = 1.0 / 60.0;

// What the loop drives besides the world: the window (none when headless without a
// screenshot) and the renderer that can read the frame back.
struct Output {
    Engine::Window* window = nullptr;
    Engine::Renderer* renderer = nullptr;
    std::filesystem::path screenshot;
};

// Writes the frame just drawn (before it is shown) to the screenshot file.
bool WriteScreenshot(const Output& output) {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!output.renderer->ReadScreenPixels(rgba, width, height)) {
        std::fprintf(stderr, "shinebox: the frame cannot be read back for the screenshot\n");
        return false;
    }
    // The window shows no transparency.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    std::string error;
    if (!Engine::TextureFile::WritePng(output.screenshot, width, height, rgba, error)) {
        std::fprintf(stderr, "shinebox: %s\n", error.c_str());
        return false;
    }
    Engine::Log::Info("Screenshot {} ({}x{})", output.screenshot.string(), width, height);
    return true;
}

// Game time after which the start is over (the splash, the first GamePlay frames).
constexpr double kStartSeconds = 3.0;

// From now on blocks of 128 KiB and more (mesh arrays, pictures, triangle trees) get pages of
// their own, which go back to the system when freed. By default glibc raises that threshold to
// the largest block freed so far, and the arrays of models freed once uploaded, dropped from a
// cache or built for a moment then stay in the heap as free space: about 13 MiB of the resident
// set over a 40-level run. Not during the start: fresh pages for each of its many model arrays
// cost it about 13 % more CPU.
void ReturnBigBlocksWhenFreed() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

// Runs frames until the frame budget is spent, the driver (a bot) has finished or the game asks
// to quit; returns the exit code.
int RunLoop(Engine::World& world, const Options& options, const Output& output,
            FrameDriver* driver) {
    auto last = Clock::now();
    int untilSceneFrames = 0;  // frames begun in the --until-scene scene
    bool started = false;
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        double dt = options.fixedDt;
        const auto now = Clock::now();
        if (dt <= 0.0) {
            dt = std::chrono::duration<double>(now - last).count();
        }
        last = now;
        if (output.window) {
            output.window->PumpEvents();
        }
        if (!options.untilScene.empty() && world.activeScene().name() == options.untilScene) {
            ++untilSceneFrames;
        }
        const bool inUntilScene = untilSceneFrames >= options.sceneFrames;
        if (driver) {
            driver->BeforeFrame(world);
            try {
                world.Frame(dt);
            } catch (const std::exception& error) {
                return driver->Finish({false, error.what()});
            }
            driver->AfterFrame(world);
        } else {
            world.Frame(dt);
        }
        if (!started && world.time().unscaledTime >= kStartSeconds) {
            started = true;
            ReturnBigBlocksWhenFreed();
        }
        const bool driverDone = driver && driver->Finished();
        const bool lastFrame = world.quitRequested() || inUntilScene || driverDone ||
                               (options.frames >= 0 && frame + 1 == options.frames);
        if (lastFrame && !output.screenshot.empty() && !WriteScreenshot(output)) {
            return 1;
        }
        if (output.window && !output.window->offscreen()) {
            output.window->SwapBuffers();
        }
        if (driver && (driverDone || world.quitRequested())) {
            return driver->Finish({!driverDone, {}});
        }
        if (world.quitRequested() || inUntilScene) {
            break;
        }
        const int fps = world.time().targetFrameRate;
        if (!options.headless && fps > 0) {
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(1.0 / fps)));
        }
    }
    if (driver) {
        // The frame budget (--frames) ran out first.
        return driver->Finish({false, {}});
    }
    return 0;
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

// Runs the remote configuration's start-up sequence until every record has been read (from the
// source, the cache of an earlier run, or the defaults) and prints the live records as one line
// of JSON: what a start of the game would use.
// A source given and not reached or not usable (missing, malformed) exits 1; the check reads the
// cache of earlier starts but never writes it.
int DumpRemote(const Options& options) {
    Engine::World world;
    Engine::InstallDefaultSystems(world);
    Engine::Cloud::RemoteConfigSettings settings;
    settings.address = options.remoteConfig;
    settings.cacheFolder = Engine::Application::persistentDataPath() / "remote-config";
    settings.writeCache = false;
    Engine::Cloud::RemoteConfig* config =
        world.AddSystem(std::make_unique<Engine::Cloud::RemoteConfig>(std::move(settings)));
    const Halvek::RemoteService::RemoteConfigManager* remote = Content::BuildRemoteConfigManager();
    constexpr double kFrame = 0.01;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!Halvek::RemoteService::RemoteConfigManager::IsGetDataCompleted()) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "shinebox: the remote configuration was not read within 30 s\n");
            return 1;
        }
        world.Frame(kFrame);
        std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
    }
    const Engine::Cloud::ConfigInfo info = config->info();
    config->Shutdown(std::chrono::milliseconds(200));
    if (!options.remoteConfig.empty() && !options.offline &&
        info.lastFetchStatus != Engine::Cloud::LastFetchStatus::Success) {
        std::fprintf(stderr, "shinebox: the remote configuration %s cannot be used: %s\n",
                     options.remoteConfig.c_str(), info.lastFetchError.c_str());
        return 1;
    }
    const std::string json = remote->LiveRecordsJson() + "\n";
    std::fputs(json.c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

// The bot the command line asks for, or none.
// Whether `code` names a language of the settings' list.
bool IsKnownLanguage(const std::string& code) {
    for (const LanguageInfo& info : Content::LanguageCatalogue()->listLanguage) {
        if (LanguageCode(info) == code) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<FrameDriver> MakeDriver(const Options& options) {
    if (options.monkeySeconds > 0.0) {
        return std::make_unique<Monkey>(options.monkeySeconds, options.fixedDt, *options.seed);
    }
    if (options.autoplayLevels > 0) {
        Autoplay::Settings settings;
        settings.levels = options.autoplayLevels;
        settings.fixedDt = options.fixedDt;
        settings.seed = *options.seed;
        settings.dataFolder = Engine::Application::persistentDataPath();
        settings.deviceId = Engine::SystemInfo::deviceUniqueIdentifier();
        // All the levels and past the end: every screen of the game on the way.
        settings.everyScreen = options.autoplayLevels > GameConfig::TotalLevel + 1;
        return std::make_unique<Autoplay>(settings);
    }
    if (!options.open.empty()) {
        return std::make_unique<QaOpen>(options.open);
    }
    return nullptr;
}

// Points the outside-world services at what the command line asked for.
void ConfigureServices(const Options& options) {
    Engine::Reachability::SetOffline(options.offline);
    if (options.offline) {
        Engine::Log::Info("Offline: network addresses fail at once");
    }
    Engine::Packages::SetInstalledForQa(options.installedApps);
    Engine::Cloud::CloudApp::Configure({options.remoteConfig, options.analyticsEndpoint});
    Engine::AdSdk::AdSimulation::SetAdsMode(options.ads == AdsOption::Device
                                                ? Engine::AdSdk::AdsMode::Device
                                                : Engine::AdSdk::AdsMode::Simulated);
    Engine::AdSdk::SimulationSettings ads = Engine::AdSdk::AdSimulation::defaultSettings();
    ads.fillRate = options.adFill.value_or(ads.fillRate);
    ads.loadLatency = options.adLatency.value_or(ads.loadLatency);
    Engine::AdSdk::AdSimulation::SetDefaultSettings(ads);
    if (!options.headless) {
        // Sound and links reach the desktop only when a person is in front of it.
        Engine::AudioSystem::SetOutput(Engine::AudioOutput::Device);
        Engine::Web::SetUrlLauncher("xdg-open");
    }
}

}  // namespace

int RunApp(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    Content::RegisterContent();  // the options name scenes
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
    Options options = parsed.options;
    Engine::Log::SetConsoleLevel(options.verbose ? Engine::LogLevel::Info
                                                 : Engine::LogLevel::Warning);
    if (!options.screenshot.empty() && options.frames < 0) {
        options.frames = 1;
    }
    const bool bot = options.autoplayLevels > 0 || options.monkeySeconds > 0.0;
    if (bot) {
        // Bots run at a fixed step from a known seed, so a run can be played again exactly.
        if (options.fixedDt <= 0.0) {
            options.fixedDt = kBotFixedDt;
        }
        if (!options.seed) {
            options.seed = std::random_device()();
        }
    }

    // The game's wall clock: a bot's run has its own, moved by its frames and the days it lets
    // pass; QA may shift either by whole days.
    if (bot) {
        WallClock::Install(options.clockOffsetDays, [] {
            return Engine::World::HasCurrent() ? Engine::Time::realtimeAsDouble() : 0.0;
        });
    } else if (options.clockOffsetDays != 0) {
        WallClock::Install(options.clockOffsetDays);
    }
    struct ClockReset {
        ~ClockReset() { WallClock::Uninstall(); }
    } clockReset;

    Engine::Application::SetHeadless(options.headless);
    Engine::Application::SetPersistentDataPath(options.dataDir.empty() ? Engine::DefaultDataFolder()
                                                                       : options.dataDir);
    const auto& data = Engine::Application::persistentDataPath();
    if (const std::string problem = Engine::PrepareDataFolder(data); !problem.empty()) {
        std::fprintf(stderr, "shinebox: the data folder %s cannot hold the game's files: %s\n",
                     data.c_str(), problem.c_str());
        return 1;
    }
    Engine::Log::OpenFile(data);
    if (options.seed) {
        Engine::Random::InitState(*options.seed);
    }
    if (options.resetData) {
        const int code = ResetData(options.yes);
        Engine::Log::CloseFile();
        return code;
    }
    Engine::Prefs::Open(data / "prefs.json");
    ConfigureServices(options);
    Engine::Screen::SetSize(options.windowWidth, options.windowHeight);
    if (options.safeArea) {
        const auto& [top, bottom, left, right] = *options.safeArea;
        Engine::Screen::SetSafeAreaInsets(top, bottom, left, right);
    }

    // Plain headless runs (and the data dump) need no GL; a window or a screenshot does.
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::RenderBackend> backend;
    const bool needsGl = !options.dumpData && !options.dumpRemote &&
                         (!options.headless || !options.screenshot.empty());
    if (needsGl) {
        Engine::WindowOptions windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        windowOptions.offscreen = options.headless;
        windowOptions.fullscreen = options.fullscreen;
        windowOptions.icon = Engine::Application::assetsPath() / "art" / "app_icon.png";
        std::string error;
        window = Engine::Window::Open(windowOptions, error);
        if (window) {
            backend = Engine::CreateGlRenderBackend(error);
        }
        if (!backend) {
            std::fprintf(stderr, "shinebox: %s needs OpenGL ES 3.0, which is not available: %s\n",
                         options.headless ? "--screenshot" : "the window", error.c_str());
            Engine::Prefs::Close();
            Engine::Log::CloseFile();
            return 1;
        }
    } else {
        backend = std::make_unique<Engine::NullRenderBackend>();
    }

    int exitCode = 0;
    if (options.dumpData) {
        exitCode = DumpData();
    } else if (options.dumpRemote) {
        exitCode = DumpRemote(options);
    } else {
        Engine::World world;
        Engine::InstallDefaultSystems(world);
        Output output;
        output.window = window.get();
        output.renderer = world.AddSystem(std::make_unique<Engine::Renderer>(std::move(backend)));
        // One renderer for the whole run: what only it reads lives on its device alone.
        output.renderer->freeCpuCopies = true;
        output.screenshot = options.screenshot;
        Content::RegisterContent();
        Engine::Log::Info("Assets from {}", Engine::Application::assetsPath().string());
        // The interface art is built beside the program (absent in a build without it).
        if (std::filesystem::exists(Engine::Application::assetsPath() / "art" / "sprites.json")) {
            Engine::SpriteLibrary::LoadBuiltArt();
        }
        const std::string scene = options.scene.empty() ? Content::StartSceneName() : options.scene;
        if (!Engine::World::IsSceneRegistered(scene)) {
            std::fprintf(stderr, "shinebox: there is no scene named '%s'\n", scene.c_str());
            exitCode = 2;
        } else if (!options.open.empty() && (bot || !QaOpen::IsKnown(options.open))) {
            std::string known;
            for (const std::string& name : QaOpen::Names()) {
                known += (known.empty() ? "" : ", ") + name;
            }
            if (bot) {
                std::fprintf(stderr, "shinebox: --open cannot be used with a bot\n");
            } else {
                std::fprintf(stderr, "shinebox: there is no screen named '%s'; known: %s\n",
                             options.open.c_str(), known.c_str());
            }
            exitCode = 2;
        } else if (!options.language.empty() && !IsKnownLanguage(options.language)) {
            std::string known;
            for (const LanguageInfo& info : Content::LanguageCatalogue()->listLanguage) {
                known += (known.empty() ? "" : ", ") + LanguageCode(info);
            }
            std::fprintf(stderr, "shinebox: there is no language '%s'; known: %s\n",
                         options.language.c_str(), known.c_str());
            exitCode = 2;
        } else {
            LanguageManager::startLanguage = options.language;
            // A bot watches the log from before the first scene is built.
            std::unique_ptr<FrameDriver> driver = MakeDriver(options);
            world.LoadScene(scene);
            exitCode = RunLoop(world, options, output, driver.get());
        }
        // Remote work still running gets a bounded moment to finish while the world exists.
        if (auto* config = world.GetSystem<Engine::Cloud::RemoteConfig>()) {
            config->Shutdown(std::chrono::milliseconds(200));
        }
    }
    Engine::Prefs::Close();
    Engine::Log::CloseFile();
    return exitCode;
}

}  // namespace Shinebox
