/*
 * Checks that particles on a canvas element are drawn as quads of a UI mesh, with the 3D renderer
 * turned off. The fixture configures a stopped system and then adds the UI graphic beside it. The
 * test steps the world before Play, after Play and past the particles' lifetime, each time
 * comparing the mesh with the live particles.
 */
#include <gtest/gtest.h>

#include "engine/Particles/ParticleSystem.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/UiParticles.h"
#include "engine/UI/UiTestSupport.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

// A burst of three particles, still, 20 units wide, on an element of a canvas.
class UiParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* element = Element("Burst", canvas, {0, 0}, {10, 10});
        system = element->AddComponent<ParticleSystem>();
        // Stopped and cleared, so no particle exists until the test calls Play().
        system->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
        system->main.looping = false;
        system->main.duration = 0.2f;
        system->main.startLifetime = 0.25f;
        system->main.startSpeed = 0.0f;
        system->main.startSize = 20.0f;
        system->emission.rateOverTime = 0.0f;
        // With a zero rate and no looping, this burst at time 0 is the sole source: exactly three
        // particles.
        system->emission.bursts = {{0.0f, 3}};
        system->shape.type = ParticleShapeType::Circle;
        system->shape.radius = 40.0f;
        graphic = element->AddComponent<UiParticles>();
        graphic->SetColor({1.0f, 0.5f, 1.0f, 1.0f});
    }

    ParticleSystem* system = nullptr;
    UiParticles* graphic = nullptr;
    Testing::TestWorld test;
};

TEST_F(UiParticlesTest, EachLiveParticleIsAQuadOfItsSizeAtItsPlaceUntilTheLastHasGone) {
    EXPECT_FALSE(system->renderer.enabled);  // no 3D copy
    EXPECT_FALSE(graphic->raycastTarget());
    test.Step();
    EXPECT_TRUE(graphic->GetMesh(1.0f).vertices.empty());

    system->Play();
    test.Step();
    ASSERT_EQ(system->particleCount(), 3);
    const UiMesh& mesh = graphic->GetMesh(1.0f);
    // Four vertices and six indices (two triangles) per particle: 3 * 4 = 12 and 3 * 6 = 18.
    ASSERT_EQ(mesh.vertices.size(), 12u);
    ASSERT_EQ(mesh.indices.size(), 18u);
    for (int i = 0; i < 3; ++i) {
        const Particle& particle = system->particles()[i];
        glm::vec2 centre(0.0f);
        for (int k = 0; k < 4; ++k) {
            centre += mesh.vertices[i * 4 + k].position * 0.25f;
            // A corner of a square lies half its side times the square root of 2 from the centre:
            // about 14.14 for size 20.
            EXPECT_NEAR(
                glm::distance(mesh.vertices[i * 4 + k].position, glm::vec2(particle.position)),
                particle.size * 0.5f * glm::sqrt(2.0f), 1e-3f);
        }
        EXPECT_NEAR(centre.x, particle.position.x, 1e-3f);
        EXPECT_NEAR(centre.y, particle.position.y, 1e-3f);
        EXPECT_EQ(mesh.vertices[i * 4].color, particle.color * graphic->color());
    }
    EXPECT_EQ(system->drawingObject(), nullptr);

    // 0.4 s outlasts the 0.25 s lifetime.
    test.RunFor(0.4);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(graphic->GetMesh(1.0f).vertices.empty());
}

}  // namespace
