#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace Shinebox {

// Chooses where the gun washes next: the dirtiest patch of the item that the stream can reach.
// The item's vertices are binned once per level into cubes of its own space about one cleaning
// radius wide (the patches); each pick counts the dirty vertices of every patch (green 0.8 or
// less, the cleaner's rule for not clean) and weighs them by how squarely the patch faces the
// muzzle, walks the patches from the best down and takes the first that the caller's ray test
// says the stream reaches, aiming at its dirty vertex nearest the patch's middle (or, when that
// one is hidden, at one of a few others spread over the patch). Patches seen
// edge-on or from behind are skipped.
class DirtPicker {
public:
    struct Choice {
        int patch = -1;
        int vertex = -1;
        glm::vec3 world{0.0f};  // the vertex in world space
        int dirty = 0;          // dirty vertices in the patch
        float score = 0.0f;     // dirty vertices times the facing cosine
    };

    // `normals` may be empty (then the direction from the item's middle stands in for them).
    void Setup(const std::vector<glm::vec3>& vertices, const std::vector<glm::vec3>& normals,
               float cellSize);
    bool ready() const { return !patches_.empty(); }
    int patchCount() const { return static_cast<int>(patches_.size()); }
    const std::vector<int>& PatchVertices(int patch) const {
        return patches_[static_cast<std::size_t>(patch)].vertices;
    }

    // `colors` one per vertex; `toWorld` the item's local-to-world matrix; `reaches(world)` tells
    // whether the stream from `muzzle` meets the item at that point. At most `maxTests` patches
    // are ray-tested. `keep` (a patch of the last choice) is kept while it is still at least
    // `keepShare` of the best reachable patch's score. nullopt when nothing dirty is
    // reachable.
    std::optional<Choice> Pick(const std::vector<glm::vec4>& colors, const glm::mat4& toWorld,
                               const glm::vec3& muzzle,
                               const std::function<bool(const glm::vec3&)>& reaches, int keep = -1,
                               float keepShare = 0.6f, int maxTests = 24) const;

    static bool IsDirty(const glm::vec4& color) { return !(color.g > 0.8f); }

private:
    struct Patch {
        std::vector<int> vertices;
        glm::vec3 centre{0.0f};
        glm::vec3 normal{0.0f};  // mean of the vertex normals, local
    };

    struct Ranked {
        float score;
        int dirty;
        int patch;
    };
    std::optional<Choice> Try(const Ranked& ranked, const std::vector<glm::vec4>& colors,
                              const glm::mat4& toWorld,
                              const std::function<bool(const glm::vec3&)>& reaches) const;

    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<Patch> patches_;
};

// Steers the pointer so that a measured screen point (where the stream hits) follows a target
// screen point, when the miss between them moves with the pointer through a map the bot does not
// know (the gun's aim follows the drag by the gun's own rules, and the camera follows a little
// too). The map is learnt by probing: after a settling pause the pointer moves a little along x,
// then along y, and the changes of the miss give the map's two columns; from then on each frame
// moves the pointer by a share of the miss brought back through the map, at most `maxStep`
// pixels. When the miss stops shrinking (across presses too) the map is learnt again. Screen
// pixels throughout.
class AimSteer {
public:
    struct Settings {
        float gain = 0.35f;        // share of the error corrected per frame
        float maxStep = 24.0f;     // pixels the pointer moves per frame at most
        float probe = 18.0f;       // pixels of each probing move (past the drag threshold)
        int settleFrames = 4;      // frames to wait for the gun after each probing move
        int patienceFrames = 45;   // frames without progress before probing again
        float closeEnough = 6.0f;  // pixels of error that count as on target
    };

    AimSteer() = default;
    explicit AimSteer(const Settings& settings) : settings_(settings) {}

    // Where to put the pointer this frame, given where it is, where the stream hits now and
    // where it should hit.
    glm::vec2 Step(glm::vec2 pointer, glm::vec2 measured, glm::vec2 target);
    // A new press: the map learnt stays.
    void OnPress();
    // Forget the map (a new level: the camera and gun may differ).
    void Forget();

    bool calibrated() const { return calibrated_; }
    const glm::mat2& map() const { return map_; }
    int probes() const { return probes_; }

private:
    enum class Phase { Idle, SettleX, SettleY, SettleEnd };

    Settings settings_;
    Phase phase_ = Phase::Idle;
    int wait_ = 0;
    glm::vec2 before_{0.0f};
    glm::vec2 afterX_{0.0f};
    glm::mat2 map_{1.0f};  // measured pixels per pointer pixel, columns x and y
    bool calibrated_ = false;
    int probes_ = 0;
    float bestError_ = 0.0f;
    int sinceBest_ = 0;
    glm::vec2 lastTarget_{0.0f};
};

}  // namespace Shinebox
