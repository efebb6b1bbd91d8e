/*
 * Checks the controls that react to a press: buttons, toggles, toggle groups and sliders.
 * Simulated clicks and pointer moves go in, and the tests read back the callbacks raised, the
 * state and the look of the graphics. Callbacks are collected in lists, so their number and order
 * can be compared as well as their values. Fades take time, so those tests step the world by known
 * amounts and check a point on the way as well as the end.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Input.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Toggle.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

// The screen point over the canvas centre, where the controls placed at (0, 0) are pressed.
constexpr glm::vec2 kCentre{270, 480};

class SelectableTest : public UiTest {
protected:
    Button* MakeButton(const std::string& name, glm::vec2 position) {
        Image* image = Box(name, canvas, position, {100, 40});
        auto* button = image->gameObject()->AddComponent<Button>();
        // The name is captured by value because the callback runs long after the argument is gone.
        button->onClick += [this, name] { journal.push_back(name); };
        return button;
    }
};

TEST_F(SelectableTest, ButtonClicksOnlyWhileInteractable) {
    Button* button = MakeButton("Play", {0, 0});
    Testing::Click(test, "Canvas/Play");
    EXPECT_EQ(journal, (std::vector<std::string>{"Play"}));

    button->SetInteractable(false);
    Testing::Click(test, "Canvas/Play");
    button->SetInteractable(true);
    auto* group = canvas->AddComponent<CanvasGroup>();
    // The button's own flag is on again here. A group above it that is off is enough to block the
    // click.
    group->SetInteractable(false);
    Testing::Click(test, "Canvas/Play");
    EXPECT_EQ(journal.size(), 1u);
    // A group that ignores its parents restores interaction below it.
    button->gameObject()->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    Testing::Click(test, "Canvas/Play");
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(SelectableTest, ColourTintFadesOverTheFadeDuration) {
    Button* button = MakeButton("Play", {0, 0});
    auto* image = button->GetComponent<Image>();
    test.Step();
    EXPECT_EQ(image->tintColor(), glm::vec4(1));
    Input::PointerDown(0, kCentre);
    // The pressed colour is 0.78 in red, so halfway the tint is 1 - 0.22 * 0.5 = 0.89.
    test.Step(1, 0.05);  // half of the 0.1 s fade
    EXPECT_EQ(button->currentState(), Selectable::State::Pressed);
    EXPECT_NEAR(image->tintColor().r, 1.0f - 0.22f * 0.5f, 0.02f);
    // Runs 0.15 s more, past the end of the fade. The tint must stop at the target and not
    // overshoot.
    test.Step(3, 0.05);
    EXPECT_FLOAT_EQ(image->tintColor().r, 0.78f);
    Input::PointerUp(0, kCentre);
    test.Step(3, 0.05);
    EXPECT_FLOAT_EQ(image->tintColor().r, 1.0f);
    // Disabling starts a fade too, without any pointer event.
    button->SetInteractable(false);
    test.Step(3, 0.05);
    EXPECT_EQ(image->tintColor(), button->colors().disabledColor);
}

TEST_F(SelectableTest, ScaleTransitionShrinksWhilePressed) {
    Button* button = MakeButton("Play", {0, 0});
    button->SetTransition(Transition::Scale);
    test.Step();
    Input::PointerDown(0, kCentre);
    test.Step(3);  // 0.05 s: halfway
    // From 1 down to 0.92, so 0.96 halfway.
    EXPECT_NEAR(button->transform()->localScale().x, 0.96f, 0.005f);
    test.Step(4);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 0.92f);
    // The scale transition takes the place of the tint, so the colour stays white throughout.
    EXPECT_EQ(button->GetComponent<Image>()->tintColor(), glm::vec4(1));
    Input::PointerUp(0, kCentre);
    test.Step(10);
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);
}

TEST_F(SelectableTest, ToggleFlipsAndShowsItsGraphics) {
    Image* back = Box("Vibrate", canvas, {0, 0}, {60, 60});
    auto* toggle = back->gameObject()->AddComponent<Toggle>();
    Image* on = Box("On", back->gameObject(), {0, 0}, {40, 40});
    Image* off = Box("Off", back->gameObject(), {0, 0}, {40, 40});
    toggle->SetGraphic(on);
    toggle->SetOffGraphic(off);
    std::vector<bool> changes;
    toggle->onValueChanged += [&](bool v) { changes.push_back(v); };
    // No step has run yet: setting a graphic shows or hides it at once to match the toggle, which
    // starts off.
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());

    Testing::Click(test, "Canvas/Vibrate");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled());
    // Updates the graphics but raises no callback. That is why the second click below turns the
    // toggle on again, and why the list holds two trues with no false between them.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(on->enabled());
    toggle->SetIsOn(false);  // unchanged: no call
    Testing::Click(test, "Canvas/Vibrate");
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(SelectableTest, ToggleGroupKeepsOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Tab" + std::to_string(i);
        auto* toggle = Box(name, canvas, {-100.0f + 100.0f * i, 0}, {80, 40})
                           ->gameObject()
                           ->AddComponent<Toggle>();
        toggle->SetGroup(group);
        // The name is a local of the loop and has to be copied; the list outlives the toggles' use
        // of it and is shared.
        toggle->onValueChanged +=
            [&changes, name](bool v) { changes.push_back(name + (v ? "+" : "-")); };
        toggles.push_back(toggle);
    }
    toggles[0]->SetIsOn(true);
    Testing::Click(test, "Canvas/Tab2");
    // The toggle that goes off reports before the one that comes on.
    EXPECT_EQ(changes, (std::vector<std::string>{"Tab0+", "Tab0-", "Tab2+"}));
    Testing::Click(test, "Canvas/Tab2");  // cannot switch the last one off
    EXPECT_TRUE(toggles[2]->isOn());
    // With this allowed, a click on the last lit toggle turns it off and leaves the group with
    // none.
    group->SetAllowSwitchOff(true);
    Testing::Click(test, "Canvas/Tab2");
    EXPECT_FALSE(group->AnyTogglesOn());
}

class SliderTest : public UiTest {
protected:
    // A 200x20 slider centred on the canvas: fill area and handle area span it.
    void SetUp() override {
        GameObject* root = Box("Volume", canvas, {0, 0}, {200, 20})->gameObject();  // background
        slider = root->AddComponent<Slider>();
        // Made with no size and then stretched, so the area always spans the slider's 200 units.
        GameObject* fillArea = Element("Fill Area", root, {0, 0}, {0, 0});
        RT(fillArea)->Stretch();
        fill = RT(Box("Fill", fillArea, {0, 0}, {0, 0})->gameObject());
        GameObject* handleArea = Element("Handle Slide Area", root, {0, 0}, {0, 0});
        RT(handleArea)->Stretch();
        // The fill has no size of its own and takes its width from its anchors alone. The handle
        // keeps a width of 20 around its anchor.
        handle = RT(Box("Handle", handleArea, {0, 0}, {20, 0})->gameObject());
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetTargetGraphic(handle->gameObject()->GetComponent<Image>());
        // Attached last, so calls raised while the parts are put together stay out of the list.
        slider->onValueChanged += [this](float v) { values.push_back(v); };
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, PressJumpsAndDragFollowsThePointer) {
    // The slider reaches 100 px to each side of its centre, so +50 is 150 of 200. The fill is then
    // 0.75 * 200 = 150 wide.
    Testing::ClickAt(test, kCentre + glm::vec2(50, 0));  // three quarters along
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.75f);
    EXPECT_FLOAT_EQ(fill->worldRect().width, 150);
    EXPECT_FLOAT_EQ(handle->worldRect().center().x, kCentre.x + 50);

    // Grabbing the handle 5 px right of its centre does not make it jump, and the drag
    // starts without the threshold.
    Input::PointerDown(0, kCentre + glm::vec2(55, 0));
    test.Step();
    EXPECT_EQ(values.size(), 1u);
    // The 5 px between pointer and handle centre are kept: -45 puts the centre at -50, which is 50
    // of 200.
    Input::PointerMove(0, kCentre + glm::vec2(-45, 5));
    test.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    Input::PointerMove(0, kCentre + glm::vec2(-400, 0));  // beyond the end
    test.Step();
    // Releasing where the value already is 0 must not raise a fourth call.
    Input::PointerUp(0, kCentre + glm::vec2(-400, 0));
    test.Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(values, (std::vector<float>{0.75f, 0.25f, 0.0f}));
}

TEST_F(SliderTest, RangeWholeNumbersDirectionAndSilentSets) {
    slider->SetMinValue(10);
    slider->SetMaxValue(20);
    slider->SetWholeNumbers(true);
    slider->SetDirection(SliderDirection::RightToLeft);
    // Drops whatever the changes of range raised, so that only the sets below are compared.
    values.clear();
    // The pointer is 133 px from the right end: 10 + 0.665 * 10 = 16.65, rounded to 17. The fill
    // then covers 0.7 of the width, from the right edge.
    Testing::ClickAt(test, kCentre + glm::vec2(-33, 0));  // 66.5 % from the right
    EXPECT_FLOAT_EQ(slider->value(), 17);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 1 - 0.7f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1);
    // Rounds to 12, which is 0.2 along. Counted from the right that is anchor 0.8.
    slider->SetValueWithoutNotify(12.4f);
    EXPECT_FLOAT_EQ(slider->value(), 12);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.8f);
    // Held to the maximum of 20. The silent set before it left no entry, hence two values.
    slider->SetValue(99);
    EXPECT_EQ(values, (std::vector<float>{17, 20}));
}

}  // namespace
