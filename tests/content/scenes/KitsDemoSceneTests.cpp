#include <gtest/gtest.h>

#include "content/scenes/KitsDemoScene.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

// The demo's rock falls, shatters where it lands, the pieces settle on the floor, the confetti
// goes off, and the ball moves on its tweens.
TEST(KitsDemoSceneTest, TheRockShattersOnTheFloorAndTheConfettiBursts) {
    Testing::TestWorld test;
    Content::RegisterKitsDemoScene();
    test.world().LoadScene("kits-demo");
    Time::SetFixedDeltaTime(0.016f);
    FractureBody* rock = nullptr;
    for (FractureBody* body : FindObjectsOfType<FractureBody>(true)) {
        if (body->depth() == 0) {
            rock = body;
        }
    }
    ASSERT_NE(rock, nullptr);
    GameObject* ball = nullptr;
    for (GameObject* object : test.world().AllGameObjects()) {
        ball = object->name() == "Tweened Ball" ? object : ball;
    }
    ASSERT_NE(ball, nullptr);
    const float ballStart = ball->transform()->position().y;
    ASSERT_TRUE(test.StepUntil([&] { return rock->demolished(); }, 300, 0.016));
    EXPECT_FALSE(rock->gameObject()->activeSelf());
    const auto pieces = rock->fragmentObjects();
    EXPECT_GE(pieces.size(), 14u);

    EXPECT_GT(ball->transform()->position().y, ballStart + 0.1f);  // bobbing up
    test.Step(2, 0.016);
    auto* confetti = FindObjectOfType<ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_GT(confetti->particleCount(), 50);

    test.RunFor(4.0, 0.016);
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece);
        EXPECT_GT(piece->transform()->position().y, -0.1f) << piece->name();
        EXPECT_LT(piece->transform()->position().y, 2.0f) << piece->name();
    }
    // Without the built art the confetti falls back to round dots, and says so.
    for (const LogLine& line : test.log().Lines()) {
        EXPECT_TRUE(line.level == LogLevel::Info ||
                    (line.level == LogLevel::Warning &&
                     line.text.find("confetti_piece") != std::string::npos))
            << line.text;
    }
}

}  // namespace
