#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Random.h"
#include "engine/Core/World.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Tween/TweenSystem.h"
#include "engine/Tween/UiTweens.h"
#include "engine/UI/UiFactory.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Frames of 1/8 s: exact in binary, so frame k sits at k/8 s.
constexpr double kDt = 0.125;

class UiTweensTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    TweenSystem& system = TweenSystem::Of(test.world());
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    Image* image = UiFactory::CreateImage(canvas->transform(), "Image", {100, 50}, nullptr,
                                          {1.0f, 0.5f, 0.25f, 1.0f});
    RectTransform* rect = static_cast<RectTransform*>(image->transform());
};

// One shortcut: how to start it (1 s, linear), its target, and the value it moves as a vec4.
struct Case {
    std::string name;
    std::function<Tween()> start;
    Object* target;
    std::function<glm::vec4()> read;
    glm::vec4 mid;
    glm::vec4 end;
};

// Each shortcut reaches half-way at 0.5 s and its end at 1 s, touches only what it animates, and
// has the component as its target (Kill(target) stops it).
TEST_F(UiTweensTest, ShortcutsMoveTheirPropertyAndTargetTheirComponent) {
    auto* text =
        GameObject::Create<RectTransform>("Text", canvas->transform())->AddComponent<Text>();
    text->SetColor({0, 0, 0, 0});
    auto* raw =
        GameObject::Create<RectTransform>("Raw", canvas->transform())->AddComponent<RawImage>();
    raw->SetColor({1, 1, 1, 1});
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->SetAlpha(1.0f);
    GameObject* body = GameObject::Create("Body");
    auto* renderer = body->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(MaterialKind::Transparent, glm::vec4(0.2f));
    material->color.a = 1.0f;
    renderer->SetMaterial(material);
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    rect->SetAnchoredPosition({10, 20});
    rect->SetSizeDelta({100, 50});

    auto anchored = [this] { return glm::vec4(rect->anchoredPosition(), 0, 0); };
    const std::vector<Case> cases = {
        {"Fade image",
         [&] { return Tween::Fade(image, 0.0f, 1.0f); },
         image,
         [&] { return image->color(); },
         {1, 0.5f, 0.25f, 0.5f},
         {1, 0.5f, 0.25f, 0}},
        {"Fade text",
         [&] { return Tween::Fade(text, 1.0f, 1.0f); },
         text,
         [&] { return text->color(); },
         {0, 0, 0, 0.5f},
         {0, 0, 0, 1}},
        {"Fade group", [&] { return Tween::Fade(group, 0.0f, 1.0f); }, group,
         [&] { return glm::vec4(group->alpha()); }, glm::vec4(0.5f), glm::vec4(0)},
        {"Color",
         [&] {
             return Tween::Color(raw, {0, 1, 0, 0}, 1.0f);
         },
         raw,
         [&] { return raw->color(); },
         {0.5f, 1, 0.5f, 0.5f},
         {0, 1, 0, 0}},
        {"FadeMaterial",
         [&] { return Tween::FadeMaterial(material, 0.0f, 1.0f, renderer); },
         renderer,
         [&] { return material->color; },
         {0.2f, 0.2f, 0.2f, 0.5f},
         {0.2f, 0.2f, 0.2f, 0}},
        {"FieldOfView", [&] { return Tween::FieldOfView(camera, 40.0f, 1.0f); }, camera,
         [&] { return glm::vec4(camera->fieldOfView); }, glm::vec4(50), glm::vec4(40)},
        {"AnchorPos",
         [&] {
             return Tween::AnchorPos(rect, {30, -20}, 1.0f);
         },
         rect,
         anchored,
         {20, 0, 0, 0},
         {30, -20, 0, 0}},
        {"AnchorPosX",
         [&] { return Tween::AnchorPosX(rect, 50, 1.0f); },
         rect,
         anchored,
         {40, -20, 0, 0},
         {50, -20, 0, 0}},
        {"AnchorPosY",
         [&] { return Tween::AnchorPosY(rect, 0, 1.0f); },
         rect,
         anchored,
         {50, -10, 0, 0},
         {50, 0, 0, 0}},
        {"SizeDelta",
         [&] {
             return Tween::SizeDelta(rect, {200, 150}, 1.0f);
         },
         rect,
         [&] { return glm::vec4(rect->sizeDelta(), rect->anchoredPosition()); },
         {150, 100, 50, 0},
         {200, 150, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tween tween = c.start().SetEase(Ease::Linear);
        EXPECT_TRUE(Tween::IsTweening(c.target));
        test.Step(4, kDt);
        const glm::vec4 mid = c.read();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(mid[i], c.mid[i], 1e-5f) << "component " << i;
        }
        test.Step(4, kDt);
        EXPECT_EQ(c.read(), c.end);
        EXPECT_FALSE(tween.IsActive());

        // Started again (towards where it is), the component's Kill stops it.
        c.start();
        EXPECT_EQ(Tween::Kill(c.target), 1);
        EXPECT_EQ(Tween::ActiveCount(), 0);
    }
}

// Kill(image) stops every tween of the image; destroying the image ends its tweens without a
// callback and without touching the freed component (the sanitiser build would catch it).
TEST_F(UiTweensTest, KillByTargetAndDestroyedImage) {
    std::vector<std::string> calls;
    Tween::Fade(image, 0.0f, 1.0f);
    Tween::Color(image, {0, 0, 0, 1}, 1.0f);
    Tween::AnchorPos(rect, {5, 5}, 2.0f);  // the element's transform: a different target
    test.Step(2, kDt);
    EXPECT_EQ(Tween::Kill(image), 2);
    EXPECT_FALSE(Tween::IsTweening(image));
    EXPECT_TRUE(Tween::IsTweening(rect));

    Tween fade =
        Tween::Fade(image, 0.0f, 1.0f).OnComplete([&] { calls.push_back("Complete"); }).OnKill([&] {
            calls.push_back("Kill");
        });
    test.Step(2, kDt);
    Destroy(image);
    test.Step(4, kDt);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Tween::IsTweening(rect));  // the object lives on
}

// A material tween dies with its owner and leaves the material (still shared) as it was.
TEST_F(UiTweensTest, MaterialFadeDiesWithItsOwner) {
    GameObject* body = GameObject::Create("Body");
    auto* renderer = body->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(MaterialKind::Transparent);
    Tween fade = Tween::FadeMaterial(material, 0.0f, 1.0f, renderer).SetEase(Ease::Linear);
    test.Step(2, kDt);
    EXPECT_FLOAT_EQ(material->color.a, 0.75f);
    Destroy(body);
    test.Step(4, kDt);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FLOAT_EQ(material->color.a, 0.75f);
}

// The shake of an anchored position stays within its strength, moves, and ends exactly where it
// began, with or without fading out; the size is left alone.
TEST_F(UiTweensTest, ShakeAnchorPosEndsExactlyAtTheStart) {
    for (bool fadeOut : {true, false}) {
        SCOPED_TRACE(fadeOut ? "fade out" : "full strength");
        Random::InitState(11);
        const glm::vec2 start{30.25f, -40.5f};
        rect->SetAnchoredPosition(start);
        Tween shake = Tween::ShakeAnchorPos(rect, 1.0f, {10, 5}, 16, 90.0f, fadeOut);
        EXPECT_TRUE(Tween::IsTweening(rect));
        bool moved = false;
        for (int k = 1; k <= 8; ++k) {
            test.Step(1, kDt);
            const glm::vec2 offset = rect->anchoredPosition() - start;
            EXPECT_LE(std::abs(offset.x), 10.0f + 1e-4f) << k;
            EXPECT_LE(std::abs(offset.y), 5.0f + 1e-4f) << k;
            moved = moved || glm::length(offset) > 1.0f;
        }
        EXPECT_TRUE(moved);
        EXPECT_FALSE(shake.IsActive());
        EXPECT_EQ(rect->anchoredPosition(), start);
        EXPECT_EQ(rect->sizeDelta(), glm::vec2(100, 50));
    }
}

}  // namespace
