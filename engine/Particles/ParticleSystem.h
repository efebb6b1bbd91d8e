#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/Particles/ParticleCurves.h"
#include "engine/Render/Mesh.h"

namespace Engine {

class Camera;
class Material;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };
// What happens to the object once the system has finished (stopped and every particle gone).
enum class ParticleStopAction { None, Disable, Destroy };
// Emission shapes, in the system's local space; emission runs along +Z unless stated.
enum class ParticleShapeType {
    Sphere,      // from a ball, outward
    Hemisphere,  // from the +Z half of a ball, outward
    Cone,        // from a disc of `radius`, spreading up to `angle` degrees away from +Z
    Box,         // from a box of `boxSize`, along +Z
    Circle,      // from a disc in the XY plane (within `arc` degrees), outward in that plane
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle of the system
    int count = 10;
    int cycles = 1;          // how many times, `interval` seconds apart
    float interval = 0.01f;  // seconds
    float probability = 1.0f;
};

// One live particle. Positions are in the simulation space (local: the system's object).
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float rotation = 0.0f;         // degrees about the view axis
    float angularVelocity = 0.0f;  // degrees per second
    float startSize = 1.0f;
    float size = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 color{1.0f};
    float startLifetime = 1.0f;  // seconds
    float age = 0.0f;            // seconds
    float random = 0.0f;         // 0-1, fixed per particle (picks within random curves)
};

// A particle emitter and simulation. Settings are plain fields grouped like the usual modules
// (set them before Play or between plays); the world steps every playing system after Update
// and routines, in game time (or real time with `main.useUnscaledTime`). Random draws come from
// the system's own generator, seeded from the game's random source at Play (or `randomSeed`), so
// runs under the test clock repeat exactly. Drawn as camera-facing quads (see UpdateDrawing).
class ParticleSystem : public Component {
public:
    struct Main {
        float duration = 5.0f;  // seconds per cycle
        bool looping = true;
        MinMaxCurve startDelay{0.0f};  // seconds
        MinMaxCurve startLifetime{5.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        MinMaxCurve startRotation{0.0f};  // degrees
        MinMaxGradient startColor{glm::vec4(1.0f)};
        float gravityModifier = 0.0f;  // times the physics gravity
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;
        int maxParticles = 1000;
        ParticleStopAction stopAction = ParticleStopAction::None;
    } main;
    struct Emission {
        bool enabled = true;
        MinMaxCurve rateOverTime{10.0f};  // particles per second, over the cycle
        std::vector<ParticleBurst> bursts;
    } emission;
    struct Shape {
        bool enabled = true;
        ParticleShapeType type = ParticleShapeType::Cone;
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // 0: from the surface only, 1: from the whole volume
        float angle = 25.0f;           // degrees
        float arc = 360.0f;            // degrees
        glm::vec3 boxSize{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};  // Euler degrees
    } shape;
    struct VelocityOverLifetime {
        bool enabled = false;
        MinMaxCurve x{0.0f}, y{0.0f}, z{0.0f};  // units per second, added to the motion
        ParticleSimulationSpace space = ParticleSimulationSpace::Local;
    } velocityOverLifetime;
    struct LimitVelocityOverLifetime {
        bool enabled = false;
        float drag = 0.0f;  // velocity loses drag x velocity per second
    } limitVelocityOverLifetime;
    struct SizeOverLifetime {
        bool enabled = false;
        MinMaxCurve size{1.0f};  // times the start size
    } sizeOverLifetime;
    struct ColorOverLifetime {
        bool enabled = false;
        MinMaxGradient color{glm::vec4(1.0f)};  // times the start colour
    } colorOverLifetime;
    struct RotationOverLifetime {
        bool enabled = false;
        MinMaxCurve angularVelocity{0.0f};  // degrees per second
    } rotationOverLifetime;
    struct Renderer {
        bool enabled = true;
        // Sprite name (from the built art); empty or unknown: a soft round dot.
        std::string texture;
        // Replaces the default look (unlit, blended, tinted by the particle colours).
        std::shared_ptr<Material> material;
    } renderer;

    bool useAutoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // Raised once when the system has finished (after the stop action is applied).
    Event<ParticleSystem&> stopped;

    // Starts (or resumes after Pause) this system and, with `withChildren`, those below it.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances by `seconds` (simulation time) at once, as if that much had passed.
    void Simulate(float seconds);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isEmitting() const { return emitting_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    // Still emitting or showing particles.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Replaces `mesh` with one quad per particle facing a camera with these world axes (one
    // sub-mesh, positions in world space, uv over `uvRect` (u0, v0, u1, v1), vertex colours =
    // particle colours), farthest first along `cameraForward`. Returns the number of quads.
    std::size_t BuildBillboards(Mesh& mesh, const glm::vec3& cameraRight, const glm::vec3& cameraUp,
                                const glm::vec3& cameraForward,
                                const glm::vec4& uvRect = glm::vec4(0, 0, 1, 1)) const;

    // Steps the simulation by this frame's time (called by the world's particle system).
    void Step();
    // Brings the drawn quads up to date for `camera` (null: nothing is drawn). The quads live on
    // a separate root object ("<name> particles") with a MeshFilter and MeshRenderer, on this
    // object's layer; called by the world's particle system before the frame is rendered.
    void UpdateDrawing(const Camera* camera);
    // The object the quads are drawn with, once there has been something to draw.
    GameObject* drawingObject() const { return drawing_.object.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Rng {
        std::uint64_t state = 0x853c49e6748fea9bull;
        std::uint64_t increment = 0xda3e39cb94b95bdbull;
        void Seed(std::uint64_t seed);
        std::uint32_t Next();
        float Unit();  // [0, 1)
    };

    void Advance(float dt);
    void PlayOne();
    void EmitOne();
    void UpdateParticles(float dt);
    void Finish();
    std::vector<ParticleSystem*> Family(bool withChildren);
    glm::vec3 Gravity() const;

    struct Drawing {
        Ref<GameObject> object;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;  // the default look, for `texture`
        std::string texture;
        glm::vec4 uvRect{0, 0, 1, 1};
    };
    void HideDrawing();

    std::vector<Particle> particles_;
    Drawing drawing_;
    Rng rng_;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float emitCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool finishPending_ = false;  // played since the last finish: owes a stop action
};

}  // namespace Engine
