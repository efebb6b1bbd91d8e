/*
 * Checks how TimeManager turns pause and slow-motion events into the engine's time scale and
 * physics step. Events go through EventDispatcher while the test world advances real time in
 * coarse steps. The time scale, physics step and pause flag are static, so the fixture sets or
 * clears what a test depends on.
 */
#include <gtest/gtest.h>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Testing/TestWorld.h"
#include "game/Canvas/TimeManager.h"
#include "game/core/EventDispatcher.h"

namespace {

using Halvek::EventDispatcher;
using Halvek::EventID;

class TimeManagerTest : public ::testing::Test {
protected:
    TimeManagerTest() {
        // A known base step: slow motion at 0.2 must give 0.2 * 0.02 = 0.004.
        Engine::Time::SetFixedDeltaTime(0.02f);
        manager = Engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        test.Step();
    }
    // A static flag, so a test that ends paused would otherwise pass it on.
    ~TimeManagerTest() override { TimeManager::isPause = false; }

    Engine::Testing::TestWorld test;
    TimeManager* manager = nullptr;
};

TEST_F(TimeManagerTest, PauseEventsFreezeAndResumeTheGameAndAreLogged) {
    EventDispatcher::PostEvent(EventID::PauseGame);
    EXPECT_TRUE(TimeManager::isPause);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(test.log().Contains(Engine::LogLevel::Info, "Timescale : 0"));
    EventDispatcher::PostEvent(EventID::ContinueGame);
    EXPECT_FALSE(TimeManager::isPause);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

// Slow motion eases back to normal over slowdownLength seconds of real time.
TEST_F(TimeManagerTest, SlowMotionEasesBackOverTwoRealSeconds) {
    EventDispatcher::PostEvent(EventID::Slomotion);
    EXPECT_TRUE(manager->isSlomotion);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 0.2f);
    EXPECT_FLOAT_EQ(Engine::Time::fixedDeltaTime(), 0.004f);
    test.RunFor(1.0, 0.05);
    // 0.2 + 1.0 / 2 = 0.7; one 0.05 s step changes the scale by 0.025, which the tolerance covers.
    EXPECT_NEAR(Engine::Time::timeScale(), 0.7f, 0.03f);
    EXPECT_TRUE(manager->isSlomotion);
    test.RunFor(0.5, 0.05);
    EXPECT_TRUE(manager->isSlomotion) << "0.2 + 1.5 / 2 is still below 1";
    test.RunFor(0.15, 0.05);
    // After 1.65 s the sum would be 1.025. The scale stops at exactly 1 and the physics step
    // returns to its base.
    EXPECT_FALSE(manager->isSlomotion);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::fixedDeltaTime(), 0.02f);

    EventDispatcher::PostEvent(EventID::Slomotion, nullptr, 0);  // an int payload is the scale
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EventDispatcher::PostEvent(EventID::PauseGame);
    test.RunFor(3.0, 0.05);
    EXPECT_TRUE(manager->isSlomotion) << "paused: no easing";
    // Ends pause and slow motion together.
    manager->DoNormal();
    EXPECT_FALSE(TimeManager::isPause);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(TimeManagerTest, StopsListeningWhenDestroyed) {
    Engine::Destroy(manager->gameObject());
    test.Step();
    EventDispatcher::PostEvent(EventID::PauseGame);
    EXPECT_FALSE(TimeManager::isPause);
    // A listener left behind would be called on a destroyed object.
    EXPECT_EQ(EventDispatcher::ListenerCount(EventID::Slomotion), 0u);
}

}  // namespace
