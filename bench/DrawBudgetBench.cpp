// The draw budget of each view of the game on the real GL back end (an offscreen surface, drawn
// by the system's OpenGL ES driver): draw calls, triangles, texture binds and shader switches of
// one frame, with the frame's time (CPU plus the driver; with a software driver the time is
// mostly rasterising). A mid-range phone manages about 150 draw calls and 300 k triangles a
// frame at 60 frames a second.
//
// To look at what is counted: SHINEBOX_DRAW_LIST=1 prints each view's draws (the object, its
// material, its mesh's size) to stderr, and SHINEBOX_DRAW_SHOTS=DIR writes each view's last
// frame to DIR/<view>.png.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Platform/Window.h"
#include "engine/Render/GlRenderBackend.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/Render/TextureFile.h"
#include "engine/Render/UiDrawList.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/CrackFragment.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerInput.h"
#include "game/gameplay/Smashing.h"
#include "game/home/CollectionManager.h"
#include "game/home/HomeManager.h"

namespace {

using Engine::Testing::TestWorld;

// The GamePlay scene drawn through GL into an offscreen surface of the game's window size.
struct GlGame {
    // Either the whole scene is ready when this returns or `error` is set. After a failure
    // `renderer` and `flow` are still null, so callers must check `error` before they use any
    // other member.
    GlGame() {
        Engine::WindowOptions options;
        options.width = 540;
        options.height = 960;
        options.offscreen = true;
        std::string failure;
        window = Engine::Window::Open(options, failure);
        // With no window the back end is not tried, so one null check below covers both steps and
        // `failure` is not touched by a second attempt.
        std::unique_ptr<Engine::RenderBackend> backend =
            window ? Engine::CreateGlRenderBackend(failure) : nullptr;
        if (!backend) {
            error = "no OpenGL ES 3.0: " + failure;
            return;
        }
        Engine::Screen::SetSize(options.width, options.height);
        // The world takes ownership of the renderer. The raw pointer kept here is only for reading
        // its statistics, commands and pixels later.
        renderer = test.world().AddSystem(std::make_unique<Engine::Renderer>(std::move(backend)));
        Content::RegisterContent();
        // The built art is optional: without sprites.json the scene still loads and is measured,
        // only without that art.
        if (std::filesystem::exists(Engine::Application::assetsPath() / "art" / "sprites.json")) {
            Engine::SpriteLibrary::LoadBuiltArt();
        }
        // A static flag, set before the scene loads so that it already holds when the scene's
        // objects first run.
        HomeManager::startGame = true;
        test.world().LoadScene("GamePlay");
        test.Step(3);
        flow = GameManager::Instance();
    }

    // Needs a `GlGame` built without error, since `flow` is used unchecked. The level number is
    // stored first because `SetUpStart` is given no level of its own.
    void StartLevel(int level) {
        GameData::Instance()->SetCurrentLevel(level);
        flow->SetUpStart(true);
        test.Step(2);
    }

    // The finger down on the level screen's touch panel, circling, so the gun sprays.
    bool PressPanel() {
        GameplayMenu* menu = nullptr;
        // The predicate stores what it finds in `menu`, so after a successful wait `menu` and its
        // `playerInput` are known to be set and the code below uses them unchecked.
        const bool open = test.StepUntil(
            [&] {
                menu = test.world().FindObjectOfType<GameplayMenu>();
                return menu && menu->playerInput && menu->playerInput->isActiveAndEnabled() &&
                       flow->gameplayStatus == GameManager::GamePlayState::playing;
            },
            600);
        if (!open) {
            return false;
        }
        const auto* panel =
            static_cast<const Engine::UI::RectTransform*>(menu->playerInput->transform());
        const bool pressable = test.StepUntil(
            [&] {
                // The layout is brought up to date before the rectangle is read, so `centre`
                // matches where the panel is in this frame. The last value found stays in the
                // member, and `Circle` moves around it.
                Engine::UI::Canvas::ForceUpdateCanvases();
                centre = panel->worldRect().center();
                const Engine::GameObject* top = Engine::UI::EventSystem::RaycastTop(centre);
                // Something else lying over the panel would take the press, so the wait goes on
                // until the topmost hit at the centre belongs to the panel.
                return top && top->transform()->IsChildOf(panel);
            },
            600);
        // The press is sent even when the wait ran out; the caller learns of that from the
        // returned `pressable`.
        Engine::Input::PointerDown(0, centre);
        test.Step(2);
        return pressable;
    }
    void Circle(long frame) {
        // The angle grows by 0.05 radians a frame, so a full turn takes about 126 frames. Frame 0
        // puts the finger 12 units to the right of `centre`.
        const float t = static_cast<float>(frame) * 0.05f;
        Engine::Input::PointerMove(0, centre + glm::vec2(std::cos(t), std::sin(t)) * 12.0f);
    }

    // Declared before `test` and so destroyed after it: the renderer owned by the test world goes
    // while its window still exists.
    std::unique_ptr<Engine::Window> window;
    TestWorld test;
    Engine::Renderer* renderer = nullptr;
    GameManager* flow = nullptr;
    glm::vec2 centre{0.0f};
    std::string error;
};

// The last frame's draws, one line per kind: "<count> <object> | <material> | <mesh's vertices>,
// <the sub-mesh's triangles>".
void ListDraws(const std::string& view, const Engine::RenderCommandList& list) {
    // Draws with the same text share one entry, so three equal draws print as one line with the
    // count 3. The map also sorts the lines by text, which makes two listings easy to compare.
    std::map<std::string, int> lines;
    for (const Engine::RenderCommand& command : list.commands) {
        if (command.type == Engine::RenderCommandType::DrawMesh) {
            // `index` counts within the array of the command's own type: `draws` here,
            // `interfaceLists` below. The type must be checked before it is used.
            const Engine::DrawMeshCommand& draw = list.draws[command.index];
            const std::string object =
                draw.renderer ? draw.renderer->gameObject()->name() : std::string("(batch)");
            // Three indices make a triangle, so a sub-mesh of 36 indices is listed with 12.
            ++lines[object + " | " + (draw.material ? draw.material->name : "") + " | " +
                    std::to_string(draw.mesh->vertexCount()) + " vertices, " +
                    std::to_string(draw.mesh->indexCount(draw.subMesh) / 3) + " triangles"];
        } else if (command.type == Engine::RenderCommandType::DrawContactShadow) {
            ++lines["(contact shadow)"];
        } else if (command.type == Engine::RenderCommandType::DrawInterface) {
            ++lines["(interface list of " +
                    std::to_string(list.interfaceLists[command.index]->commands.size()) + " runs)"];
        }
    }
    std::fprintf(stderr, "%s:\n", view.c_str());
    for (const auto& [line, count] : lines) {
        std::fprintf(stderr, "%5d  %s\n", count, line.c_str());
    }
}

void WriteShot(const std::filesystem::path& file, const Engine::Renderer& renderer) {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    std::string error;
    if (!renderer.ReadScreenPixels(rgba, width, height)) {
        error = "the frame cannot be read back";
    } else {
        // Alpha is every fourth byte, at 3, 7, 11 and so on. It is made opaque so that whatever
        // blending left there does not show as transparency in the PNG.
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            rgba[i] = 255;
        }
        Engine::TextureFile::WritePng(file, width, height, rgba, error);
    }
    // Covers both a failed read and a failed write. The message goes to stderr and the benchmark
    // keeps its result.
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), error.c_str());
    }
}

void Report(benchmark::State& state, const GlGame& game, const std::string& view) {
    // These are the counts of the last frame drawn, not an average over the timed frames.
    const Engine::RenderStats& stats = game.renderer->backend().lastFrameStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["textureBinds"] = stats.textureBinds;
    state.counters["shaderSwitches"] = stats.shaderSwitches;
    // Being set is enough, even to an empty value. This runs after the timed loop, so neither the
    // list nor the picture costs measured time. The library may call a benchmark several times
    // while it settles the iteration count; the list is then printed each time and the picture
    // overwritten.
    if (std::getenv("SHINEBOX_DRAW_LIST")) {
        ListDraws(view, game.renderer->commands());
    }
    if (const char* dir = std::getenv("SHINEBOX_DRAW_SHOTS")) {
        WriteShot(std::filesystem::path(dir) / (view + ".png"), *game.renderer);
    }
}

// Sets `game` up in a view (untimed), then times frames; `frame` runs before each one.
void MeasureView(benchmark::State& state, const std::string& view,
                 const std::function<bool(GlGame&)>& setUp,
                 const std::function<void(GlGame&, long)>& frame = {}) {
    // Each call builds its own window and scene, so no view inherits the scene objects of the one
    // before.
    GlGame game;
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    if (!setUp(game)) {
        state.SkipWithError("the view could not be reached");
        return;
    }
    long n = 0;
    for (auto _ : state) {
        // An empty `frame` means the view needs no input. When given, it runs before the step so
        // that the step sees its input, and its own time is counted.
        if (frame) {
            frame(game, n);
        }
        ++n;
        // The game goes on living while it is timed, so the view the counters describe is the one
        // reached after the last iteration.
        game.test.Step(1);
    }
    Report(state, game, view);
}

void LevelOpening(benchmark::State& state) {
    MeasureView(state, "LevelOpening", [](GlGame& game) {
        game.StartLevel(0);
        game.test.Step(30);
        return game.flow->TargetObject() != nullptr;
    });
}
// The shared "DrawBudget/" prefix lets --benchmark_filter=DrawBudget pick all the views at once.
BENCHMARK(LevelOpening)->Name("DrawBudget/LevelOpening")->Unit(benchmark::kMillisecond);

void MidWash(benchmark::State& state) {
    MeasureView(
        state, "MidWash",
        [](GlGame& game) {
            if (!game.PressPanel()) {  // the first level, opened at once for a new player
                return false;
            }
            // Frames 0 to 119 are sprayed untimed, so timing starts with the washing under way.
            for (long f = 0; f < 120; ++f) {
                game.Circle(f);
                game.test.Step(1);
            }
            return PlayerController::IsInstanceValid() && PlayerController::Instance()->isPressing;
        },
        [](GlGame& game, long frame) { game.Circle(frame + 120); });
}
BENCHMARK(MidWash)->Name("DrawBudget/MidWash")->Unit(benchmark::kMillisecond);

void SmashingRubble(benchmark::State& state) {
    MeasureView(state, "SmashingRubble", [](GlGame& game) {
        game.StartLevel(5);
        game.flow->SetupEggLevel();
        // The pieces are looked up only after the smashing stage has begun; if it does not begin
        // within the limit, the view counts as not reached.
        if (!game.test.StepUntil([&] { return game.flow->isSmashingEgg; }, 200)) {
            return false;
        }
        for (CrackFragment* piece :
             game.flow->crackHolder->gameObject()->GetComponentsInChildren<CrackFragment>()) {
            piece->Crack(glm::vec3(0.0f, 3.0f, -6.0f));
        }
        // Three seconds of game time pass untimed after the pieces are cracked, so the timed
        // frames start from the later state.
        game.test.RunFor(3.0);
        return true;
    });
}
BENCHMARK(SmashingRubble)->Name("DrawBudget/SmashingRubble")->Unit(benchmark::kMillisecond);

void RelicPopup(benchmark::State& state) {
    MeasureView(state, "RelicPopup", [](GlGame& game) {
        game.StartLevel(0);
        auto* registry = Halvek::UIManager::CanvasManager::Instance();
        if (!registry || !registry->Push(eUIName::RareRelicPopup)) {
            return false;
        }
        // A second passes before timing, which keeps the popup's first frames out of the
        // measurement.
        game.test.RunFor(1.0);
        return true;
    });
}
BENCHMARK(RelicPopup)->Name("DrawBudget/RelicPopup")->Unit(benchmark::kMillisecond);

void HomeView(benchmark::State& state) {
    // The view's name differs from the function's: the list heading and the picture, Home.png, use
    // this string.
    MeasureView(state, "Home", [](GlGame& game) {
        HomeManager* home = HomeManager::Instance();
        if (!home) {
            return false;
        }
        home->CamSetup(CamPosType::Home);
        home->HomeSetup(true, true);
        game.test.RunFor(1.5);
        return true;
    });
}
BENCHMARK(HomeView)->Name("DrawBudget/Home")->Unit(benchmark::kMillisecond);

void CollectionView(benchmark::State& state) {
    MeasureView(state, "Collection", [](GlGame& game) {
        HomeManager* home = HomeManager::Instance();
        if (!home) {
            return false;
        }
        // A player twelve items in: the first cabinet full.
        for (int level = 0; level < 12; ++level) {
            GameData::Instance()->AddItemCollect(level);
        }
        // Done after the items are added, so the cabinet is set up with all twelve, levels 0 to
        // 11, already collected.
        if (CollectionManager* collection = CollectionManager::Instance()) {
            collection->SetupCabinet();
        }
        home->CamSetup(CamPosType::Collection);
        game.test.RunFor(1.5);
        return true;
    });
}
BENCHMARK(CollectionView)->Name("DrawBudget/Collection")->Unit(benchmark::kMillisecond);

}  // namespace
