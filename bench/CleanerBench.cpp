// The cleaner's per-frame cost: painting at the stream's hit point and handing the colours to the
// mesh, by the indexed form and by walking every vertex, on a turning item sprayed along a path.
#include "CleanerBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Render/Mesh.h"
#include "engine/Render/ModelLoader.h"
#include "game/gameplay/VertexPaint.h"

namespace {

constexpr float kRadius = 1.0f;                // the level's paint radius (world units)
constexpr float kTurnDegreesPerSecond = 5.0f;  // the turntable's default speed
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kPathFrames = 600;  // ten seconds of spraying, then the path repeats

struct SprayFrame {
    glm::mat4 pose;
    glm::vec3 hit;
};

// An item on the turntable and where the stream hits it frame after frame.
struct Scenario {
    std::vector<glm::vec3> vertices;  // local units
    float localRadius = kRadius;
    std::vector<SprayFrame> frames;
};

float Wave(float seconds, float period) {
    return std::sin(glm::two_pi<float>() * seconds / period);
}

glm::mat4 TurntablePose(int frame, const glm::mat4& itemLocal) {
    const float yaw =
        glm::radians(kTurnDegreesPerSecond * kFrameSeconds * static_cast<float>(frame));
    return glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)) * itemLocal;
}

// --- The synthetic item: a turned vase of exactly n vertices, ring by ring ---

float VaseRadius(float y, float height) {
    const float u = y / height;
    return height * (0.2f + 0.07f * std::sin(glm::two_pi<float>() * (1.3f * u + 0.1f)) + 0.03f * u);
}

// The divisor of n closest to `want` (segments per ring).
std::size_t ClosestDivisor(std::size_t n, double want) {
    std::size_t best = 1;
    for (std::size_t d = 1; d * d <= n; ++d) {
        if (n % d != 0) {
            continue;
        }
        for (const std::size_t c : {d, n / d}) {
            if (std::abs(static_cast<double>(c) - want) <
                std::abs(static_cast<double>(best) - want)) {
                best = c;
            }
        }
    }
    return best;
}

Scenario MakeVase(std::size_t n, float height) {
    // Rings and segments spaced about evenly on the surface.
    const double circumference = glm::two_pi<double>() * 0.2 * height;
    const std::size_t segments =
        ClosestDivisor(n, std::sqrt(static_cast<double>(n) * circumference / height));
    const std::size_t rings = n / segments;
    Scenario s;
    s.vertices.reserve(n);
    for (std::size_t r = 0; r < rings; ++r) {
        const float y = height * static_cast<float>(r) /
                        static_cast<float>(std::max<std::size_t>(rings - 1, 1));
        const float radius = VaseRadius(y, height);
        for (std::size_t k = 0; k < segments; ++k) {
            const float a =
                glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
            s.vertices.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
        }
    }
    // The player sweeps the stream over the side facing the gun (-z) while the item turns.
    for (int f = 0; f < kPathFrames; ++f) {
        const float t = kFrameSeconds * static_cast<float>(f);
        const glm::mat4 pose = TurntablePose(f, glm::mat4(1.0f));
        const float y = height * (0.5f + 0.42f * Wave(t, 5.3f));
        const float azimuth = -glm::half_pi<float>() + 0.7f * Wave(t, 1.7f);
        const glm::vec3 worldDirection(std::cos(azimuth), 0.0f, std::sin(azimuth));
        const glm::vec3 local =
            glm::vec3(glm::inverse(pose) * glm::vec4(worldDirection, 0.0f)) * VaseRadius(y, height);
        s.frames.push_back({pose, glm::vec3(pose * glm::vec4(local.x, y, local.z, 1.0f))});
    }
    return s;
}

// --- A model file: brought to the same height and hit by rays from the gun ---

bool RayTriangle(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a,
                 const glm::vec3& b, const glm::vec3& c, float& t) {
    const glm::vec3 e1 = b - a, e2 = c - a;
    const glm::vec3 p = glm::cross(direction, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    const float inv = 1.0f / det;
    const glm::vec3 s = origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f) {
        return false;
    }
    t = glm::dot(e2, q) * inv;
    return t > 0.0f;
}

std::unique_ptr<Scenario> MakeModelScenario(const Engine::Mesh& mesh, float height) {
    const Engine::Bounds bounds = mesh.bounds();
    const glm::vec3 size = bounds.size();
    const float largest = std::max({size.x, size.y, size.z});
    if (!(largest > 0.0f)) {
        return nullptr;
    }
    const float scale = height / largest;
    // Stand the model on the turntable, centred on its axis.
    const glm::vec3 foot(bounds.center.x, bounds.min().y, bounds.center.z);
    const glm::mat4 itemLocal =
        glm::translate(glm::scale(glm::mat4(1.0f), glm::vec3(scale)), -foot);
    auto s = std::make_unique<Scenario>();
    s->vertices = mesh.vertices();
    s->localRadius = kRadius / scale;
    const glm::vec3 gun(0.0f, 0.5f * height * size.y / largest, -3.0f * height);
    for (int f = 0; f < kPathFrames; ++f) {
        const float t = kFrameSeconds * static_cast<float>(f);
        const glm::mat4 pose = TurntablePose(f, itemLocal);
        const glm::vec3 aim(0.4f * height * Wave(t, 1.7f),
                            height * size.y / largest * (0.5f + 0.42f * Wave(t, 5.3f)), 0.0f);
        const glm::mat4 toLocal = glm::inverse(pose);
        const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(gun, 1.0f));
        const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(aim - gun, 0.0f));
        float nearest = std::numeric_limits<float>::max();
        for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
            const std::vector<std::uint32_t>& tri = mesh.GetTriangles(sub);
            for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
                float hitT;
                if (RayTriangle(origin, direction, s->vertices[tri[i]], s->vertices[tri[i + 1]],
                                s->vertices[tri[i + 2]], hitT) &&
                    hitT < nearest) {
                    nearest = hitT;
                }
            }
        }
        if (nearest < std::numeric_limits<float>::max()) {  // a miss does not paint
            const glm::vec3 local = origin + direction * nearest;
            s->frames.push_back({pose, glm::vec3(pose * glm::vec4(local, 1.0f))});
        }
    }
    if (s->frames.empty()) {
        return nullptr;
    }
    return s;
}

// --- The benchmarks ---

// Per paint: vertices painted, vertices measured and colours marked for upload.
void ReportPerPaint(benchmark::State& state, const Scenario& s, double painted, double visited,
                    double uploaded) {
    state.counters["vertices"] = static_cast<double>(s.vertices.size());
    state.counters["painted"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
    state.counters["visited"] = benchmark::Counter(visited, benchmark::Counter::kAvgIterations);
    state.counters["uploaded"] = benchmark::Counter(uploaded, benchmark::Counter::kAvgIterations);
}

std::shared_ptr<Engine::Mesh> MeshOf(const Scenario& s) {
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->SetVertices(s.vertices);
    return mesh;
}

// The indexed form paints the mesh's colours in place and marks the changed range.
void Indexed(benchmark::State& state, const Scenario* s) {
    const std::shared_ptr<Engine::Mesh> mesh = MeshOf(*s);
    VertexPaint paint;
    paint.Setup(mesh, s->localRadius);
    mesh->TakeColorChanges();
    double painted = 0, visited = 0, uploaded = 0;
    std::vector<Engine::Mesh::Range> ranges;
    std::size_t frame = 0;
    for (auto _ : state) {
        const SprayFrame& f = s->frames[frame];
        frame = frame + 1 == s->frames.size() ? 0 : frame + 1;
        const VertexPaint::Result result = paint.Paint(f.pose, f.hit, kRadius);
        // What the renderer uploads: the runs of changed blocks.
        ranges.clear();
        mesh->TakeColorChanges(ranges);
        std::size_t uploadCount = 0;
        for (const Engine::Mesh::Range& range : ranges) {
            uploadCount += range.count;
        }
        benchmark::DoNotOptimize(uploadCount);
        painted += static_cast<double>(result.paintedCount);
        visited += static_cast<double>(result.visitedCount);
        uploaded += static_cast<double>(uploadCount);
    }
    ReportPerPaint(state, *s, painted, visited, uploaded);
}

// The all-vertex form as the cleaner's rules describe it: paint a working colour array, then
// write the whole array back to the mesh.
void AllVertices(benchmark::State& state, const Scenario* s) {
    std::vector<glm::vec4> colors(s->vertices.size(), VertexPaint::dirtyColor);
    const std::shared_ptr<Engine::Mesh> mesh = MeshOf(*s);
    mesh->SetColors(colors);
    double painted = 0, visited = 0, uploaded = 0;
    std::size_t frame = 0;
    for (auto _ : state) {
        const SprayFrame& f = s->frames[frame];
        frame = frame + 1 == s->frames.size() ? 0 : frame + 1;
        const VertexPaint::Result result =
            VertexPaint::PaintAllVertices(s->vertices, colors, f.pose, f.hit, kRadius);
        std::copy(colors.begin(), colors.end(), mesh->MutableColors().begin());
        mesh->MarkColorsChanged(0, colors.size());
        const Engine::Mesh::Range upload = mesh->TakeColorChanges();
        benchmark::DoNotOptimize(upload);
        painted += static_cast<double>(result.paintedCount);
        visited += static_cast<double>(result.visitedCount);
        uploaded += static_cast<double>(upload.count);
    }
    ReportPerPaint(state, *s, painted, visited, uploaded);
}

// The all-vertex walk alone, painting the mesh's colours in place (no write-back copy): how much
// of the all-vertex cost is the walk itself.
void AllVerticesInPlace(benchmark::State& state, const Scenario* s) {
    const std::shared_ptr<Engine::Mesh> mesh = MeshOf(*s);
    mesh->SetColors(std::vector<glm::vec4>(s->vertices.size(), VertexPaint::dirtyColor));
    std::size_t frame = 0;
    for (auto _ : state) {
        const SprayFrame& f = s->frames[frame];
        frame = frame + 1 == s->frames.size() ? 0 : frame + 1;
        benchmark::DoNotOptimize(VertexPaint::PaintAllVertices(s->vertices, mesh->MutableColors(),
                                                               f.pose, f.hit, kRadius));
        mesh->MarkColorsChanged(0, s->vertices.size());
        benchmark::DoNotOptimize(mesh->TakeColorChanges());
    }
}

// What a level pays once: index the vertices and make every colour red.
void IndexBuild(benchmark::State& state, const Scenario* s) {
    const std::shared_ptr<Engine::Mesh> mesh = MeshOf(*s);
    for (auto _ : state) {
        VertexPaint paint;  // a fresh index: no memory reused
        paint.Setup(mesh, s->localRadius);
        benchmark::DoNotOptimize(paint.grid().order().data());
    }
    state.counters["vertices"] = static_cast<double>(s->vertices.size());
}

void Register(const std::string& suffix, const Scenario* s) {
    benchmark::RegisterBenchmark(("Cleaner/Indexed/" + suffix).c_str(), Indexed, s)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Cleaner/AllVertices/" + suffix).c_str(), AllVertices, s)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Cleaner/AllVerticesInPlace/" + suffix).c_str(),
                                 AllVerticesInPlace, s)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Cleaner/IndexBuild/" + suffix).c_str(), IndexBuild, s)
        ->Unit(benchmark::kMillisecond);
}

// Scenarios live as long as the program; they are built before any benchmark runs.
std::vector<std::unique_ptr<Scenario>> scenarios;

}  // namespace

bool RegisterCleanerBenchmarks(const CleanerBenchOptions& options) {
    for (const std::size_t n : {10000u, 100000u, 1000000u}) {
        scenarios.push_back(std::make_unique<Scenario>(MakeVase(n, options.itemHeight)));
        Register(std::to_string(n), scenarios.back().get());
    }
    if (options.meshPath.empty()) {
        return true;
    }
    const std::shared_ptr<Engine::Mesh> mesh = Engine::ModelLoader::Load(options.meshPath);
    if (!mesh) {
        return false;  // the loader said why
    }
    std::unique_ptr<Scenario> model = MakeModelScenario(*mesh, options.itemHeight);
    if (!model) {
        std::fprintf(stderr, "%s: the stream never hits this model\n", options.meshPath.c_str());
        return false;
    }
    scenarios.push_back(std::move(model));
    Register(mesh->name, scenarios.back().get());
    return true;
}
