// Renderer benchmarks: the per-frame planning cost and its allocations, and what uploading only
// the changed colour range saves against uploading every colour (the cleaner repaints a few
// vertices of a big mesh every frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Screen.h"
#include "engine/Platform/Window.h"
#include "engine/Render/Camera.h"
#include "engine/Render/GlRenderBackend.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/NullRenderBackend.h"
#include "engine/Render/Primitives.h"
#include "engine/Render/RenderCommandList.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Testing/TestWorld.h"

// Counts heap allocations of this program while `counting` is on (off everywhere else).
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The replacements pair malloc with free; the compiler cannot see that new and delete match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Engine;

// A camera over a grid of `count` boxes, half of them transparent, some with contact shadows.
void BuildGrid(int count) {
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->SetPosition({0, 30, -60});
    cameraObject->transform()->LookAt({0, 0, 0});
    cameraObject->AddComponent<Camera>();
    auto mesh = Primitives::Box();
    auto opaque = std::make_shared<Material>(MaterialKind::Lit);
    auto glass = std::make_shared<Material>(MaterialKind::Transparent);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject* object = GameObject::Create("Box");
        object->transform()->SetPosition({static_cast<float>(i % side - side / 2) * 2.0f, 0.0f,
                                          static_cast<float>(i / side - side / 2) * 2.0f});
        object->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMaterial(i % 2 ? glass : opaque);
        renderer->SetContactShadow(i % 5 == 0);
    }
}

void Render_Plan(benchmark::State& state) {
    Testing::TestWorld test;
    auto* renderer =
        test.world().AddSystem(std::make_unique<Renderer>(std::make_unique<NullRenderBackend>()));
    BuildGrid(static_cast<int>(state.range(0)));
    test.Step(3);  // warm up: uploads, capacities
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        renderer->Render();
        benchmark::DoNotOptimize(renderer->commands().commands.data());
    }
    counting = false;
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load()) / static_cast<double>(state.iterations());
    state.counters["draws"] = static_cast<double>(renderer->commands().draws.size());
}
BENCHMARK(Render_Plan)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Uploading a 200-vertex repaint of a mesh of range(0) vertices to the GL back end: range(1) = 1
// sends the changed range, 0 sends every colour (the simple form). Only the upload runs (no
// drawing), so the number is the upload's own cost.
void Render_ColorUpload(benchmark::State& state) {
    WindowOptions options;
    options.width = options.height = 16;
    options.offscreen = true;
    std::string error;
    auto window = Window::Open(options, error);
    auto backend = window ? CreateGlRenderBackend(error, 0) : nullptr;
    if (!backend) {
        state.SkipWithError(("no OpenGL ES 3.0: " + error).c_str());
        return;
    }
    const int segments = static_cast<int>(std::sqrt(static_cast<double>(state.range(0))));
    auto mesh = Primitives::Plane({4, 4}, segments - 1);
    const std::size_t n = mesh->vertexCount();
    RenderCommandList list;
    list.uploads.push_back(MeshUploadCommand{mesh.get(), {}});
    list.commands.push_back(RenderCommand{RenderCommandType::UploadMesh, 0});
    backend->Execute(list, {16, 16, 0.0f, 1});
    list.commands[0].type = RenderCommandType::UploadColors;

    const bool partial = state.range(1) == 1;
    std::size_t at = 0;
    for (auto _ : state) {
        auto& colors = mesh->MutableColors();
        const std::size_t first = at % (n - 200);
        for (std::size_t i = first; i < first + 200; ++i) {
            colors[i].g = 1.0f - colors[i].g;
        }
        at += 997;
        list.uploads[0].colors = partial ? Mesh::Range{first, 200} : Mesh::Range{0, n};
        backend->Execute(list, {16, 16, 0.0f, 1});
    }
    backend.reset();
    mesh.reset();
    const double bytes = static_cast<double>((partial ? 200 : n) * sizeof(glm::vec4));
    state.counters["bytes/frame"] = bytes;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.SetLabel(partial ? "changed range" : "every colour");
}
BENCHMARK(Render_ColorUpload)
    ->Args({250000, 1})
    ->Args({250000, 0})
    ->Args({20000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
