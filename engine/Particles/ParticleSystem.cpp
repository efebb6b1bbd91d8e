/*
 * Runs one particle emitter: its playback state, its particles and the geometry they are drawn
 * with. Each frame Step scales the frame time and hands it to Advance, which ages and moves living
 * particles, uses up the start delay, emits by rate and bursts through EmitOne, and finally
 * detects the end and calls Finish. Positions and velocities are stored in the simulation space,
 * so EmitOne, Gravity and BuildBillboards convert where needed. Emission draws from the system's
 * own generator, which PlayOne seeds before anything else uses it in that run.
 */
#include "engine/Particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "engine/Core/GameObject.h"
#include "engine/Core/Random.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSimulation.h"
#include "engine/Physics/PhysicsWorld.h"

namespace Engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr glm::vec3 kDefaultGravity(0.0f, -9.81f, 0.0f);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Random source (PCG32)

void ParticleSystem::Rng::Seed(std::uint64_t seed) {
    state = 0;
    // The increment has to be odd for the generator to run through its full period; seed 5 gives
    // 11.
    increment = (seed << 1u) | 1u;
    Next();
    state += 0x853c49e6748fea9bull ^ seed;
    Next();
}

std::uint32_t ParticleSystem::Rng::Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ull + increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Rotates right by `rot`. The mask turns a shift of 32, undefined for 32-bit values, into 0
    // when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float ParticleSystem::Rng::Unit() {
    // Takes the top 24 bits, which a float holds exactly, so the result stays below 1 and a burst
    // of probability 1 fires without fail.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

// ---------------------------------------------------------------------------------------------
// Control

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) {
        return {this};
    }
    std::vector<ParticleSystem*> family =
        gameObject()->GetComponentsInChildren<ParticleSystem>(true);
    if (std::find(family.begin(), family.end(), this) == family.end()) {
        family.insert(family.begin(), this);
    }
    return family;
}

void ParticleSystem::PlayOne() {
    // Playing a paused system only resumes it: time, seed and particles stay as they were.
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) {
        return;
    }
    playing_ = emitting_ = true;
    finishPending_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    // Seeded before the delay is evaluated, since the delay already takes a number from the
    // generator.
    rng_.Seed(useAutoRandomSeed ? static_cast<std::uint32_t>(Random::Range(0, 0x7FFFFFFF))
                                : randomSeed);
    delayLeft_ = std::max(0.0f, main.startDelay.Evaluate(0.0f, rng_.Unit()));
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->PlayOne();
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* system : Family(withChildren)) {
        // finishPending_ stays set, so the stop action still runs in a later Advance once the
        // remaining particles have died. Those keep moving, because UpdateParticles does not
        // depend on playing_.
        system->playing_ = false;
        system->emitting_ = false;
        system->paused_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
            system->particles_.clear();
        }
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        // An idle system is not marked as paused, because the next PlayOne would then merely clear
        // the flag instead of starting it.
        if (system->playing_ || !system->particles_.empty()) {
            system->paused_ = true;
        }
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Family(withChildren)) {
        system->particles_.clear();
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
}

void ParticleSystem::Simulate(float seconds) {
    // Long spans are cut into slices of at most 1/30 s: 0.05 s runs as about 0.033 and 0.017.
    // simulationSpeed is not applied, since Step does that.
    const float slice = 1.0f / 30.0f;
    while (seconds > 0.0f) {
        const float dt = std::min(slice, seconds);
        Advance(dt);
        seconds -= dt;
    }
}

void ParticleSystem::OnEnable() {
    ParticleSimulation::Of(World::Current()).Add(*this);
    if (main.playOnAwake) {
        PlayOne();
    }
}

void ParticleSystem::OnDisable() {
    if (auto* simulation = World::Current().GetSystem<ParticleSimulation>()) {
        simulation->Remove(*this);
    }
    // Dropping finishPending_ means that disabling a system mid-run triggers neither its stop
    // action nor `stopped`.
    playing_ = emitting_ = paused_ = finishPending_ = false;
    particles_.clear();
    HideDrawing();
}

// ---------------------------------------------------------------------------------------------
// Simulation

void ParticleSystem::Step() {
    const float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(dt * main.simulationSpeed);
}

glm::vec3 ParticleSystem::Gravity() const {
    const PhysicsWorld* physics = PhysicsWorld::Find(World::Current());
    const glm::vec3 g = (physics ? physics->gravity() : kDefaultGravity) * main.gravityModifier;
    // In local space the vector is turned into the emitter's axes, so that particles still fall
    // towards the world's down when the emitter is tilted.
    return main.simulationSpace == ParticleSimulationSpace::World
               ? g
               : transform()->InverseTransformDirection(g);
}

void ParticleSystem::Advance(float dt) {
    if (paused_ || dt <= 0.0f) {
        return;
    }
    // Living particles move first, so those emitted below start at age 0 and are not aged by this
    // step.
    UpdateParticles(dt);
    // The floor keeps the divisions by duration valid and lets the loop below make progress.
    const float duration = std::max(main.duration, 1e-3f);
    float remaining = dt;
    // The delay uses up part of the step: with 0.01 s left and dt = 0.03, emission gets the other
    // 0.02.
    if (playing_ && emitting_ && delayLeft_ > 0.0f) {
        const float wait = std::min(delayLeft_, remaining);
        delayLeft_ -= wait;
        remaining -= wait;
    }
    while (playing_ && emitting_ && remaining > 0.0f) {
        // Steps end at the cycle's end: at time 0.9 of 1 with 0.3 remaining, a looping system
        // emits for 0.1, wraps to 0 and emits for 0.2.
        const float step = std::min(remaining, duration - time_);
        const float from = time_;
        const float to = time_ + step;
        if (emission.enabled) {
            // Fractions of a particle carry over: rate 10 with steps of 0.016 adds 0.16 each time,
            // so the seventh step reaches 1.12, emits one and keeps 0.12.
            emitCarry_ +=
                std::max(0.0f, emission.rateOverTime.Evaluate(from / duration, rng_.Unit())) * step;
            const int count = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(count);
            Emit(count);
            for (const ParticleBurst& burst : emission.bursts) {
                for (int cycle = 0; cycle < std::max(burst.cycles, 1); ++cycle) {
                    const float at = burst.time + static_cast<float>(cycle) * burst.interval;
                    // The window includes `from` but not `to`, so a burst on a step boundary fires
                    // once. Time 0.2, interval 0.5 and 3 cycles give 0.2, 0.7 and 1.2; with a
                    // duration of 1 the last is never reached.
                    if (at >= from && at < to && rng_.Unit() < burst.probability) {
                        Emit(burst.count);
                    }
                }
            }
        }
        time_ = to;
        remaining -= step;
        if (time_ >= duration) {
            if (main.looping) {
                time_ = 0.0f;
            } else {
                time_ = duration;
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
    if (finishPending_ && !playing_ && particles_.empty()) {
        Finish();
    }
}

void ParticleSystem::UpdateParticles(float dt) {
    if (particles_.empty()) {
        return;
    }
    const glm::vec3 gravity = Gravity();
    // Clamped at 0 so that strong drag stops a particle instead of reversing it: drag 2 with dt
    // 0.1 gives 0.8, with dt 0.6 gives 0.
    const float dragFactor = limitVelocityOverLifetime.enabled
                                 ? std::max(0.0f, 1.0f - limitVelocityOverLifetime.drag * dt)
                                 : 1.0f;
    const bool convertVelocity =
        velocityOverLifetime.enabled && velocityOverLifetime.space != main.simulationSpace;
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.startLifetime) {
            return true;
        }
        const float t = p.age / p.startLifetime;
        p.velocity = (p.velocity + gravity * dt) * dragFactor;
        glm::vec3 extra(0.0f);
        // Added to the motion but not stored in p.velocity, so it neither accumulates nor is
        // slowed by drag. p.random is fixed at birth, so a particle keeps its place between two
        // curves for life.
        if (velocityOverLifetime.enabled) {
            extra = glm::vec3(velocityOverLifetime.x.Evaluate(t, p.random),
                              velocityOverLifetime.y.Evaluate(t, p.random),
                              velocityOverLifetime.z.Evaluate(t, p.random));
            if (convertVelocity) {
                extra = main.simulationSpace == ParticleSimulationSpace::World
                            ? transform()->TransformDirection(extra)
                            : transform()->InverseTransformDirection(extra);
            }
        }
        p.position += (p.velocity + extra) * dt;
        float spin = p.angularVelocity;
        if (rotationOverLifetime.enabled) {
            spin += rotationOverLifetime.angularVelocity.Evaluate(t, p.random);
        }
        p.rotation += spin * dt;
        // Scaled from the start values, not the current ones, as otherwise the curve would
        // compound from step to step.
        p.size = p.startSize *
                 (sizeOverLifetime.enabled ? sizeOverLifetime.size.Evaluate(t, p.random) : 1.0f);
        p.color = p.startColor * (colorOverLifetime.enabled
                                      ? colorOverLifetime.color.Evaluate(t, p.random)
                                      : glm::vec4(1.0f));
        return false;
    });
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) {
        return;
    }
    const float duration = std::max(main.duration, 1e-3f);
    const float t = std::clamp(time_ / duration, 0.0f, 1.0f);
    glm::vec3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
    if (shape.enabled) {
        // A radius spread through the shell [radius * (1 - thickness), radius], uniform by volume
        // (or area for the flat shapes).
        const float thickness = std::clamp(shape.radiusThickness, 0.0f, 1.0f);
        auto radial = [&](float power) {
            // The power is 3 for volume and 2 for area. With thickness 1 and power 2, a draw of
            // 0.25 gives half the radius, as the inner half of a disc holds a quarter of its area.
            const float inner = std::pow(1.0f - thickness, power);
            return shape.radius * std::pow(inner + (1.0f - inner) * rng_.Unit(), 1.0f / power);
        };
        auto unitSphere = [&] {
            // A uniform z gives equal areas on the sphere; uniform angles would crowd the poles.
            const float z = 2.0f * rng_.Unit() - 1.0f;
            const float phi = 2.0f * kPi * rng_.Unit();
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            return glm::vec3(r * std::cos(phi), r * std::sin(phi), z);
        };
        switch (shape.type) {
            case ParticleShapeType::Sphere:
            case ParticleShapeType::Hemisphere: {
                direction = unitSphere();
                if (shape.type == ParticleShapeType::Hemisphere) {
                    direction.z = std::abs(direction.z);
                }
                position = direction * radial(3.0f);
                break;
            }
            case ParticleShapeType::Cone: {
                const float phi = 2.0f * kPi * rng_.Unit();
                const float r = radial(2.0f);
                // Tilt grows from the axis to the rim: radius 2, r = 1 and angle 30 give 15
                // degrees. With radius 0 the fraction is drawn instead, spread as on a disc.
                const float f = shape.radius > 0.0f ? r / shape.radius : std::sqrt(rng_.Unit());
                const float tilt = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * f;
                position = glm::vec3(r * std::cos(phi), r * std::sin(phi), 0.0f);
                direction = glm::vec3(std::sin(tilt) * std::cos(phi),
                                      std::sin(tilt) * std::sin(phi), std::cos(tilt));
                break;
            }
            case ParticleShapeType::Box:
                position =
                    (glm::vec3(rng_.Unit(), rng_.Unit(), rng_.Unit()) - 0.5f) * shape.boxSize;
                break;
            case ParticleShapeType::Circle: {
                const float phi = glm::radians(std::clamp(shape.arc, 0.0f, 360.0f)) * rng_.Unit();
                direction = glm::vec3(std::cos(phi), std::sin(phi), 0.0f);
                position = direction * radial(2.0f);
                break;
            }
        }
        const glm::quat turn = Transform::EulerToQuaternion(shape.rotation);
        position = shape.position + turn * position;
        direction = turn * direction;
    }
    Particle p;
    p.random = rng_.Unit();
    p.velocity = direction * main.startSpeed.Evaluate(t, rng_.Unit());
    p.position = position;
    if (main.simulationSpace == ParticleSimulationSpace::World) {
        // Converted once at birth, so world-space particles do not follow the emitter afterwards.
        p.position = transform()->TransformPoint(position);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    // Must stay above zero, as UpdateParticles divides by it.
    p.startLifetime = std::max(main.startLifetime.Evaluate(t, rng_.Unit()), 1e-4f);
    p.startSize = p.size = main.startSize.Evaluate(t, rng_.Unit());
    p.rotation = main.startRotation.Evaluate(t, rng_.Unit());
    p.startColor = p.color = main.startColor.Evaluate(t, rng_.Unit());
    // The particle may be drawn before UpdateParticles first touches it, so the curves' values at
    // time 0 are applied here.
    if (sizeOverLifetime.enabled) {
        p.size = p.startSize * sizeOverLifetime.size.Evaluate(0.0f, p.random);
    }
    if (colorOverLifetime.enabled) {
        p.color = p.startColor * colorOverLifetime.color.Evaluate(0.0f, p.random);
    }
    particles_.push_back(p);
}

void ParticleSystem::Finish() {
    // Cleared before the action and the listeners run, so a listener that calls Play arms a new
    // finish that is not wiped.
    finishPending_ = false;
    switch (main.stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            World::Current().Destroy(gameObject());
            break;
    }
    stopped.Invoke(*this);
}

// ---------------------------------------------------------------------------------------------
// Drawing

std::size_t ParticleSystem::BuildBillboards(Mesh& mesh, const glm::vec3& cameraRight,
                                            const glm::vec3& cameraUp,
                                            const glm::vec3& cameraForward,
                                            const glm::vec4& uvRect) const {
    const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
    const glm::mat4& toWorld = transform()->localToWorldMatrix();
    std::vector<glm::vec3> centers(particles_.size());
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        centers[i] = local ? glm::vec3(toWorld * glm::vec4(particles_[i].position, 1.0f))
                           : particles_[i].position;
    }
    std::vector<std::size_t> order(particles_.size());
    std::iota(order.begin(), order.end(), 0u);
    // Farthest first, because blended quads have to be drawn back to front. The stable sort keeps
    // particles of equal depth in order, which avoids flicker between frames.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return glm::dot(centers[a], cameraForward) > glm::dot(centers[b], cameraForward);
    });
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> triangles;
    positions.reserve(order.size() * 4);
    for (std::size_t i : order) {
        const Particle& p = particles_[i];
        const float angle = glm::radians(p.rotation);
        const float c = std::cos(angle), s = std::sin(angle);
        // Half the size, turned counter-clockwise on screen for positive angles: at 90 degrees
        // right becomes the camera's up and up its left.
        const glm::vec3 right = (cameraRight * c + cameraUp * s) * (0.5f * p.size);
        const glm::vec3 up = (cameraUp * c - cameraRight * s) * (0.5f * p.size);
        const auto base = static_cast<std::uint32_t>(positions.size());
        // Bottom-left, top-left, top-right, bottom-right: clockwise as the camera sees it.
        positions.insert(positions.end(), {centers[i] - right - up, centers[i] - right + up,
                                           centers[i] + right + up, centers[i] + right - up});
        // uvRect holds the lower corner in xy and the upper one in zw.
        uvs.insert(uvs.end(), {{uvRect.x, uvRect.y},
                               {uvRect.x, uvRect.w},
                               {uvRect.z, uvRect.w},
                               {uvRect.z, uvRect.y}});
        for (int k = 0; k < 4; ++k) {
            normals.push_back(-cameraForward);
            colors.push_back(p.color);
        }
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(std::move(uvs));
    mesh.SetColors(std::move(colors));
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(std::move(triangles));
    return order.size();
}

}  // namespace Engine
