/*
 * Runs small physics scenes in a test world and checks where bodies end up, how fast they move and
 * which contact events fire. The fixture owns the world and a static floor, and the tests add
 * bodies, advance time in fixed steps and compare the result with free-fall arithmetic or with the
 * height of a resting shape. Listeners capture test locals by reference, so the stepping has to
 * happen while those locals are in scope. Tolerances leave room for integration error and for
 * slight sinking at contacts, while exact comparisons are kept for bodies that must not move.
 */
#include <gtest/gtest.h>

#include "engine/Core/Time.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsTestScenes.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;
using namespace Engine::TestSupport;

namespace {

// Serves as both the fixed step and the frame length, so at time scale 1 a frame runs one physics
// step and 50 steps make one second.
constexpr double kStep = 0.02;

class RigidbodyTest : public ::testing::Test {
protected:
    // Must stay above floor: members are initialised in declaration order, and the world has to
    // exist before the box is made.
    Testing::TestWorld test;
    // A floor whose top is at y = 0.
    BoxCollider* floor = MakeStaticBox("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), 9);

    void SetUp() override { Time::SetFixedDeltaTime(static_cast<float>(kStep)); }
    // Frames of exactly one fixed step each.
    void Steps(int steps) { test.Step(steps, kStep); }
};

TEST_F(RigidbodyTest, BallFallsUnderGravityAndRestsOnTheFloor) {
    Rigidbody* ball = MakeBall("Ball", glm::vec3(0, 5, 0), 0.5f);
    int entered = 0;
    floor->collisionEntered += [&](const Collision& c) {
        ++entered;
        EXPECT_EQ(c.collider->gameObject(), ball->gameObject());
        EXPECT_LT(c.normal.y, -0.9f);  // from the ball towards the floor: down
    };
    // The same contact seen from the ball's side, so the normal is reversed.
    ball->GetComponent<SphereCollider>()->collisionEntered +=
        [&](const Collision& c) { EXPECT_GT(c.normal.y, 0.9f); };

    Steps(25);  // 0.5 s: free fall, y = 5 - g t^2 / 2 within the integrator's step error
    const float y = ball->transform()->position().y;
    // The exact height is 5 - 1.226 = 3.774. An integrator that updates velocity before position
    // ends lower by g * t * step / 2 = 0.049, which the tolerance of 0.06 just admits.
    EXPECT_NEAR(y, 5.0f - 0.5f * 9.81f * 0.25f, 0.06f);
    // Velocity grows linearly, so 25 steps of 9.81 * 0.02 add up to 4.905 without step error, and
    // the tolerance can be tighter than for the height.
    EXPECT_NEAR(ball->velocity().y, -9.81f * 0.5f, 0.01f);
    EXPECT_EQ(entered, 0);

    Steps(150);  // 3.5 s in all: landed long ago
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(ball->velocity()), 0.05f);
    // Entering counts once per touch, not once per step: the ball has been lying there for many
    // steps.
    EXPECT_EQ(entered, 1);
    bool touching = false;
    // The order of the two colliders in a pair is not relied on, so the floor may be on either
    // side.
    for (const ContactPair& contact : Physics::contacts()) {
        touching = touching || ((contact.a == floor || contact.b == floor) && !contact.trigger);
    }
    EXPECT_TRUE(touching);
}

TEST_F(RigidbodyTest, BoxLandsFlatAndTimeScaleSlowsTheFall) {
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition(glm::vec3(3, 2, 0));
    // A turn about Y alone keeps the up axis vertical, so up().y can still be compared with 1
    // after landing.
    crate->transform()->SetEulerAngles(glm::vec3(0, 30, 0));
    crate->AddComponent<BoxCollider>()->SetSize(glm::vec3(1, 0.5f, 1));
    crate->AddComponent<Rigidbody>()->SetMass(3.0f);
    Rigidbody* slow = MakeBall("Slow", glm::vec3(-3, 10, 0));

    // Half time scale: one second of real time is half a second of game time.
    Time::SetTimeScale(0.5f);
    test.RunFor(1.0, kStep);
    EXPECT_NEAR(slow->transform()->position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.06f);
    Time::SetTimeScale(0.0f);
    const glm::vec3 frozen = slow->transform()->position();
    test.RunFor(1.0, kStep);
    // Exact equality, since no game time passes at scale 0 and the ball must not move at all.
    EXPECT_EQ(slow->transform()->position(), frozen);
    Time::SetTimeScale(1.0f);

    Steps(200);
    const Transform& t = *crate->transform();
    // The box is 0.5 high, so its centre rests at 0.25.
    EXPECT_NEAR(t.position().y, 0.25f, 0.03f);
    EXPECT_GT(t.up().y, 0.999f);  // resting on a face
    EXPECT_NEAR(t.position().x, 3.0f, 0.01f);
}

TEST_F(RigidbodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedVelocity;  // after one step of 0.02 s with a push of 10 along X
    };
    // A push of 10 on mass 2 gives 0.1 as Force (10 / 2 * 0.02), 0.2 as Acceleration (mass
    // ignored), 5 as Impulse (step ignored) and 10 as VelocityChange (both ignored). The last case
    // gives 20, which shows that a lighter body gains more from the same impulse.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 2.0f, 10.0f * kStep},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
        {ForceMode::Impulse, 0.5f, 10.0f / 0.5f},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // Bodies of earlier cases stay in the world and keep drifting, so the next one starts 3
        // further along X.
        Rigidbody* body = MakeBall("Pushed", glm::vec3(index * 3.0f, 20, 0));
        body->SetUseGravity(false);
        body->SetMass(c.mass);
        Steps(1);  // in the world
        body->AddForce(glm::vec3(10, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-3f);
        // A force lasts one step only.
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-3f);
        ++index;
    }
}

TEST_F(RigidbodyTest, PushesGivenBeforeTheBodyJoinsAreKept) {
    // The fracture hook pushes fragments in the frame they are made, before they wake.
    GameObject* object = GameObject::Create("Late");
    object->transform()->SetPosition(glm::vec3(0, 10, 0));
    // Kept inactive so that the mass, the impulse and the velocity are all set before the body
    // takes part in a step.
    object->SetActive(false);
    object->AddComponent<SphereCollider>();
    auto* body = object->AddComponent<Rigidbody>();
    body->SetMass(2.0f);
    body->SetUseGravity(false);
    body->AddForce(glm::vec3(0, 0, 8), ForceMode::Impulse);
    // Set after the impulse, yet both must survive: 8 / 2 = 4 along Z from the impulse and 1 along
    // X from here.
    body->SetVelocity(glm::vec3(1, 0, 0));
    object->SetActive(true);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 4.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodiesFollowTheirTransformAndPushOthers) {
    GameObject* paddle = GameObject::Create("Paddle");
    paddle->transform()->SetPosition(glm::vec3(-3, 0.5f, 0));
    paddle->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f, 1, 2));
    Rigidbody* kinematic = paddle->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    Rigidbody* ball = MakeBall("Ball", glm::vec3(0, 0.5f, 0));
    Steps(20);
    EXPECT_NEAR(paddle->transform()->position().y, 0.5f, 1e-5f);  // no gravity on kinematic
    for (int i = 0; i < 60; ++i) {
        // 0.1 per frame is 5 units per second. After 60 frames the paddle's centre is at x = 3 and
        // its front face at 3.25, so the ball must have been pushed beyond 3.
        paddle->transform()->Translate(glm::vec3(0.1f, 0, 0), true);
        Steps(1);
    }
    EXPECT_GT(ball->transform()->position().x, 3.0f);
    // Rays see where the paddle is now.
    const auto hit = Physics::Raycast(glm::vec3(-10, 0.5f, 0), glm::vec3(1, 0, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject(), paddle);
}

TEST_F(RigidbodyTest, IgnoredLayersPassThroughEachOther) {
    Physics::IgnoreLayerCollision(9, 10);
    // Set as (9, 10) and read as (10, 9): the rule belongs to the pair, whatever the order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    Rigidbody* ghost = MakeBall("Ghost", glm::vec3(0, 2, 0), 0.5f, 10);
    Rigidbody* solid = MakeBall("Solid", glm::vec3(2, 2, 0), 0.5f, 11);
    Steps(100);
    EXPECT_LT(ghost->transform()->position().y, -5.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.03f);
    // Changing the layer at run time applies at once.
    solid->gameObject()->SetLayer(10);
    // A ball that has rested this long may be asleep, and a sleeping body would not start to fall
    // by itself.
    solid->WakeUp();
    Steps(60);
    EXPECT_LT(solid->transform()->position().y, -1.0f);
}

TEST_F(RigidbodyTest, IgnoredPairsPassThroughEachOther) {
    auto crate = [](const char* name, const glm::vec3& position) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<BoxCollider>();
        return object->AddComponent<Rigidbody>();
    };
    Rigidbody* lower = crate("Lower", glm::vec3(0, 0.5f, 0));
    Rigidbody* upper = crate("Upper", glm::vec3(0, 3, 0));
    // Stand and Stacked repeat the arrangement at x = 3 without the ignored pair, as a control.
    Rigidbody* stand = crate("Stand", glm::vec3(3, 0.5f, 0));
    Rigidbody* stacked = crate("Stacked", glm::vec3(3, 3, 0));
    Physics::IgnoreCollision(*lower->GetComponent<BoxCollider>(),
                             *upper->GetComponent<BoxCollider>());
    Steps(100);
    EXPECT_NEAR(upper->transform()->position().y, 0.5f, 0.03f);  // through Lower, on the floor
    EXPECT_NEAR(stacked->transform()->position().y, 1.5f, 0.03f);
    EXPECT_NEAR(stand->transform()->position().y, 0.5f, 0.03f);
    // Until one of them is disabled.
    upper->transform()->SetPosition(glm::vec3(0, 3, 0));
    // No step runs between disabling and enabling, so disabling alone must drop the ignored pair.
    // Upper then lands on Lower, at 1 + 0.5.
    upper->GetComponent<BoxCollider>()->SetEnabled(false);
    upper->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(100);
    EXPECT_NEAR(upper->transform()->position().y, 1.5f, 0.03f);
}

TEST_F(RigidbodyTest, TriggersReportOverlapsWithoutStoppingBodies) {
    // The zone spans y from 2.5 to 3.5, between the ball's start and the floor, so the ball has to
    // enter and leave it on the way down.
    BoxCollider* zone = MakeStaticBox("Zone", glm::vec3(0, 3, 0), glm::vec3(2, 1, 2));
    zone->SetIsTrigger(true);
    std::vector<std::string> events;
    zone->triggerEntered += [&](Collider& other) { events.push_back("enter " + other.name()); };
    zone->triggerExited += [&](Collider& other) { events.push_back("exit " + other.name()); };
    Rigidbody* ball = MakeBall("Ball", glm::vec3(0, 6, 0), 0.25f);
    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);  // fell through onto the floor
    EXPECT_EQ(events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}

TEST_F(RigidbodyTest, TeleportingAndSleeping) {
    Rigidbody* ball = MakeBall("Ball", glm::vec3(0, 3, 0));
    Steps(10);
    ball->transform()->SetPosition(glm::vec3(5, 8, 5));
    Steps(1);
    EXPECT_NEAR(ball->transform()->position().x, 5.0f, 1e-4f);
    // After about 11 steps of falling the speed is near 2.2, or 0.04 per step, so a ball below 7.5
    // would not have started from the new place.
    EXPECT_GT(ball->transform()->position().y, 7.5f);
    ball->Sleep();
    EXPECT_TRUE(ball->IsSleeping());
    const glm::vec3 held = ball->transform()->position();
    Steps(10);
    EXPECT_EQ(ball->transform()->position(), held);
    ball->WakeUp();
    Steps(10);
    // Even from rest, 10 steps (0.2 s) drop the ball by about 0.2, twice the margin asked for.
    EXPECT_LT(ball->transform()->position().y, held.y - 0.1f);

    // Disabling takes the body out; its colliders become static where it stopped.
    ball->SetEnabled(false);
    const glm::vec3 parked = ball->transform()->position();
    Steps(10);
    EXPECT_EQ(ball->transform()->position(), parked);
    const auto hit = Physics::Raycast(parked + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->gameObject(), ball->gameObject());
}

TEST_F(RigidbodyTest, ChangingTheWorldFromAContactListenerIsSafe) {
    Rigidbody* ball = MakeBall("Ball", glm::vec3(0, 1, 0));
    // Disables, destroys and creates objects while contacts are being reported. A spawned ball may
    // land and run this listener again.
    floor->collisionEntered += [&](const Collision& c) {
        c.collider->SetEnabled(false);
        Destroy(c.collider->gameObject());
        MakeBall("Spawned", glm::vec3(0, 4, 0));
    };
    Steps(60);
    EXPECT_EQ(test.log().Count(LogLevel::Error), 0);
    (void)ball;
}

}  // namespace
