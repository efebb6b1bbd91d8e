/*
 * Checks that the turning part under a podium gains yaw at the set speed in game time, and that
 * `AutoRotate` switches the turning on and off. The fixture wires a child object into the
 * component and runs one step. Each test then reads the yaw, advances the simulated clock and
 * compares the change with speed times time.
 */
#include "game/gameplay/PlayerMovement.h"

#include <gtest/gtest.h>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Testing/TestWorld.h"

namespace {

using Engine::GameObject;

// The yaw of `transform` in degrees, 0 to 360.
float Yaw(const Engine::Transform* transform) {
    // Rotating +z and taking atan2 of x over z gives the heading without going through Euler
    // angles; a result of -90 comes back as 270.
    const glm::vec3 forward = transform->localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float degrees = glm::degrees(std::atan2(forward.x, forward.z));
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

class PlayerMovementTest : public ::testing::Test {
protected:
    PlayerMovementTest() {
        GameObject* podium = GameObject::Create("Podium");
        movement = podium->AddComponent<PlayerMovement>();
        platter = GameObject::Create("RotateObject", podium->transform())->transform();
        platter->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
        movement->rotateObject = platter;
        movement->rotationSpeed = 20.0f;
        test.Step();  // Start
    }

    Engine::Testing::TestWorld test;
    PlayerMovement* movement = nullptr;
    Engine::Transform* platter = nullptr;
};

TEST_F(PlayerMovementTest, TheRotatingPartTurnsAboutItsUpAxisAtTheSpeedInGameTime) {
    const float before = Yaw(platter);
    // 2 s at 20 degrees per second is 40, so the yaw goes from 30 to 70 and never wraps at 360,
    // which a plain subtraction relies on.
    test.RunFor(2.0, 0.05);
    EXPECT_NEAR(Yaw(platter) - before, 40.0f, 0.01f);
    // Only the yaw grows; the stand stays put.
    EXPECT_NEAR(platter->localEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(platter->localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_EQ(movement->transform()->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST_F(PlayerMovementTest, AutoTogglesOnStartsAndOffStops) {
    const struct {
        // The rows run in order on one component, so each depends on the state the last one left;
        // the first Auto gives false because turning starts switched on.
        AutoRotateStatus status;
        bool turning;
    } steps[] = {{AutoRotateStatus::Auto, false}, {AutoRotateStatus::Auto, true},
                 {AutoRotateStatus::On, true},    {AutoRotateStatus::Off, false},
                 {AutoRotateStatus::Off, false},  {AutoRotateStatus::On, true}};
    for (const auto& step : steps) {
        movement->AutoRotate(step.status);
        EXPECT_EQ(movement->GetAutoRotate(), step.turning);
        const float before = Yaw(platter);
        test.RunFor(0.5, 0.05);
        EXPECT_NEAR(Yaw(platter) - before, step.turning ? 10.0f : 0.0f, 0.01f);
    }
}

}  // namespace
