// What the GamePlay scene's models hold in CPU memory: the positions, normals, uv, colours and
// triangles of every mesh its objects show (shown or hidden) and the pixels of their textures,
// after the level view, the collection, the room and the auction hall were drawn; and how much
// of it is readable, which is what stays in the app once everything was drawn (its renderer
// frees the CPU copy of what only it reads: Renderer::freeCpuCopies). This renderer frees
// nothing, so the models the process caches stay whole for the benchmarks after it. The timed
// part is one frame of the collection view.
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_set>

#include "content/Content.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Material.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/NullRenderBackend.h"
#include "engine/Render/Renderer.h"
#include "engine/Render/Texture.h"
#include "engine/Testing/TestWorld.h"
#include "game/gameplay/GameManager.h"
#include "game/home/HomeManager.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

void GamePlaySceneModels(benchmark::State& state) {
    Engine::Testing::TestWorld test;
    Engine::Screen::SetSize(540, 960);
    test.world().AddSystem(
        std::make_unique<Engine::Renderer>(std::make_unique<Engine::NullRenderBackend>()));
    Content::RegisterContent();
    test.world().LoadScene("GamePlay");
    const bool ready = test.StepUntil(
        [] {
            const GameManager* flow = GameManager::TryInstance();
            return flow && flow->gameplayStatus == GameManager::GamePlayState::playing;
        },
        3000);
    HomeManager* home = test.world().FindObjectOfType<HomeManager>();
    if (!ready || !home) {
        state.SkipWithError("the first level did not start");
        return;
    }
    test.RunFor(3.0);  // the level view with the gun come in
    for (CamPosType view :
         {CamPosType::Collection, CamPosType::Decor, CamPosType::Auction, CamPosType::Collection}) {
        home->CamSetup(view);
        test.Step(3);
    }
    for (auto _ : state) {
        test.Step();
    }
    std::unordered_set<const Engine::Mesh*> meshes;
    std::unordered_set<const Engine::Texture*> textures;
    for (const Engine::MeshFilter* filter :
         test.world().FindObjectsOfType<Engine::MeshFilter>(true)) {
        if (filter->mesh()) {
            meshes.insert(filter->mesh().get());
        }
        if (const auto* renderer = filter->GetComponent<Engine::MeshRenderer>()) {
            for (const auto& material : renderer->materials()) {
                if (material && material->texture) {
                    textures.insert(material->texture.get());
                }
            }
        }
    }
    double meshBytes = 0, readableMeshBytes = 0, textureBytes = 0, readableTextureBytes = 0;
    for (const Engine::Mesh* mesh : meshes) {
        meshBytes += static_cast<double>(mesh->cpuBytes());
        readableMeshBytes += mesh->readable() ? static_cast<double>(mesh->cpuBytes()) : 0.0;
    }
    for (const Engine::Texture* texture : textures) {
        const auto bytes = static_cast<double>(texture->pixels().capacity());
        textureBytes += bytes;
        readableTextureBytes += texture->readable() ? bytes : 0.0;
    }
    state.counters["meshes"] = static_cast<double>(meshes.size());
    state.counters["mesh_MiB"] = meshBytes / kMiB;
    state.counters["mesh_readable_MiB"] = readableMeshBytes / kMiB;
    state.counters["textures"] = static_cast<double>(textures.size());
    state.counters["texture_MiB"] = textureBytes / kMiB;
    state.counters["texture_readable_MiB"] = readableTextureBytes / kMiB;
}
BENCHMARK(GamePlaySceneModels)
    ->Name("ModelMemory/GamePlayScene")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
