/*
 * Checks emission, lifetime, motion, playback control and billboard building by stepping a test
 * world in frames of 1/60 s and reading the particle list. MakeSystem supplies stopped systems
 * with no steady emission, a long lifetime and no speed, so a test sees only what it switches on.
 * Settings go in before Play or Emit, and the expected counts follow from the simulated time.
 * Particles made by Emit exist at once, so some tests inspect them without running a frame.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/Core/Ref.h"
#include "engine/Core/Time.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class ParticleSystemTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    GameObject* object = GameObject::Create("Effect");

    // A system that does not play by itself and emits only what the test sets.
    ParticleSystem* MakeSystem(GameObject* on = nullptr) {
        auto* system = (on ? on : object)->AddComponent<ParticleSystem>();
        // The false keeps the stop to this system; child systems are left as they are.
        system->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
        system->main.playOnAwake = false;
        system->emission.rateOverTime = 0.0f;
        // Longer than the tests run, so counts only grow unless a test shortens the lifetime or
        // clears the system.
        system->main.startLifetime = 10.0f;
        system->main.startSpeed = 0.0f;
        return system;
    }
    // Time passes in frames of kFrame: 0.45 s is 27 of them. Added to an earlier single step that
    // makes 28 frames, or about 0.47 s.
    void Seconds(double s) { test.RunFor(s, kFrame); }
};

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesEachCycle) {
    ParticleSystem* s = MakeSystem();
    s->main.duration = 1.0f;
    // The first burst gives 30 particles at the start of the cycle. The second gives 10 at 0.5 s
    // and, being repeated twice 0.1 s apart, another 10 at 0.6 s.
    s->emission.bursts = {{0.0f, 30, 1, 0.0f, 1.0f}, {0.5f, 10, 2, 0.1f, 1.0f}};
    s->Play();
    test.Step(1, kFrame);
    EXPECT_EQ(s->particleCount(), 30);
    Seconds(0.45);  // 0.47 s
    EXPECT_EQ(s->particleCount(), 30);
    Seconds(0.05);  // 0.52 s: the first of the two 0.5 s bursts
    EXPECT_EQ(s->particleCount(), 40);
    Seconds(0.1);  // 0.62 s: the second
    EXPECT_EQ(s->particleCount(), 50);
    Seconds(0.4);  // 1.02 s: the next cycle starts with 30 more
    // 30 + 10 + 10 from the first cycle and 30 from the second; the ten-second lifetime means none
    // has expired.
    EXPECT_EQ(s->particleCount(), 80);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsEvenly) {
    ParticleSystem* s = MakeSystem();
    s->emission.rateOverTime = 20.0f;
    s->Play();
    Seconds(1.0);
    // A frame adds a third of a particle (20 / 60), so rounding in the accumulated fraction can
    // shift the count by one at the moment of the check.
    EXPECT_NEAR(s->particleCount(), 20, 1);
    Seconds(0.5);
    EXPECT_NEAR(s->particleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, ParticlesExpireAndAFinishedSystemAppliesItsStopAction) {
    ParticleSystem* s = MakeSystem();
    s->main.looping = false;
    s->main.duration = 0.2f;
    s->main.startLifetime = 0.5f;
    s->main.stopAction = ParticleStopAction::Destroy;
    s->emission.bursts = {{0.0f, 10}};
    int stopped = 0;
    s->stopped += [&](ParticleSystem&) { ++stopped; };
    // Turns false when the object is destroyed, which the raw pointer `s` could not show.
    const Ref<GameObject> handle(object);
    s->Play();
    Seconds(0.3);
    // The single cycle of 0.2 s is over, so emission has ended, but the system counts as playing
    // until its last particle expires at about 0.5 s.
    EXPECT_FALSE(s->isEmitting());
    EXPECT_TRUE(s->isPlaying());  // particles still alive
    EXPECT_EQ(s->particleCount(), 10);
    Seconds(0.15);  // 0.45 s
    EXPECT_EQ(s->particleCount(), 10);
    EXPECT_EQ(stopped, 0);
    Seconds(0.1);  // 0.55 s: gone, finished, destroyed at the end of that frame
    // The object is destroyed by now, so `s` must not be used from here on; only the local counter
    // and the Ref are read.
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(handle);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem* s = MakeSystem();
    s->main.maxParticles = 100;
    // The burst alone exceeds the cap of 100, and the rate then keeps pushing against a full
    // system.
    s->emission.bursts = {{0.0f, 500}};
    s->emission.rateOverTime = 50.0f;
    s->Play();
    Seconds(0.5);
    EXPECT_EQ(s->particleCount(), 100);
    // A direct Emit obeys the same cap. No particle has reached its ten-second lifetime, so there
    // is no free place.
    s->Emit(5);
    EXPECT_EQ(s->particleCount(), 100);
}

TEST_F(ParticleSystemTest, StopPauseAndClear) {
    ParticleSystem* s = MakeSystem();
    s->emission.rateOverTime = 30.0f;
    s->main.startLifetime = 1.0f;
    s->main.startSpeed = 2.0f;
    s->Play();
    Seconds(0.5);
    const int emitted = s->particleCount();
    // About 15 are expected (30 per second for 0.5 s), and none is old enough to expire.
    ASSERT_GT(emitted, 10);

    s->Pause();
    EXPECT_TRUE(s->isPaused());
    const glm::vec3 held = s->particles().front().position;
    // Twice the lifetime of 1 s: an unchanged count shows that ageing is paused, and an unchanged
    // position shows that motion is too, since the particles have a speed of 2.
    Seconds(2.0);
    EXPECT_EQ(s->particleCount(), emitted);
    EXPECT_EQ(s->particles().front().position, held);
    s->Play();  // resumes
    EXPECT_TRUE(s->isPlaying());

    // Stop: no new particles, the live ones run out their lifetime.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isEmitting());
    Seconds(0.3);
    // The oldest particles are about 0.8 s old, still short of their 1 s lifetime.
    EXPECT_GT(s->particleCount(), 0);
    EXPECT_LE(s->particleCount(), emitted);
    Seconds(0.8);
    // 1.1 s after the stop even the newest particle has outlived its 1 s.
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_FALSE(s->IsAlive());

    // Clear empties a playing system, which goes on emitting; stop-and-clear ends it at once.
    s->Play();
    Seconds(0.5);
    s->Clear();
    EXPECT_EQ(s->particleCount(), 0);
    Seconds(0.2);
    EXPECT_GT(s->particleCount(), 0);
    s->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(s->particleCount(), 0);
    Seconds(0.2);
    // Still empty after more frames, so emission has ended as well, not just the particles that
    // were alive.
    EXPECT_EQ(s->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem* parent = MakeSystem();
    GameObject* childObject = GameObject::Create("Child", object->transform());
    ParticleSystem* child = MakeSystem(childObject);
    parent->emission.rateOverTime = child->emission.rateOverTime = 10.0f;
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // False limits the call to the parent; the default used by the other calls includes the
    // children.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    // Restarts the parent alone, so that the next Stop acts on a playing parent and must reach the
    // child by itself.
    parent->Play(false);
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, StartDelayAndPlayOnAwake) {
    GameObject* other = GameObject::Create("Other");
    // Deactivated before the component is added, so that the settings below are in place when
    // activation starts playback. MakeSystem would not do here, as it turns playOnAwake off.
    other->SetActive(false);
    auto* s = other->AddComponent<ParticleSystem>();
    s->emission.rateOverTime = 0.0f;
    s->emission.bursts = {{0.0f, 5}};
    s->main.startDelay = 0.5f;
    EXPECT_FALSE(s->isPlaying());
    other->SetActive(true);  // plays on awake
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.45);
    // The burst time of 0 counts from the end of the 0.5 s delay, so nothing appears at 0.45 s and
    // all five are there at 0.55 s.
    EXPECT_EQ(s->particleCount(), 0);
    Seconds(0.1);
    EXPECT_EQ(s->particleCount(), 5);
    other->SetActive(false);  // deactivating stops and clears
    EXPECT_EQ(s->particleCount(), 0);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(ParticleSystemTest, MotionGravityDragAndSimulationSpace) {
    ParticleSystem* s = MakeSystem();
    s->main.gravityModifier = 1.0f;
    s->main.simulationSpace = ParticleSimulationSpace::World;
    // With the shape off, a particle starts at the emitter's position and its start speed points
    // along +Z, which the drag check below relies on.
    s->shape.enabled = false;
    s->Play();
    s->Emit(1);
    Seconds(0.5);
    EXPECT_NEAR(s->particles()[0].velocity.y, -9.81f * 0.5f, 0.02f);
    // About -1.23. Adding up motion frame by frame drifts a few hundredths from the exact
    // parabola, hence a wider tolerance than for the velocity.
    EXPECT_NEAR(s->particles()[0].position.y, -0.5f * 9.81f * 0.25f, 0.1f);
    // World space: moving the emitter leaves the particle where it is.
    const glm::vec3 before = s->particles()[0].position;
    object->transform()->SetPosition(glm::vec3(5, 0, 0));
    test.Step(1, kFrame);
    EXPECT_NEAR(s->particles()[0].position.x, before.x, 1e-5f);

    // Local space: the particle is carried along (its local position stays put without motion).
    ParticleSystem* local = MakeSystem(GameObject::Create("Local"));
    local->shape.enabled = false;
    local->Play();
    local->Emit(1);
    local->transform()->SetPosition(glm::vec3(0, 3, 0));
    Mesh quads;
    // No frame runs after the move, so the new height of 3 can only come from the transform
    // applied while the quads are built.
    local->BuildBillboards(quads, glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
    EXPECT_NEAR(quads.bounds().center.y, 3.0f, 1e-5f);

    // Drag slows a moving particle: v(t) = v0 (1 - drag dt)^n.
    ParticleSystem* dragged = MakeSystem(GameObject::Create("Dragged"));
    dragged->shape.enabled = false;
    dragged->main.startSpeed = 10.0f;
    dragged->limitVelocityOverLifetime.enabled = true;
    dragged->limitVelocityOverLifetime.drag = 2.0f;
    dragged->Play();
    dragged->Emit(1);
    Seconds(0.5);
    // With 30 frames of 1/60 s this is 10 * (1 - 1/30)^30, about 3.62. Continuous decay would give
    // 10 / e, about 3.68, which the tolerance of 0.01 rejects.
    EXPECT_NEAR(dragged->particles()[0].velocity.z,
                10.0f * std::pow(1.0f - 2.0f * static_cast<float>(kFrame), 30.0f), 0.01f);
}

TEST_F(ParticleSystemTest, ShapesEmitFromWhereTheySay) {
    struct Case {
        const char* name;
        ParticleSystem::Shape shape;
        std::function<void(const Particle&)> check;
    };
    ParticleSystem::Shape sphere;
    sphere.type = ParticleShapeType::Sphere;
    sphere.radius = 2.0f;
    // Zero thickness puts the particles on the surface itself; the hemisphere below uses 1 to fill
    // the volume, so its check is only an upper bound on the distance.
    sphere.radiusThickness = 0.0f;
    ParticleSystem::Shape hemisphere = sphere;
    hemisphere.type = ParticleShapeType::Hemisphere;
    hemisphere.radiusThickness = 1.0f;
    ParticleSystem::Shape cone;
    cone.type = ParticleShapeType::Cone;
    cone.angle = 30.0f;
    cone.radius = 0.5f;
    ParticleSystem::Shape box;
    box.type = ParticleShapeType::Box;
    // Full edge lengths: the check allows half of each, 1, 2 and 3, on either side of the centre.
    box.boxSize = glm::vec3(2, 4, 6);
    ParticleSystem::Shape circle;
    circle.type = ParticleShapeType::Circle;
    // The quarter runs from +X to +Y, so neither coordinate may be negative beyond rounding.
    circle.arc = 90.0f;
    circle.radius = 3.0f;
    ParticleSystem::Shape turned = cone;
    // Zero angle makes the directions parallel, so the rotation alone decides where they point.
    turned.angle = 0.0f;
    turned.rotation = glm::vec3(-90, 0, 0);  // +Z turned to +Y: straight up
    const Case cases[] = {
        {"sphere surface", sphere,
         [](const Particle& p) {
             EXPECT_NEAR(glm::length(p.position), 2.0f, 1e-4f);
             EXPECT_GT(glm::dot(glm::normalize(p.velocity), glm::normalize(p.position)), 0.9999f);
         }},
        {"hemisphere", hemisphere,
         [](const Particle& p) {
             EXPECT_GE(p.position.z, 0.0f);
             EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
         }},
        {"cone", cone,
         [](const Particle& p) {
             EXPECT_LE(glm::length(glm::vec2(p.position)), 0.5f + 1e-4f);
             EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
             // Directions stay within 30 degrees of +Z, so the z part of the unit vector is at
             // least cos 30, about 0.866.
             EXPECT_GE(glm::normalize(p.velocity).z, std::cos(glm::radians(30.0f)) - 1e-4f);
         }},
        {"box", box,
         [](const Particle& p) {
             EXPECT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p.position), glm::vec3(1, 2, 3))));
             EXPECT_NEAR(glm::normalize(p.velocity).z, 1.0f, 1e-5f);
         }},
        {"circle quarter", circle,
         [](const Particle& p) {
             EXPECT_GE(p.position.x, -1e-4f);
             EXPECT_GE(p.position.y, -1e-4f);
             EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
             EXPECT_LE(glm::length(p.position), 3.0f + 1e-4f);
         }},
        {"turned cone", turned,
         [](const Particle& p) { EXPECT_NEAR(glm::normalize(p.velocity).y, 1.0f, 1e-4f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case, so the count and the checks cover this shape's particles
        // alone.
        ParticleSystem* s = MakeSystem(GameObject::Create(c.name));
        s->shape = c.shape;
        // The checks normalise the velocity, which would not work with the zero speed set by
        // MakeSystem.
        s->main.startSpeed = 1.0f;
        // Works without Play, and no frame follows, so the positions checked are the spawn
        // positions.
        s->Emit(200);
        ASSERT_EQ(s->particleCount(), 200);
        for (const Particle& p : s->particles()) {
            c.check(p);
        }
    }
}

TEST_F(ParticleSystemTest, SizeAndColourOverLifetime) {
    ParticleSystem* s = MakeSystem();
    s->main.startLifetime = 1.0f;
    s->main.startSize = 2.0f;
    s->main.startColor = glm::vec4(1, 0.5f, 0.5f, 1);
    s->sizeOverLifetime.enabled = true;
    // The curve scales the start size: halfway through the 1 s lifetime it is 0.5, so 2.0 becomes
    // 1.0.
    s->sizeOverLifetime.size = MinMaxCurve::FromCurve({{0, 1}, {1, 0}});
    s->colorOverLifetime.enabled = true;
    s->colorOverLifetime.color =
        MinMaxGradient::FromGradient(Gradient::Between(glm::vec4(1), glm::vec4(1, 1, 1, 0)));
    s->Play();
    s->Emit(1);
    Seconds(0.5);
    const Particle& p = s->particles()[0];
    EXPECT_NEAR(p.size, 1.0f, 0.05f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.03f);
    // The gradient multiplies the start colour: its green is 1 throughout, so the start value 0.5
    // remains, while alpha fades from 1 to 0.5.
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
}

TEST_F(ParticleSystemTest, GameTimeOrRealTime) {
    ParticleSystem* game = MakeSystem();
    ParticleSystem* real = MakeSystem(GameObject::Create("Real"));
    real->main.useUnscaledTime = true;
    for (ParticleSystem* s : {game, real}) {
        s->emission.rateOverTime = 10.0f;
        s->Play();
    }
    // Scaled time stands still from here on, so only the system on unscaled time can emit its 10
    // per second.
    Time::SetTimeScale(0.0f);
    Seconds(1.0);
    EXPECT_EQ(game->particleCount(), 0);
    EXPECT_NEAR(real->particleCount(), 10, 1);
}

TEST_F(ParticleSystemTest, TheSameSeedRepeatsExactly) {
    auto run = [&](GameObject* on) {
        ParticleSystem* s = MakeSystem(on);
        // The fixed seed must be in place before Play starts the run. Sphere direction, speed and
        // lifetime are all random here, so a differing sequence would show up in the particles.
        s->useAutoRandomSeed = false;
        s->randomSeed = 99;
        s->shape.type = ParticleShapeType::Sphere;
        s->main.startSpeed = MinMaxCurve::Between(1.0f, 5.0f);
        s->main.startLifetime = MinMaxCurve::Between(0.5f, 2.0f);
        s->emission.rateOverTime = 40.0f;
        s->Play();
        return s;
    };
    ParticleSystem* a = run(GameObject::Create("A"));
    ParticleSystem* b = run(GameObject::Create("B"));
    Seconds(1.5);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    for (int i = 0; i < a->particleCount(); ++i) {
        // Compared without a tolerance: both systems go through the same frames with the same
        // random numbers, so the results must be identical. Lifetimes start at 0.5 s, so the order
        // left after expiry has to match as well.
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].startLifetime, b->particles()[i].startLifetime);
    }
}

TEST_F(ParticleSystemTest, BillboardsFaceTheCameraFarthestFirst) {
    ParticleSystem* s = MakeSystem();
    s->shape.enabled = false;
    // World space leaves the first three particles at the origin when the object moves to z = 5
    // below; in local space they would move along and all depths would be equal.
    s->main.simulationSpace = ParticleSimulationSpace::World;
    s->main.startSize = 0.5f;
    s->Emit(3);  // at the origin
    Mesh quads;
    const glm::vec3 right(1, 0, 0), up(0, 1, 0), forward(0, 0, 1);
    object->transform()->SetPosition(glm::vec3(0, 0, 5));
    s->Emit(1);  // the new one is farther from a camera looking along +Z from the origin
    ASSERT_EQ(s->BuildBillboards(quads, right, up, forward), 4u);
    // Four quads of four vertices give 16, and two triangles for each give 8.
    EXPECT_EQ(quads.vertexCount(), 16u);
    EXPECT_EQ(quads.triangleCount(), 8u);
    EXPECT_NEAR(quads.vertices()[0].z, 5.0f, 1e-5f);  // farthest drawn first
    const auto& v = quads.vertices();
    const auto& t = quads.GetTriangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // Outward (towards the camera, against forward) by the mesh winding convention.
        const glm::vec3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_LT(glm::dot(n, forward), 0.0f);
    }
    // Vertices 0 and 2 are opposite corners, so their distance is the diagonal of a square with
    // side 0.5, about 0.707.
    EXPECT_NEAR(glm::distance(v[0], v[2]), 0.5f * std::sqrt(2.0f), 1e-5f);
}

}  // namespace
