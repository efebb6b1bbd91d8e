/*
 * Pins down the conventions of Transform: which way the axes point, how Euler angles convert, how
 * parenting composes poses, and how siblings are ordered. The tests build small hierarchies in a
 * fresh test world, change them through setters or reparenting, and read back world-space results.
 * Vectors go through a tolerant comparison because rotations and matrix products leave rounding
 * errors, while hierarchy results are compared exactly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// Compares per component, so the error allowed on the whole vector is slightly larger than eps.
// The message prints both vectors because the condition alone would only report false.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y << "," << b.z
        << ")";
}

class TransformTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
};

TEST_F(TransformTest, AxesFollowTheEngineConvention) {
    Transform* t = GameObject::Create("T")->transform();
    ExpectNear(t->forward(), {0, 0, 1});
    t->SetEulerAngles({0, 90, 0});
    ExpectNear(t->forward(), {1, 0, 0});
    ExpectNear(t->right(), {0, 0, -1});
    t->SetEulerAngles({90, 0, 0});
    ExpectNear(t->forward(), {0, -1, 0});  // pitching +90 looks down
}

TEST_F(TransformTest, EulerRoundTrips) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 200, 120}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = Transform::EulerToQuaternion(e);
        const glm::vec3 back = Transform::QuaternionToEuler(q);
        const glm::quat q2 = Transform::EulerToQuaternion(back);
        // q and -q describe the same rotation, so the dot product may come out as 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-5f);
        // The angles must come back in the form they were given: 350 stays 350 and does not turn
        // into -10. The pitches of the cases stay within 90 degrees of level; beyond that, another
        // triple describes the same rotation and this comparison could fail.
        ExpectNear(back, e, 1e-2f);
    }
}

TEST_F(TransformTest, ParentingComposesAndKeepWorldPreservesThePose) {
    Transform* parent = GameObject::Create("P")->transform();
    parent->SetPosition({1, 2, 3});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Transform* child = GameObject::Create("C")->transform();
    child->SetPosition({5, 0, 0});
    child->SetParent(parent, true);
    ExpectNear(child->position(), {5, 0, 0});
    // A world scale of 1 under a parent scaled by 2 means the child's local scale became 0.5.
    ExpectNear(child->lossyScale(), {1, 1, 1});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});

    Transform* other = GameObject::Create("O")->transform();
    other->SetLocalPosition({1, 0, 0});
    other->SetParent(parent, false);
    // Local (1,0,0) scaled by 2 and turned 90 about Y becomes (0,0,-2) from the parent.
    ExpectNear(other->position(), glm::vec3(1, 2, 3) + glm::vec3(0, 0, -2));
    // A direction is only rotated and keeps length 1; a vector is scaled as well, so the same
    // input gives length 2 below.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, LookAtPointsForward) {
    Transform* t = GameObject::Create("T")->transform();
    t->SetPosition({0, 0, 0});
    t->LookAt({3, 0, 3});
    ExpectNear(t->forward(), glm::normalize(glm::vec3(1, 0, 1)));
    ExpectNear(t->up(), {0, 1, 0});
    t->LookAt({0, 5, 0});  // straight up: still a valid rotation
    ExpectNear(t->forward(), {0, 1, 0});
}

TEST_F(TransformTest, SiblingOrder) {
    Transform* parent = GameObject::Create("P")->transform();
    Transform* a = GameObject::Create("A", parent)->transform();
    Transform* b = GameObject::Create("B", parent)->transform();
    Transform* c = GameObject::Create("C", parent)->transform();
    // The order goes from a, b, c to c, a, b, then to c, b, a once a is moved last. Index 0 for b
    // finally gives b, c, a.
    c->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), c);
    a->SetAsLastSibling();
    EXPECT_EQ(parent->children(), (std::vector<Transform*>{c, b, a}));
    b->SetSiblingIndex(0);
    EXPECT_EQ(b->GetSiblingIndex(), 0);
    EXPECT_EQ(parent->Find("A"), a);
    EXPECT_EQ(parent->Find("Missing"), nullptr);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDisables) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* object = GameObject::Create("O");
    object->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(object->activeInHierarchy());
    // Only Hidden is left as a root, since reparenting must also take O out of the scene's root
    // list.
    EXPECT_EQ(test.world().activeScene().GetRootGameObjects().size(), 1u);
}

}  // namespace
