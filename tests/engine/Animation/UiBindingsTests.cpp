#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Animation/PropertyBindings.h"
#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Frames of 1/8 s: exact in binary, so frame k sits at k/8 s.
constexpr double kDt = 0.125;

// A popup: a canvas group on the root, a child "Panel" image, a grandchild "Panel/Label" text.
class UiBindingsTest : public ::testing::Test {
protected:
    Testing::TestWorld test;
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    RectTransform* popup = UiFactory::CreateElement(canvas->transform(), "Popup", {300, 300});
    CanvasGroup* group = popup->gameObject()->AddComponent<CanvasGroup>();
    Image* panel = UiFactory::CreateImage(popup, "Panel", {200, 100});
    Text* label =
        GameObject::Create<RectTransform>("Label", panel->transform())->AddComponent<Text>();
    SpriteRef closed = std::make_shared<Sprite>();
    SpriteRef open = std::make_shared<Sprite>();

    void Play(std::shared_ptr<AnimationClip> clip) {
        auto controller = std::make_shared<AnimatorController>("Popup");
        controller->AddState(clip->name(), clip);
        popup->gameObject()->AddComponent<Animator>()->SetController(controller);
    }
};

// A clip fades the group in and swaps the panel's sprite half-way, while keying the other
// interface properties: each follows its keys, sprites step.
TEST_F(UiBindingsTest, ClipFadesAGroupSwapsASpriteAndKeysTheRest) {
    panel->SetSprite(closed);
    auto clip = std::make_shared<AnimationClip>("Open");
    clip->Float("", "CanvasGroup.alpha", {{0.0f, 0.0f}, {1.0f, 1.0f}})
        .Sprite("Panel", "Image.sprite", {{0.0f, closed}, {0.5f, open}})
        .Float("Panel", "Image.fillAmount", {{0.0f, 0.0f}, {1.0f, 1.0f}})
        .Color("Panel", "Image.color", {{0.0f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 1}}})
        .Track<glm::vec2>("Panel", "RectTransform.anchoredPosition",
                          {{0.0f, {0, -100}}, {1.0f, {0, 0}}})
        .Track<glm::vec2>("Panel", "RectTransform.sizeDelta",
                          {{0.0f, {100, 50}}, {1.0f, {200, 100}}})
        .Color("Panel/Label", "Text.color", {{0.0f, {1, 1, 1, 1}}, {1.0f, {0, 0, 0, 1}}})
        .Float("Panel/Label", "Graphic.alpha", {{0.0f, 0.0f}, {1.0f, 1.0f}});
    Play(clip);
    auto* rect = static_cast<RectTransform*>(panel->transform());

    test.Step(2, kDt);  // 0.25 s
    EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
    EXPECT_EQ(panel->sprite(), closed);
    EXPECT_FLOAT_EQ(panel->fillAmount(), 0.25f);
    EXPECT_EQ(panel->color(), glm::vec4(0.75f, 0, 0.25f, 1));
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0, -75));
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(125, 62.5f));
    // Text.color and Graphic.alpha both write the label's colour; the later track's alpha wins.
    EXPECT_EQ(label->color(), glm::vec4(0.75f, 0.75f, 0.75f, 0.25f));

    test.Step(2, kDt);  // 0.5 s
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_EQ(panel->sprite(), open);

    test.Step(4, kDt);  // 1 s: the end pose holds
    test.Step(2, kDt);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(panel->sprite(), open);
    EXPECT_EQ(panel->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(label->color(), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(test.log().Count(LogLevel::Warning), 0);
}

// "Graphic.color" reaches any graphic; "Image.color" and "Text.color" only their own kind, and
// a mismatch is reported instead of colouring the wrong thing.
TEST_F(UiBindingsTest, ColourBindingsFindTheirKindOfGraphic) {
    label->SetColor({1, 1, 1, 1});
    auto clip = std::make_shared<AnimationClip>("Tint");
    clip->Color("Panel/Label", "Graphic.color", {{0.0f, {1, 0, 0, 1}}})
        .Color("Panel/Label", "Image.color", {{0.0f, {0, 1, 0, 1}}})
        .Color("Panel", "Text.color", {{0.0f, {0, 0, 1, 1}}});
    Play(clip);
    test.Step(1, kDt);
    EXPECT_EQ(label->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(panel->color(), glm::vec4(1));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "'Panel/Label' has 'Image.color'"));
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "'Panel' has 'Text.color'"));
}

}  // namespace
