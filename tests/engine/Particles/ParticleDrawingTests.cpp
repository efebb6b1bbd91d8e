/*
 * Runs a renderer on a null backend and reads its recorded draw calls to see what a particle
 * system puts into a frame. SetUp builds the camera, the renderer and a silent system. A test then
 * plays the system, steps the world and keeps only the draws whose mesh belongs to the system's
 * drawing object. That object can be null, as it is while no camera is active, so it is looked up
 * again after stepping.
 */
#include <gtest/gtest.h>

#include "engine/Core/Ref.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/NullRenderBackend.h"
#include "engine/Render/Renderer.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

class ParticleDrawingTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    // The owning pointer goes to the renderer in SetUp, so this one only reads recorded frames and
    // must not be deleted.
    NullRenderBackend* backend = nullptr;
    // Members initialise in declaration order, so `test` must stay above the objects created here.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    ParticleSystem* system = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();

    void SetUp() override {
        auto null = std::make_unique<NullRenderBackend>();
        // Taken before the move below, which leaves `null` empty.
        backend = null.get();
        test.world().AddSystem(std::make_unique<Renderer>(std::move(null)));
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition(glm::vec3(0, 0, -10));
        cameraObject->AddComponent<Camera>();
        system->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
        system->main.startLifetime = 0.5f;
        system->main.startSpeed = 0.0f;
        // With no steady rate, the burst is the only source of particles, which makes the vertex
        // count predictable.
        system->emission.rateOverTime = 0.0f;
        system->emission.bursts = {{0.0f, 7}};
        system->gameObject()->SetLayer(5);
    }

    // Draw calls of this frame that use the particles' mesh.
    std::vector<NullRenderBackend::Draw> ParticleDraws() const {
        std::vector<NullRenderBackend::Draw> draws;
        GameObject* drawing = system->drawingObject();
        // Without a drawing object the mesh is null and no draw matches, so "no object" and "not
        // drawn" both give an empty list.
        const Mesh* mesh = drawing ? drawing->GetComponent<MeshFilter>()->mesh().get() : nullptr;
        for (const auto& draw : backend->lastFrame().draws) {
            if (mesh && draw.mesh == mesh) {
                draws.push_back(draw);
            }
        }
        return draws;
    }
};

TEST_F(ParticleDrawingTest, LiveParticlesAreDrawnAsOneBlendedMeshFacingTheCamera) {
    test.Step();
    EXPECT_TRUE(ParticleDraws().empty());  // nothing alive yet: nothing drawn
    system->Play();
    test.Step();
    const auto draws = ParticleDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_TRUE(draws[0].material->transparent());
    EXPECT_TRUE(draws[0].material->vertexColorTint);
    GameObject* drawing = system->drawingObject();
    EXPECT_EQ(drawing->layer(), 5);
    EXPECT_EQ(drawing->transform()->parent(), nullptr);  // quads are in world space
    const Mesh& quads = *drawing->GetComponent<MeshFilter>()->mesh();
    // Seven burst particles, each a quad with four corners of its own: 28 vertices.
    EXPECT_EQ(quads.vertexCount(), 7u * 4u);
    // Facing a camera that looks along +Z: every quad's normal points back at it.
    EXPECT_NEAR(quads.normals()[0].z, -1.0f, 1e-5f);

    // A material of one's own replaces the default look.
    auto own = std::make_shared<Material>(MaterialKind::Unlit);
    system->renderer.material = own;
    test.Step();
    ASSERT_EQ(ParticleDraws().size(), 1u);
    EXPECT_EQ(ParticleDraws()[0].material, own.get());

    // All gone after their lifetime: no draw.
    test.RunFor(0.6);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(ParticleDraws().empty());
}

TEST_F(ParticleDrawingTest, WithoutACameraOrWhenDisabledNothingIsDrawn) {
    system->Play();
    cameraObject->SetActive(false);
    test.Step();
    // The system is playing here, so only the missing camera keeps the object from being made.
    EXPECT_EQ(system->drawingObject(), nullptr);
    cameraObject->SetActive(true);
    test.Step();
    ASSERT_NE(system->drawingObject(), nullptr);
    EXPECT_TRUE(system->drawingObject()->GetComponent<MeshRenderer>()->enabled());
    system->renderer.enabled = false;
    test.Step();
    EXPECT_TRUE(ParticleDraws().empty());
    // Switched back on first, so that the disabled component alone accounts for the next empty
    // result.
    system->renderer.enabled = true;
    system->SetEnabled(false);
    test.Step();
    EXPECT_TRUE(ParticleDraws().empty());
}

TEST_F(ParticleDrawingTest, TheDrawingGoesWithTheSystem) {
    system->Play();
    test.Step();
    // A raw pointer would dangle after the destruction; the Ref turns false instead. The drawing
    // has no parent, so it does not go merely by being a child of the system's object.
    const Ref<GameObject> drawing(system->drawingObject());
    ASSERT_TRUE(drawing);
    Destroy(system->gameObject());
    test.Step();
    EXPECT_FALSE(drawing);
}

}  // namespace
