// Costs of the physics, fracture and particle kits at the game's sizes: the gun's ray against a
// turning item of tens of thousands of triangles (every frame), building an item's triangle tree
// (once per mesh), cutting a rock into pieces (at level start, or made ahead) and a piece into
// smaller ones (in the frame of a hammer strike), a physics step with the pieces flying, and a
// particle system's frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Fracture/ShellBuilder.h"
#include "engine/Fracture/ShellFracture.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// A closed sphere of about `triangles` triangles (an item-sized mesh).
std::shared_ptr<Mesh> SphereOf(int triangles) {
    const int rings = std::max(4, static_cast<int>(std::sqrt(triangles / 4.0)));
    const int segments = 2 * rings;
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int r = 0; r <= rings; ++r) {
        const float theta = std::numbers::pi_v<float> * r / rings;
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * std::numbers::pi_v<float> * s / segments;
            vertices.emplace_back(std::sin(theta) * std::cos(phi), std::cos(theta),
                                  std::sin(theta) * std::sin(phi));
        }
    }
    auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (segments + 1) + s); };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            indices.insert(indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s), at(r, s + 1),
                                           at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

void MeshTreeBuild(benchmark::State& state) {
    Testing::TestWorld test;
    const auto mesh = SphereOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GameObject* item = GameObject::Create("Item");
        item->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
        Physics::SyncTransforms();
        state.PauseTiming();
        test.world().DestroyImmediate(item);
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(mesh->triangleCount());
}
BENCHMARK(MeshTreeBuild)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The turntable turns, then the gun casts: the query brings the collider up to date first.
void RaycastTurningItem(benchmark::State& state) {
    Testing::TestWorld test;
    GameObject* table = GameObject::Create("Turntable");
    GameObject* item = GameObject::Create("Item", table->transform());
    item->transform()->SetLocalScale(glm::vec3(1.5f, 2.0f, 1.0f));
    item->AddComponent<MeshCollider>()->SetSharedMesh(SphereOf(static_cast<int>(state.range(0))));
    int hits = 0;
    for (auto _ : state) {
        table->transform()->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), true);
        const auto hit = Physics::Raycast(glm::vec3(0.2f, 0.3f, -5.0f), glm::vec3(0, 0, 1));
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    if (hits != state.iterations()) {
        state.SkipWithError("a ray missed the item");
    }
}
BENCHMARK(RaycastTurningItem)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

void SplitRock(benchmark::State& state) {
    const auto rock = ShellBuilder::Rock(ShellBuilder::RockPreset(RockShape::Square, 3));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ShellFracture::Split(*rock, {static_cast<int>(state.range(0)), 7u}));
    }
    state.counters["triangles"] = static_cast<double>(rock->triangleCount());
}
BENCHMARK(SplitRock)->Arg(14)->Unit(benchmark::kMillisecond);

// A hammer strike cuts one piece of the rock into four.
void SplitPiece(benchmark::State& state) {
    const auto rock = ShellBuilder::Rock(ShellBuilder::RockPreset(RockShape::Square, 3));
    const FragmentList pieces = ShellFracture::Split(*rock, {14, 7u});
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShellFracture::Split(*pieces[i++ % pieces.size()].mesh, {4, 9u}));
    }
}
BENCHMARK(SplitPiece)->Unit(benchmark::kMillisecond);

// One fixed step with a shattered rock's pieces flying and landing on a floor.
void StepShatteredRock(benchmark::State& state) {
    Testing::TestWorld test;
    Time::SetFixedDeltaTime(0.02f);
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(glm::vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(glm::vec3(30, 1, 30));
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition(glm::vec3(0, 2, 0));
    auto* body = rock->AddComponent<FractureBody>();
    body->mesh = ShellBuilder::Rock(ShellBuilder::RockPreset(RockShape::Square, 3));
    body->pieceCount = static_cast<int>(state.range(0));
    body->Demolish();
    PhysicsWorld& physics = PhysicsWorld::Of(test.world());
    for (auto _ : state) {
        physics.FixedStep(0.02);
    }
    state.counters["pieces"] = static_cast<double>(body->fragmentObjects().size());
}
BENCHMARK(StepShatteredRock)->Arg(14)->Arg(40)->Unit(benchmark::kMicrosecond);

// A frame of a system holding N particles: the simulation step plus its billboards.
void ParticleFrame(benchmark::State& state) {
    Testing::TestWorld test;
    auto* system = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
    system->main.maxParticles = static_cast<int>(state.range(0));
    system->main.startLifetime = 1e6f;
    system->main.gravityModifier = 1.0f;
    system->sizeOverLifetime.enabled = true;
    system->sizeOverLifetime.size = MinMaxCurve::FromCurve({{0, 1}, {1, 0}});
    system->emission.rateOverTime = 0.0f;
    system->Emit(static_cast<int>(state.range(0)));
    Mesh quads;
    for (auto _ : state) {
        system->Step();
        system->BuildBillboards(quads, glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ParticleFrame)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
