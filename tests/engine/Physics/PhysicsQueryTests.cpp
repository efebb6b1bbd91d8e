#include <cmath>
#include <optional>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Core/Time.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsTestScenes.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Tween/Tween.h"

using namespace Engine;
using namespace Engine::TestSupport;

namespace {

// Turns its object about world Y at a fixed rate, as a turntable does.
class Spinner : public Component {
public:
    float degreesPerSecond = 90.0f;

protected:
    void Update() override {
        transform()->Rotate(glm::vec3(0.0f, degreesPerSecond * Time::deltaTime(), 0.0f), true);
    }
};

// Where the ray meets the ellipsoid that a unit sphere becomes under `toWorld`, or nothing.
std::optional<float> EllipsoidHitDistance(const glm::mat4& toWorld, const glm::vec3& origin,
                                          const glm::vec3& direction) {
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
    const glm::vec3 d = glm::vec3(toLocal * glm::vec4(direction, 0.0f));
    // |o + t d|^2 = 1; t is in world units because the map is affine and `direction` is unit.
    const float a = glm::dot(d, d), b = 2.0f * glm::dot(o, d), c = glm::dot(o, o) - 1.0f;
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) {
        return std::nullopt;
    }
    return (-b - std::sqrt(disc)) / (2.0f * a);
}

class TurntableRaycastTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    std::shared_ptr<Mesh> sphere = MakeSphereMesh(1.0f, 96, 48);
    GameObject* table = GameObject::Create("Turntable");
    GameObject* item = GameObject::Create("Item", table->transform());
    MeshCollider* collider = nullptr;

    void SetUp() override {
        table->transform()->SetPosition(glm::vec3(0.5f, 1.0f, 3.0f));
        table->AddComponent<Spinner>()->degreesPerSecond = 73.0f;
        item->transform()->SetLocalPosition(glm::vec3(0.0f, 1.5f, 0.0f));
        item->transform()->SetLocalEulerAngles(glm::vec3(20.0f, 0.0f, 10.0f));
        item->transform()->SetLocalScale(glm::vec3(2.0f, 1.0f, 0.5f));
        collider = item->AddComponent<MeshCollider>();
        collider->SetSharedMesh(sphere);
    }

    // Casts rays at the item from around it and checks them against the analytic ellipsoid.
    void CheckAgainstEllipsoid() {
        const glm::mat4 toWorld = item->transform()->localToWorldMatrix();
        const glm::vec3 center = item->transform()->position();
        const glm::vec3 origins[] = {
            {6, 0.3f, 0}, {-5, 1, 1}, {0.2f, 8, 0.1f}, {1, -3, -6}, {-4, 4, 4}};
        for (const glm::vec3& offset : origins) {
            const glm::vec3 origin = center + offset;
            const glm::vec3 direction = glm::normalize(center - origin + glm::vec3(0.1f, -0.2f, 0));
            SCOPED_TRACE(testing::Message()
                         << "from offset " << offset.x << "," << offset.y << "," << offset.z);
            const auto expected = EllipsoidHitDistance(toWorld, origin, direction);
            ASSERT_TRUE(expected.has_value());
            const auto hit = Physics::Raycast(origin, direction * 3.0f);  // length is ignored
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(hit->collider, collider);
            EXPECT_EQ(hit->gameObject(), item);
            EXPECT_NEAR(hit->distance, *expected, 0.01f);
            EXPECT_LT(glm::distance(hit->point, origin + direction * *expected), 0.01f);

            // The surface normal of the ellipsoid: the inverse transpose of the local normal.
            const glm::vec3 local = glm::vec3(glm::inverse(toWorld) * glm::vec4(hit->point, 1.0f));
            const glm::vec3 analytic = glm::normalize(
                glm::vec3(glm::transpose(glm::inverse(toWorld)) * glm::vec4(local, 0.0f)));
            EXPECT_GT(glm::dot(hit->normal, analytic), 0.99f);

            // The triangle and barycentric weights reproduce the hit point.
            ASSERT_GE(hit->triangleIndex, 0);
            ASSERT_LT(hit->triangleIndex, static_cast<int>(sphere->triangleCount()));
            const auto& indices = sphere->GetTriangles();
            glm::vec3 rebuilt(0.0f);
            for (int corner = 0; corner < 3; ++corner) {
                const glm::vec3 v = sphere->vertices()[indices[hit->triangleIndex * 3 + corner]];
                rebuilt +=
                    hit->barycentricCoordinate[corner] * glm::vec3(toWorld * glm::vec4(v, 1.0f));
            }
            EXPECT_LT(glm::distance(rebuilt, hit->point), 1e-3f);
            const glm::vec3 b = hit->barycentricCoordinate;
            EXPECT_NEAR(b.x + b.y + b.z, 1.0f, 1e-4f);
            EXPECT_GE(std::min({b.x, b.y, b.z}), -1e-3f);
        }
    }
};

TEST_F(TurntableRaycastTest, HitsFollowTheTurningScaledMesh) {
    CheckAgainstEllipsoid();
    // Frames of 1/60 s with a 0.02 s fixed step: some frames run no physics step at all, so the
    // query itself must catch up with the turned transform.
    for (int frame = 0; frame < 12; ++frame) {
        test.Step(1, 1.0 / 60.0);
        CheckAgainstEllipsoid();
    }
    // Moved between frames, without any step: still seen.
    table->transform()->Rotate(glm::vec3(0.0f, 41.0f, 0.0f), true);
    item->transform()->SetLocalScale(glm::vec3(1.2f, 2.0f, 0.8f));
    CheckAgainstEllipsoid();
}

TEST_F(TurntableRaycastTest, CollidersOfOneMeshShareOneTree) {
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = GameObject::Create("Copy");
        copy->transform()->SetPosition(glm::vec3(10.0f * (i + 1), 0, 0));
        copy->transform()->SetLocalScale(glm::vec3(1.0f + i));
        copy->AddComponent<MeshCollider>()->SetSharedMesh(sphere);
    }
    Physics::SyncTransforms();
    EXPECT_EQ(PhysicsWorld::Of(test.world()).meshTreeCount(), 1);
    // The copies are real colliders of their own scale.
    const auto hit = Physics::Raycast(glm::vec3(30, 10, 0), glm::vec3(0, -1, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 3.0f, 0.01f);
}

TEST_F(TurntableRaycastTest, ScaleTweenReusesTheTree) {
    CheckAgainstEllipsoid();  // the tree is built
    const PhysicsWorld& physics = PhysicsWorld::Of(test.world());
    ASSERT_EQ(physics.meshTreeBuilds(), 1);
    // A zoom-like tween of the scale with the ray cast every frame, as the gun does, while the
    // turntable turns: the collider follows every scale, the tree is never built again.
    Tween::Scale(item->transform(), glm::vec3(3.0f, 1.5f, 1.2f), 1.0f).SetEase(Ease::Linear);
    for (int frame = 0; frame < 70; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        test.Step(1, 1.0 / 60.0);
        if (frame % 10 == 0) {
            CheckAgainstEllipsoid();
        }
    }
    EXPECT_NEAR(item->transform()->localScale().x, 3.0f, 1e-4f);
    CheckAgainstEllipsoid();
    EXPECT_EQ(physics.meshTreeBuilds(), 1);
    EXPECT_EQ(physics.meshTreeCount(), 1);
}

TEST_F(TurntableRaycastTest, TreeOfALiveMeshOutlivesItsColliders) {
    CheckAgainstEllipsoid();
    PhysicsWorld& physics = PhysicsWorld::Of(test.world());
    ASSERT_EQ(physics.meshTreeBuilds(), 1);
    // The item goes (as at a scene load) and a new one of the same mesh comes.
    Destroy(item);
    test.Step(1);
    item = GameObject::Create("Again", table->transform());
    item->transform()->SetLocalScale(glm::vec3(0.5f, 2.0f, 1.0f));
    collider = item->AddComponent<MeshCollider>();
    collider->SetSharedMesh(sphere);
    CheckAgainstEllipsoid();
    EXPECT_EQ(physics.meshTreeBuilds(), 1);
    // Once the mesh itself is gone, so is its tree.
    Destroy(item);
    test.Step(1);
    collider = nullptr;
    const std::weak_ptr<Mesh> gone = sphere;
    sphere.reset();
    ASSERT_TRUE(gone.expired());
    BoxCollider* other = MakeStaticBox("Other", glm::vec3(0, -5, 0), glm::vec3(1));
    Physics::SyncTransforms();
    Destroy(other->gameObject());
    test.Step(1);  // a collider leaving prunes the cache
    EXPECT_EQ(physics.meshTreeCount(), 0);
}

TEST_F(TurntableRaycastTest, ReplacedGeometryIsRebuilt) {
    CheckAgainstEllipsoid();  // the tree is built
    auto bigger = MakeSphereMesh(2.0f, 32, 16);
    sphere->SetVertices(std::vector<glm::vec3>(bigger->vertices()));
    sphere->SetTriangles(std::vector<std::uint32_t>(bigger->GetTriangles()));
    const glm::vec3 center = item->transform()->position();
    const auto hit = Physics::Raycast(center + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0));
    ASSERT_TRUE(hit.has_value());
    const auto expected = EllipsoidHitDistance(
        item->transform()->localToWorldMatrix() * glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)),
        center + glm::vec3(0, 10, 0), glm::vec3(0, -1, 0));
    ASSERT_TRUE(expected.has_value());
    EXPECT_NEAR(hit->distance, *expected, 0.05f);
}

// A tree prepared ahead of its colliders is the one they use: built once, on a worker; a mesh too
// small to be worth a worker is left to the first collider that needs it.
TEST(PrepareMeshTreeTest, ThePreparedTreeIsTheOneItsCollidersUse) {
    Testing::TestWorld test;
    const PhysicsWorld& physics = PhysicsWorld::Of(test.world());
    std::shared_ptr<Mesh> sphere = MakeSphereMesh(1.0f, 96, 48);
    Physics::PrepareMeshTree(sphere);
    EXPECT_EQ(physics.meshTreeBuilds(), 1);
    Physics::PrepareMeshTree(sphere);
    EXPECT_EQ(physics.meshTreeBuilds(), 1) << "being built already";
    std::shared_ptr<Mesh> small = MakeSphereMesh(1.0f, 8, 4);
    Physics::PrepareMeshTree(small);
    Physics::PrepareMeshTree(nullptr);
    EXPECT_EQ(physics.meshTreeBuilds(), 1);

    for (int i = 0; i < 2; ++i) {
        GameObject* copy = GameObject::Create("Copy");
        copy->transform()->SetPosition(glm::vec3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
        copy->AddComponent<MeshCollider>()->SetSharedMesh(sphere);
    }
    const auto hit = Physics::Raycast(glm::vec3(10, 10, 0), glm::vec3(0, -1, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 1.0f, 0.01f);
    EXPECT_GE(hit->triangleIndex, 0);
    EXPECT_EQ(physics.meshTreeBuilds(), 1);
    EXPECT_EQ(physics.meshTreeCount(), 1);
}

class LayerQueryTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    // Boxes along +X at x = 2 (layer 8), 4 (layer 9), 6 (layer 2, "Ignore Raycast").
    BoxCollider* near = MakeStaticBox("Near", glm::vec3(2, 0, 0), glm::vec3(1), 8);
    BoxCollider* far = MakeStaticBox("Far", glm::vec3(4, 0, 0), glm::vec3(1), 9);
    BoxCollider* ignored = MakeStaticBox("Ignored", glm::vec3(6, 0, 0), glm::vec3(1), 2);
};

TEST_F(LayerQueryTest, MasksChooseWhatARaySees) {
    struct Case {
        LayerMask mask;
        Collider* expected;
        float distance;
    };
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, near, 1.5f},
        {1u << 9, far, 3.5f},
        {1u << 2, ignored, 5.5f},
        {(1u << 8) | (1u << 9), near, 1.5f},
        {1u << 3, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const auto hit = Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 100.0f, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
    }
    // Too short to reach the first box.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 1.4f).has_value());
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(1, 0, 0), 1.6f).has_value());
    // A zero direction sees nothing.
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0)).has_value());
}

TEST_F(LayerQueryTest, RaycastAllIsSortedByDistance) {
    const auto hits =
        Physics::RaycastAll(glm::vec3(10, 0, 0), glm::vec3(-1, 0, 0), 100.0f, Physics::kAllLayers);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, ignored);
    EXPECT_EQ(hits[1].collider, far);
    EXPECT_EQ(hits[2].collider, near);
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hits[2].distance, 7.5f, 1e-4f);
}

TEST_F(LayerQueryTest, LayerChangesDisablingAndTriggersAreSeenAtOnce) {
    const glm::vec3 o(0), x(1, 0, 0);
    near->gameObject()->SetLayer(9);
    EXPECT_EQ(Physics::Raycast(o, x, 100.0f, 1u << 8), std::nullopt);
    EXPECT_EQ(Physics::Raycast(o, x, 100.0f, 1u << 9)->collider, near);

    near->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(o, x)->collider, far);
    near->SetEnabled(true);
    far->gameObject()->SetActive(false);
    near->SetIsTrigger(true);
    EXPECT_EQ(Physics::Raycast(o, x)->collider, near);
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::Raycast(o, x), std::nullopt);
    EXPECT_EQ(Physics::Raycast(o, x, 100.0f, Physics::kAllLayers)->collider, ignored);
}

TEST_F(LayerQueryTest, SphereCastStopsWhereTheSphereTouches) {
    // A sphere of radius 0.5 passing 0.8 above the boxes' centre line still clips them (top 0.5).
    const auto hit = Physics::SphereCast(glm::vec3(0, 0.8f, 0), 0.5f, glm::vec3(1, 0, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, near);
    // It touches the box's top edge at x = 1.5, y = 0.5: centre x = 1.5 - sqrt(0.25 - 0.09).
    // Swept shapes see box edges rounded by the collision margin (a few hundredths).
    EXPECT_NEAR(hit->distance, 1.5f - std::sqrt(0.25f - 0.09f), 0.03f);
    EXPECT_FALSE(Physics::SphereCast(glm::vec3(0, 1.1f, 0), 0.5f, glm::vec3(1, 0, 0)));
}

TEST(OverlapSphereTest, FindsCollidersTouchingTheSphereOnTheMaskedLayers) {
    Testing::TestWorld test;
    auto* box = MakeStaticBox("Box", glm::vec3(3, 0, 0), glm::vec3(2), 0);  // faces at x = 2
    GameObject* ballObject = GameObject::Create("Ball");
    ballObject->transform()->SetPosition(glm::vec3(0, 3, 0));
    auto* ball = ballObject->AddComponent<SphereCollider>();  // radius 0.5: bottom at y = 2.5
    GameObject* capsuleObject = GameObject::Create("Capsule");
    capsuleObject->SetLayer(5);
    capsuleObject->transform()->SetPosition(glm::vec3(0, 0, -3));
    auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();  // along Y, radius 0.5
    auto* mesh = GameObject::Create("Mesh")->AddComponent<MeshCollider>();
    mesh->transform()->SetPosition(glm::vec3(-4, 0, 0));
    mesh->SetSharedMesh(MakeSphereMesh(1.0f, 32, 16));

    struct Case {
        float radius;
        LayerMask mask;
        std::vector<Collider*> expected;
    };
    const Case cases[] = {
        {1.0f, Physics::kAllLayers, {}},
        {2.05f, Physics::kAllLayers, {box}},
        {2.55f, Physics::kAllLayers, {box, ball, capsule}},
        {2.55f, ~(1u << 5), {box, ball}},
        {3.05f, Physics::kAllLayers, {box, ball, capsule, mesh}},
        {3.05f, 1u << 5, {capsule}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << " mask " << c.mask);
        EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0), c.radius, c.mask), c.expected);
    }
    // A sphere inside the mesh's shell touches no triangle: a mesh collider is a surface.
    EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(-4, 0, 0), 0.5f).empty());
}

}  // namespace
