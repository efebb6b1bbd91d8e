/*
 * Configures a caller's particle system as one of eight effects. Each preset first calls Reset,
 * which stops the system and puts its modules back to their defaults, and then sets just what
 * differs, so a system can be switched from one preset to another without old module settings
 * leaking through. Six presets are one-shot bursts simulated in world space; Sparkles and
 * StreamMist loop with a steady rate and keep the default space.
 */
#include "content/effects/ParticlePresets.h"

namespace Content {

using namespace Engine;

namespace {

// Every preset starts from the same quiet system: stopped, no emission, one-shot.
void Reset(ParticleSystem& s) {
    // Live particles are cleared as well as emission stopped, so none born under the old settings
    // carry on under the new ones.
    s.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    // Assigning fresh modules also switches off the optional ones a previous preset enabled. The
    // renderer is not reset, so a texture set earlier stays until a preset assigns another.
    s.main = ParticleSystem::Main{};
    s.emission = ParticleSystem::Emission{};
    s.shape = ParticleSystem::Shape{};
    s.velocityOverLifetime = ParticleSystem::VelocityOverLifetime{};
    s.limitVelocityOverLifetime = ParticleSystem::LimitVelocityOverLifetime{};
    s.sizeOverLifetime = ParticleSystem::SizeOverLifetime{};
    s.colorOverLifetime = ParticleSystem::ColorOverLifetime{};
    s.rotationOverLifetime = ParticleSystem::RotationOverLifetime{};
    // These three lines override the module defaults, so they must come after the assignments
    // above.
    s.main.playOnAwake = false;
    s.main.looping = false;
    s.emission.rateOverTime = 0.0f;
}

// White at full alpha until 70% of a particle's life, then down to transparent at its end. A piece
// of confetti living 2 seconds stays solid for 1.4 seconds and fades over the last 0.6.
MinMaxGradient FadeOut() {
    return MinMaxGradient::FromGradient(Gradient{
        {{0.0f, glm::vec4(1.0f)}, {0.7f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1, 1, 1, 0)}}});
}

}  // namespace

void ParticlePresets::Confetti(ParticleSystem& s) {
    Reset(s);
    s.main.duration = 1.0f;
    s.main.startLifetime = MinMaxCurve::Between(2.0f, 3.0f);
    s.main.startSpeed = MinMaxCurve::Between(6.0f, 11.0f);
    s.main.startSize = MinMaxCurve::Between(0.12f, 0.22f);
    s.main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    // Five colour keys spread evenly over the gradient, red, yellow, green, blue and violet, from
    // which each piece takes a random colour.
    s.main.startColor = MinMaxGradient::RandomFrom(Gradient{{{0.0f, {1.0f, 0.36f, 0.45f, 1}},
                                                             {0.25f, {1.0f, 0.80f, 0.25f, 1}},
                                                             {0.5f, {0.35f, 0.85f, 0.45f, 1}},
                                                             {0.75f, {0.30f, 0.65f, 1.0f, 1}},
                                                             {1.0f, {0.75f, 0.45f, 1.0f, 1}}}});
    s.main.gravityModifier = 0.6f;
    s.main.simulationSpace = ParticleSimulationSpace::World;
    // Two bursts make 120 pieces in all. The second comes 0.15 seconds later, so with lifetimes of
    // up to 3 seconds the last piece is gone by about 3.15 seconds.
    s.emission.bursts = {{0.0f, 80}, {0.15f, 40}};
    s.shape.type = ParticleShapeType::Cone;
    s.shape.angle = 35.0f;
    s.shape.radius = 0.3f;
    // Drag takes off the high launch speed quickly, which with the reduced gravity gives a burst
    // followed by a slow fall.
    s.limitVelocityOverLifetime.enabled = true;
    s.limitVelocityOverLifetime.drag = 1.2f;
    s.rotationOverLifetime.enabled = true;
    s.rotationOverLifetime.angularVelocity = MinMaxCurve::Between(-360.0f, 360.0f);
    s.colorOverLifetime.enabled = true;
    s.colorOverLifetime.color = FadeOut();
    s.renderer.texture = "confetti_piece";
}

void ParticlePresets::Splash(ParticleSystem& s) {
    Reset(s);
    s.main.duration = 0.3f;
    s.main.startLifetime = MinMaxCurve::Between(0.35f, 0.6f);
    s.main.startSpeed = MinMaxCurve::Between(2.0f, 4.5f);
    s.main.startSize = MinMaxCurve::Between(0.06f, 0.14f);
    s.main.startColor =
        MinMaxGradient::Between({0.75f, 0.9f, 1.0f, 0.9f}, {0.55f, 0.8f, 1.0f, 0.8f});
    s.main.gravityModifier = 1.0f;
    s.main.simulationSpace = ParticleSimulationSpace::World;
    s.emission.bursts = {{0.0f, 18}};
    s.shape.type = ParticleShapeType::Hemisphere;
    s.shape.radius = 0.15f;
    s.sizeOverLifetime.enabled = true;
    // Drops shrink to 30% of their starting size instead of fading, so the largest goes from 0.14
    // to about 0.04.
    s.sizeOverLifetime.size = MinMaxCurve::FromCurve({{0.0f, 1.0f}, {1.0f, 0.3f}});
    s.renderer.texture = "water_drop";
}

void ParticlePresets::Mud(ParticleSystem& s) {
    Reset(s);
    s.main.duration = 0.3f;
    s.main.startLifetime = MinMaxCurve::Between(0.5f, 0.9f);
    s.main.startSpeed = MinMaxCurve::Between(1.5f, 3.5f);
    s.main.startSize = MinMaxCurve::Between(0.08f, 0.18f);
    s.main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    s.main.startColor = MinMaxGradient::Between({0.42f, 0.30f, 0.18f, 1}, {0.30f, 0.22f, 0.14f, 1});
    // Heavier than normal gravity, and more than Splash uses, so the clots drop fast although they
    // leave slowly.
    s.main.gravityModifier = 1.4f;
    s.main.simulationSpace = ParticleSimulationSpace::World;
    s.emission.bursts = {{0.0f, 12}};
    s.shape.type = ParticleShapeType::Cone;
    s.shape.angle = 50.0f;
    s.shape.radius = 0.1f;
    s.colorOverLifetime.enabled = true;
    s.colorOverLifetime.color = FadeOut();
    s.renderer.texture = "mud_splat";
}

void ParticlePresets::BubbleBurst(ParticleSystem& s) {
    Reset(s);
    s.main.duration = 0.5f;
    s.main.startLifetime = MinMaxCurve::Between(0.8f, 1.4f);
    s.main.startSpeed = MinMaxCurve::Between(0.6f, 1.6f);
    s.main.startSize = MinMaxCurve::Between(0.1f, 0.3f);
    s.main.startColor = glm::vec4(1, 1, 1, 0.85f);
    s.main.gravityModifier = -0.08f;  // bubbles drift up
    s.main.simulationSpace = ParticleSimulationSpace::World;
    s.emission.bursts = {{0.0f, 24}};
    s.shape.type = ParticleShapeType::Sphere;
    s.shape.radius = 0.3f;
    s.shape.radiusThickness = 0.2f;
    s.limitVelocityOverLifetime.enabled = true;
    // Strong drag ends the outward pop early, after which the slight negative gravity does the
    // rest.
    s.limitVelocityOverLifetime.drag = 2.0f;
    s.sizeOverLifetime.enabled = true;
    // Growth continues to the end: a bubble of size 0.3 starts at 0.18, reaches 0.3 at 80% of its
    // life and ends at 0.39 while it fades.
    s.sizeOverLifetime.size = MinMaxCurve::FromCurve({{0.0f, 0.6f}, {0.8f, 1.0f}, {1.0f, 1.3f}});
    s.colorOverLifetime.enabled = true;
    s.colorOverLifetime.color = FadeOut();
    s.renderer.texture = "bubble";
}

void ParticlePresets::Sparkles(ParticleSystem& s) {
    Reset(s);
    s.main.looping = true;
    s.main.duration = 2.0f;
    s.main.startLifetime = MinMaxCurve::Between(0.5f, 0.9f);
    s.main.startSpeed = 0.1f;
    s.main.startSize = MinMaxCurve::Between(0.1f, 0.25f);
    s.main.startRotation = MinMaxCurve::Between(0.0f, 90.0f);
    s.main.startColor = MinMaxGradient::Between({1.0f, 1.0f, 0.85f, 1}, {1.0f, 0.9f, 0.55f, 1});
    // With lifetimes of 0.5 to 0.9 seconds, 12 a second keeps about eight twinkles visible at
    // once.
    s.emission.rateOverTime = 12.0f;
    s.shape.type = ParticleShapeType::Sphere;
    s.shape.radius = 0.8f;
    s.sizeOverLifetime.enabled = true;
    // Size starts and ends at zero, so a twinkle never pops in or out and no colour fade is
    // needed.
    s.sizeOverLifetime.size = MinMaxCurve::FromCurve({{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 0.0f}});
    s.rotationOverLifetime.enabled = true;
    s.rotationOverLifetime.angularVelocity = 90.0f;
    s.renderer.texture = "sparkle";
}

void ParticlePresets::RockChips(ParticleSystem& s) {
    Reset(s);
    s.main.duration = 0.2f;
    s.main.startLifetime = MinMaxCurve::Between(0.45f, 0.8f);
    s.main.startSpeed = MinMaxCurve::Between(1.5f, 3.5f);
    s.main.startSize = MinMaxCurve::Between(0.04f, 0.11f);
    s.main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    s.main.startColor =
        MinMaxGradient::Between({0.70f, 0.62f, 0.55f, 1.0f}, {0.48f, 0.42f, 0.37f, 1.0f});
    s.main.gravityModifier = 1.3f;
    s.main.simulationSpace = ParticleSimulationSpace::World;
    s.emission.bursts = {{0.0f, 22}};
    s.shape.type = ParticleShapeType::Sphere;
    s.shape.radius = 0.12f;
    s.rotationOverLifetime.enabled = true;
    // The range is symmetric, so chips tumble either way; over the longest life of 0.8 seconds the
    // fastest turns 432 degrees.
    s.rotationOverLifetime.angularVelocity = MinMaxCurve::Between(-540.0f, 540.0f);
    s.sizeOverLifetime.enabled = true;
    s.sizeOverLifetime.size = MinMaxCurve::FromCurve({{0.0f, 1.0f}, {1.0f, 0.4f}});
}

void ParticlePresets::Smoke(ParticleSystem& s) {
    Reset(s);
    s.main.duration = 0.5f;
    s.main.startLifetime = MinMaxCurve::Between(0.9f, 1.4f);
    s.main.startSpeed = MinMaxCurve::Between(0.3f, 0.9f);
    s.main.startSize = MinMaxCurve::Between(0.4f, 0.7f);
    s.main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    s.main.startColor = glm::vec4(0.85f, 0.85f, 0.88f, 0.7f);
    s.main.gravityModifier = -0.05f;
    s.main.simulationSpace = ParticleSimulationSpace::World;
    s.emission.bursts = {{0.0f, 10}};
    s.shape.type = ParticleShapeType::Sphere;
    s.shape.radius = 0.25f;
    s.sizeOverLifetime.enabled = true;
    // A puff more than triples in width over its life, the largest from 0.35 to 1.12.
    s.sizeOverLifetime.size = MinMaxCurve::FromCurve({{0.0f, 0.5f}, {1.0f, 1.6f}});
    s.colorOverLifetime.enabled = true;
    // Unlike FadeOut this starts fading at birth, so the puff thins as it spreads.
    s.colorOverLifetime.color =
        MinMaxGradient::FromGradient(Gradient::Between(glm::vec4(1.0f), glm::vec4(1, 1, 1, 0)));
    s.renderer.texture = "";
}

void ParticlePresets::StreamMist(ParticleSystem& s) {
    Reset(s);
    s.main.looping = true;
    s.main.duration = 1.0f;
    s.main.startLifetime = MinMaxCurve::Between(0.25f, 0.45f);
    s.main.startSpeed = MinMaxCurve::Between(3.0f, 5.0f);
    s.main.startSize = MinMaxCurve::Between(0.05f, 0.12f);
    s.main.startColor = glm::vec4(0.85f, 0.95f, 1.0f, 0.5f);
    s.main.gravityModifier = 0.3f;
    // At a mean lifetime of 0.35 seconds this keeps about 21 droplets in the air.
    s.emission.rateOverTime = 60.0f;
    s.shape.type = ParticleShapeType::Cone;
    s.shape.angle = 8.0f;
    s.shape.radius = 0.04f;
    s.colorOverLifetime.enabled = true;
    s.colorOverLifetime.color =
        MinMaxGradient::FromGradient(Gradient::Between(glm::vec4(1.0f), glm::vec4(1, 1, 1, 0)));
    s.renderer.texture = "water_drop";
}

}  // namespace Content
