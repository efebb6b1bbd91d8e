#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/epsilon.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Random.h"
#include "engine/Core/Transform.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TweenPath.h"
#include "engine/Tween/TweenSystem.h"

using namespace Engine;

namespace {

constexpr double kDt = 0.125;

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Angle in degrees between two orientations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class TransformTweensTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    TweenSystem& system = TweenSystem::Of(test.world());
    Transform* parent = GameObject::Create("Parent")->transform();
    Transform* t = GameObject::Create("T", parent)->transform();

    void SetUp() override {
        parent->SetPosition({10, 0, 0});
        parent->SetLocalScale(glm::vec3(2.0f));
    }
};

// World moves reach the world point whatever the parent; local ones the local point.
TEST_F(TransformTweensTest, MoveLocalMoveAndScale) {
    Tween::Move(t, {12, 4, 0}, 1.0f).SetEase(Ease::Linear);
    test.Step(4, kDt);
    EXPECT_TRUE(Near(t->position(), {11, 2, 0}));
    test.Step(4, kDt);
    EXPECT_TRUE(Near(t->position(), {12, 4, 0}));

    Tween::LocalMove(t, {0, 0, 3}, 0.5f).SetEase(Ease::Linear);
    Tween::Scale(t, 3.0f, 0.5f).SetEase(Ease::Linear);
    test.Step(4, kDt);
    EXPECT_TRUE(Near(t->localPosition(), {0, 0, 3}));
    EXPECT_TRUE(Near(t->position(), {10, 0, 6}));
    EXPECT_TRUE(Near(t->localScale(), glm::vec3(3)));

    Tween::LocalMoveY(t, 1.0f, 0.5f).SetEase(Ease::Linear);
    test.Step(2, kDt);
    EXPECT_TRUE(Near(t->localPosition(), {0, 0.5f, 3}));
}

// From 350 to 10 degrees about Y the shortest way passes 0, not 180; full turns go round.
TEST_F(TransformTweensTest, RotateShortestOrFullTurns) {
    t->SetEulerAngles({0, 350, 0});
    Tween::Rotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    test.Step(4, kDt);
    EXPECT_LT(AngleBetween(t->rotation(), Transform::EulerToQuaternion({0, 0, 0})), 0.1f);
    test.Step(4, kDt);
    EXPECT_LT(AngleBetween(t->rotation(), Transform::EulerToQuaternion({0, 10, 0})), 0.1f);

    t->SetLocalEulerAngles({0, 0, 0});
    Tween::LocalRotate(t, {0, 0, -720}, 1.0f, RotateMode::FullTurns).SetEase(Ease::Linear);
    const float expectedZ[] = {270, 180, 90, 0, 270, 180, 90, 0};  // two clockwise turns
    for (float z : expectedZ) {
        test.Step(1, kDt);
        EXPECT_LT(AngleBetween(t->localRotation(), Transform::EulerToQuaternion({0, 0, z})), 0.1f)
            << z;
    }
    EXPECT_FALSE(Tween::IsTweening(t));

    // Speed-based rotation: 90 degrees at 100 degrees per second takes 0.9 s.
    Tween spin = Tween::LocalRotate(t, {0, 90, 0}, 100.0f).SetSpeedBased().SetEase(Ease::Linear);
    test.Step(1, kDt);
    EXPECT_NEAR(spin.Duration(), 0.9f, 1e-4f);
}

// Relative rotations add Euler degrees to the start.
TEST_F(TransformTweensTest, RelativeRotationAddsDegrees) {
    t->SetLocalEulerAngles({0, 30, 0});
    Tween::LocalRotate(t, {0, 45, 0}, 0.5f).SetRelative();
    test.Step(4, kDt);
    EXPECT_LT(AngleBetween(t->localRotation(), Transform::EulerToQuaternion({0, 75, 0})), 0.1f);
}

// Catmull-Rom paths pass through every point (each is a sample) and are travelled by length.
TEST(TweenPathTest, CatmullRomSamplesAndEvenTravel) {
    const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 1}};
    const TweenPath path(points, PathType::CatmullRom, 10);
    ASSERT_EQ(path.samples().size(), 31u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(path.samples()[i * 10], points[i]));
    }
    // The middle of a segment against the uniform Catmull-Rom formula.
    const glm::vec3 p0 = points[0], p1 = points[1], p2 = points[2], p3 = points[3];
    const glm::vec3 mid =
        0.5f * (2.0f * p1 + (p2 - p0) * 0.5f + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * 0.25f +
                (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * 0.125f);
    EXPECT_TRUE(Near(path.samples()[15], mid));
    float polyline = 0.0f;
    for (std::size_t i = 1; i < path.samples().size(); ++i) {
        polyline += glm::distance(path.samples()[i - 1], path.samples()[i]);
    }
    EXPECT_NEAR(path.length(), polyline, 1e-4f);
    EXPECT_TRUE(Near(path.PointAt(0.0f), points.front()));
    EXPECT_TRUE(Near(path.PointAt(1.0f), points.back()));

    // Looked up by length, not by segment: half way is 2 units along the first, longer, leg.
    const TweenPath linear({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}}, PathType::Linear, 10);
    EXPECT_FLOAT_EQ(linear.length(), 4.0f);
    EXPECT_TRUE(Near(linear.PointAt(0.5f), {2, 0, 0}));
    EXPECT_TRUE(Near(linear.PointAt(0.875f), {3, 0.5f, 0}));
}

// A path tween starts where the transform is (the first point may repeat it) and covers
// equal lengths of the path in equal times with a linear ease.
TEST_F(TransformTweensTest, PathTweenTravelsThePath) {
    parent->SetPosition({0, 0, 0});
    parent->SetLocalScale(glm::vec3(1));
    t->SetPosition({0, 0, 0});
    const std::vector<glm::vec3> points = {{0, 0, 0}, {2, 3, 0}, {4, 0, 2}};
    const TweenPath expected({{0, 0, 0}, {2, 3, 0}, {4, 0, 2}}, PathType::CatmullRom, 10);
    Tween::Path(t, points, 1.0f).SetEase(Ease::Linear);
    for (int k = 1; k <= 8; ++k) {
        test.Step(1, kDt);
        EXPECT_TRUE(Near(t->position(), expected.PointAt(k / 8.0f))) << k;
    }
    EXPECT_TRUE(Near(t->position(), {4, 0, 2}));
}

// A shake stays within its strength, keeps to its plane, ends where it began, and repeats with
// the random seed.
TEST_F(TransformTweensTest, ShakeIsBoundedAndEndsAtTheStart) {
    auto run = [&](std::uint32_t seed) {
        Random::InitState(seed);
        t->SetLocalPosition({1, 2, 3});
        std::vector<glm::vec3> visited;
        Tween::ShakePosition(t, 1.0f, {0.5f, 0.25f, 0}, 16, 90.0f).SetEase(Ease::Linear);
        for (int k = 0; k < 8; ++k) {
            test.Step(1, kDt);
            visited.push_back(t->localPosition());
        }
        return visited;
    };
    const std::vector<glm::vec3> a = run(7);
    bool moved = false;
    for (const glm::vec3& p : a) {
        const glm::vec3 offset = p - glm::vec3(1, 2, 3);
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(offset.y), 0.25f + 1e-5f);
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
        moved = moved || glm::length(offset) > 0.05f;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(Near(a.back(), {1, 2, 3}));
    EXPECT_EQ(run(7), a);
    EXPECT_NE(run(8), a);
}

}  // namespace
