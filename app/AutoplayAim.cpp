#include "app/AutoplayAim.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace Shinebox {
namespace {

// Patches that face the muzzle less than this (cosine) are seen too edge-on to wash.
constexpr float kMinFacing = 0.2f;
// Dirty vertices of a patch tried before the patch counts as out of reach.
constexpr std::size_t kVertexTries = 4;

}  // namespace

// Patches are numbered by their first vertex, so equal input gives equal numbers. Normals whose
// count differs from the vertices are dropped, and unusable input leaves no patches, which makes
// Pick return nullopt.
void DirtPicker::Setup(const std::vector<glm::vec3>& vertices,
                       const std::vector<glm::vec3>& normals, float cellSize) {
    vertices_ = vertices;
    normals_ = normals.size() == vertices.size() ? normals : std::vector<glm::vec3>{};
    patches_.clear();
    if (vertices.empty() || !(cellSize > 0.0f)) {
        return;
    }
    glm::vec3 low = vertices.front();
    glm::vec3 high = vertices.front();
    for (const glm::vec3& v : vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    const glm::vec3 middle = (low + high) * 0.5f;
    std::map<std::tuple<int, int, int>, int> cells;
    for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
        // Measuring from the low corner keeps cell indices at zero or above: with low x -1 and
        // cell size 0.5, x 0.2 gives 1.2 / 0.5 = 2.4, so cell 2.
        const glm::vec3 cell = glm::floor((vertices[static_cast<std::size_t>(i)] - low) / cellSize);
        const auto key = std::make_tuple(static_cast<int>(cell.x), static_cast<int>(cell.y),
                                         static_cast<int>(cell.z));
        // A new cell gets the current patch count as its index; a known cell keeps its own. Each
        // patch thus holds a vertex, and the mean below never divides by zero.
        auto [it, added] = cells.try_emplace(key, static_cast<int>(patches_.size()));
        if (added) {
            patches_.emplace_back();
        }
        patches_[static_cast<std::size_t>(it->second)].vertices.push_back(i);
    }
    for (Patch& patch : patches_) {
        glm::vec3 sum(0.0f);
        glm::vec3 normal(0.0f);
        for (int i : patch.vertices) {
            const glm::vec3& v = vertices_[static_cast<std::size_t>(i)];
            sum += v;
            normal += normals_.empty() ? v - middle : normals_[static_cast<std::size_t>(i)];
        }
        patch.centre = sum / static_cast<float>(patch.vertices.size());
        const float length = glm::length(normal);
        patch.normal = length > 1e-6f ? normal / length : glm::vec3(0.0f);
    }
}

std::optional<DirtPicker::Choice> DirtPicker::Try(
    const Ranked& ranked, const std::vector<glm::vec4>& colors, const glm::mat4& toWorld,
    const std::function<bool(const glm::vec3&)>& reaches) const {
    const Patch& patch = patches_[static_cast<std::size_t>(ranked.patch)];
    // The patch's dirty vertices, nearest its middle first: the middle is tried first, and when
    // the stream cannot reach it (a fold, a part in front), a few others spread over the patch,
    // as a player sweeps a patch from its edge.
    std::vector<std::pair<float, int>> dirty;
    for (int i : patch.vertices) {
        if (IsDirty(colors[static_cast<std::size_t>(i)])) {
            dirty.emplace_back(glm::distance(vertices_[static_cast<std::size_t>(i)], patch.centre),
                               i);
        }
    }
    if (dirty.empty()) {
        return std::nullopt;
    }
    std::sort(dirty.begin(), dirty.end());
    const std::size_t stride = std::max<std::size_t>(1, dirty.size() / kVertexTries);
    for (std::size_t k = 0, tried = 0; k < dirty.size() && tried < kVertexTries;
         k += stride, ++tried) {
        const int vertex = dirty[k].second;
        const glm::vec3 world =
            glm::vec3(toWorld * glm::vec4(vertices_[static_cast<std::size_t>(vertex)], 1.0f));
        if (reaches(world)) {
            return Choice{ranked.patch, vertex, world, ranked.dirty, ranked.score};
        }
    }
    return std::nullopt;
}

std::optional<DirtPicker::Choice> DirtPicker::Pick(
    const std::vector<glm::vec4>& colors, const glm::mat4& toWorld, const glm::vec3& muzzle,
    const std::function<bool(const glm::vec3&)>& reaches, int keep, float keepShare,
    int maxTests) const {
    if (colors.size() != vertices_.size() || patches_.empty()) {
        return std::nullopt;
    }
    // The inverse transpose keeps normals square to the surface under uneven scale: with scale (2,
    // 1, 1), normal (1, 1, 0) becomes (0.5, 1, 0).
    const glm::mat3 normalToWorld = glm::transpose(glm::inverse(glm::mat3(toWorld)));
    std::vector<Ranked> ranked;
    ranked.reserve(patches_.size());
    for (int p = 0; p < static_cast<int>(patches_.size()); ++p) {
        const Patch& patch = patches_[static_cast<std::size_t>(p)];
        int dirty = 0;
        for (int i : patch.vertices) {
            dirty += IsDirty(colors[static_cast<std::size_t>(i)]) ? 1 : 0;
        }
        if (dirty == 0) {
            continue;
        }
        const glm::vec3 centre = glm::vec3(toWorld * glm::vec4(patch.centre, 1.0f));
        const glm::vec3 normal = normalToWorld * patch.normal;
        const float length = glm::length(normal);
        if (length < 1e-6f) {
            continue;
        }
        const float facing = glm::dot(normal / length, glm::normalize(muzzle - centre));
        if (facing < kMinFacing) {
            continue;
        }
        ranked.push_back({static_cast<float>(dirty) * facing, dirty, p});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        // The patch number breaks ties, since std::sort may leave equal scores in either order.
        return a.score != b.score ? a.score > b.score : a.patch < b.patch;
    });
    int tests = 0;
    for (const Ranked& candidate : ranked) {
        if (tests >= maxTests) {
            break;
        }
        ++tests;
        std::optional<Choice> choice = Try(candidate, colors, toWorld, reaches);
        if (!choice) {
            continue;
        }
        // Stay on the patch being washed while it is still worth it: less travel.
        if (keep >= 0 && keep != candidate.patch) {
            // The kept patch must still be in the ranking, so dirty and facing the muzzle. With a
            // best score of 50 and a share of 0.6, a kept score of 32 stays and 28 does not. If
            // its ray test fails, the better patch is used.
            const auto kept = std::find_if(ranked.begin(), ranked.end(),
                                           [&](const Ranked& r) { return r.patch == keep; });
            if (kept != ranked.end() && kept->score >= keepShare * candidate.score) {
                if (std::optional<Choice> stay = Try(*kept, colors, toWorld, reaches)) {
                    return stay;
                }
            }
        }
        return choice;
    }
    return std::nullopt;
}

void AimSteer::OnPress() {
    // The progress watch goes on across presses: a map that drives the aim away is noticed even
    // when the finger keeps running off the panel.
    if (!calibrated_) {
        // A half-done probe would subtract misses taken under different presses, so it starts
        // over.
        phase_ = Phase::Idle;
    }
}

void AimSteer::Forget() {
    calibrated_ = false;
    phase_ = Phase::Idle;
    map_ = glm::mat2(1.0f);
    sinceBest_ = 0;
    bestError_ = 0.0f;
}

glm::vec2 AimSteer::Step(glm::vec2 pointer, glm::vec2 measured, glm::vec2 target) {
    // The map is learnt on the miss (hit minus target), not on the hit alone: the camera follows
    // the drag a little, which moves both on screen, and the miss hardly feels that.
    const glm::vec2 miss = measured - target;
    if (!calibrated_) {
        // One phase runs per call. With settleFrames 4, the pointer moves along x on call 5 and
        // along y on call 9, and the map is built on call 13.
        switch (phase_) {
            case Phase::Idle:
                phase_ = Phase::SettleX;
                wait_ = settings_.settleFrames;
                before_ = miss;
                ++probes_;
                // Hold still first so the baseline is where the gun points at rest.
                return pointer;
            case Phase::SettleX:
                if (--wait_ > 0) {
                    return pointer;
                }
                before_ = miss;
                phase_ = Phase::SettleY;
                wait_ = settings_.settleFrames;
                return pointer + glm::vec2(settings_.probe, 0.0f);
            case Phase::SettleY:
                if (--wait_ > 0) {
                    return pointer;
                }
                afterX_ = miss;
                phase_ = Phase::SettleEnd;
                wait_ = settings_.settleFrames;
                return pointer + glm::vec2(0.0f, settings_.probe);
            case Phase::SettleEnd: {
                if (--wait_ > 0) {
                    return pointer;
                }
                // glm::mat2 takes columns. With a probe of 18, an x move that changes the miss
                // from (40, 10) to (58, 10) gives the column (1, 0). The y probe starts from the
                // x-probed position, so its baseline is afterX_.
                const glm::mat2 map((afterX_ - before_) / settings_.probe,
                                    (miss - afterX_) / settings_.probe);
                phase_ = Phase::Idle;
                // A map that does not turn (the aim at a stop, no drag seen) is probed again.
                if (std::abs(glm::determinant(map)) > 1e-3f) {
                    map_ = map;
                    calibrated_ = true;
                    sinceBest_ = 0;
                    bestError_ = 0.0f;
                }
                return pointer;
            }
        }
    }
    const glm::vec2 error = target - measured;
    const float size = glm::length(error);
    // A jump of the target (a new patch) starts the progress watch again.
    const bool jumped = glm::distance(target, lastTarget_) > settings_.maxStep;
    lastTarget_ = target;
    // Progress means beating the best error by a tenth: from a best of 100, 95 does not count and
    // 89 does. Frames without progress add up only above three times closeEnough, 18 pixels by
    // default, so jitter near the target does not set off a new probe.
    if (jumped || bestError_ <= 0.0f || size < bestError_ * 0.9f) {
        bestError_ = size;
        sinceBest_ = 0;
    } else if (size > settings_.closeEnough * 3.0f && ++sinceBest_ > settings_.patienceFrames) {
        // No progress: the map learnt is wrong (or the gun changed); learn it again.
        calibrated_ = false;
        phase_ = Phase::Idle;
        return pointer;
    }
    if (size < settings_.closeEnough) {
        bestError_ = size;
        sinceBest_ = 0;
        return pointer;
    }
    // The error is the miss negated, so the inverse map turns it into the pointer move that
    // cancels it. With an identity map and gain 0.35, an error of (40, 0) moves 14 pixels; (100,
    // 0) would move 35 and is cut to maxStep, 24 by default.
    glm::vec2 move = glm::inverse(map_) * error * settings_.gain;
    const float length = glm::length(move);
    if (length > settings_.maxStep) {
        move *= settings_.maxStep / length;
    }
    return pointer + move;
}

}  // namespace Shinebox
