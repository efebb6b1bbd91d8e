/*
 * Drives the dropdown, input field, button, toggle and slider through simulated clicks, text and
 * keys, then checks their state and the events they raise. The controls come from UiFactory and
 * are found again by their path in the hierarchy, so object names are part of what is tested. Each
 * fixture subscribes to its control's events in SetUp and collects the values in vectors, which
 * lets a test check both the order and the number of notifications. Input takes effect as the
 * world steps, so the typing helpers step after what they send.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Input.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"
#include "engine/UI/UiFactory.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

class DropdownTest : public UiTest {
protected:
    void SetUp() override {
        dropdown = UiFactory::CreateDropdown(canvas->transform(), "Quality",
                                             {"Low", "Medium", "High"}, {300, 60}, style);
        RT(dropdown->gameObject())->SetAnchoredPosition({0, 200});
        // Collects notified values, so a silent change or a repeated value shows up as a missing
        // entry.
        dropdown->onValueChanged += [this](int v) { values.push_back(v); };
    }
    Text* caption() { return dropdown->captionText(); }
    UiStyle style;
    Dropdown* dropdown = nullptr;
    std::vector<int> values;
};

TEST_F(DropdownTest, PicksAnOptionFromItsList) {
    EXPECT_EQ(caption()->text(), "Low");
    Testing::Click(test, "Canvas/Quality");
    ASSERT_TRUE(dropdown->isExpanded());
    // The list opens under the field, over everything else.
    GameObject* item = Testing::FindByPath("Canvas/Dropdown List/Viewport/Content/Item 2: High");
    // The field is 60 high, so 30 below its centre is its lower edge; the item's centre must lie
    // beneath that.
    EXPECT_LT(Testing::ScreenCenterOf(item).y,
              Testing::ScreenCenterOf(dropdown->gameObject()).y - 30);
    Testing::Click(test, item);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption()->text(), "High");
    EXPECT_EQ(values, std::vector<int>{2});
    // isExpanded() turns false with the click, but the list object is looked for only after a
    // further frame.
    test.Step();
    // FindByPath() reports a missing object by throwing, so the exception is the proof that the
    // list has gone.
    EXPECT_THROW(Testing::FindByPath("Canvas/Dropdown List"), std::runtime_error);
}

TEST_F(DropdownTest, ClickingOutsideClosesWithoutAChoice) {
    Testing::Click(test, "Canvas/Quality");
    ASSERT_TRUE(dropdown->isExpanded());
    // A point near the screen's corner, far from the field, whose centre is at about (270, 680) on
    // the 540x960 screen.
    Testing::ClickAt(test, {20, 20});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_TRUE(values.empty());
}

TEST_F(DropdownTest, SilentSetsAndClamping) {
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption()->text(), "Medium");
    // There are three options, so index 7 is clamped to the last one, 2, and that clamped value is
    // what listeners receive.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    // Setting the current value again raises no event. Together with the silent set to 1, this
    // leaves a single entry, 2.
    dropdown->SetValue(2);
    EXPECT_EQ(values, std::vector<int>{2});
    // The selected index 2 does not exist in a list of one, so the selection falls back to 0 and
    // the caption follows.
    dropdown->SetOptions({{"Only", nullptr}});
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption()->text(), "Only");
}

TEST_F(DropdownTest, LongListsScrollAndOpenAboveWhenNoRoomBelow) {
    std::vector<DropdownOption> options;
    for (int i = 0; i < 12; ++i) {
        options.push_back({"Option " + std::to_string(i), nullptr});
    }
    dropdown->SetOptions(options);
    // The choice is set after the options, since index 10 is valid only in the longer list.
    dropdown->SetValueWithoutNotify(10);
    RT(dropdown->gameObject())->SetAnchoredPosition({0, -400});  // near the bottom
    Testing::Click(test, "Canvas/Quality");
    GameObject* list = Testing::FindByPath("Canvas/Dropdown List");
    // Screen y grows upwards, so a greater y means that the list opened above the field.
    EXPECT_GT(Testing::ScreenCenterOf(list).y, Testing::ScreenCenterOf(dropdown->gameObject()).y);
    // Five rows show; the chosen one is among them and can be clicked.
    Testing::Click(test, "Canvas/Dropdown List/Viewport/Content/Item 10: Option 10");
    EXPECT_EQ(values, std::vector<int>{});  // unchanged
    EXPECT_FALSE(dropdown->isExpanded());
}

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        field = UiFactory::CreateInputField(canvas->transform(), "Level", "Level number", {300, 70},
                                            style);
        field->onValueChanged += [this](std::string s) { changes.push_back(s); };
        field->onEndEdit += [this](std::string s) { ends.push_back(s); };
        Box("Elsewhere", canvas, {0, -300}, {100, 100});
    }
    // The world outlives these journals; a field still being edited ends its edit as it goes.
    void TearDown() override {
        field->onValueChanged.Clear();
        field->onEndEdit.Clear();
    }
    void Type(const std::string& s) {
        Input::Text(s);
        test.Step();
    }
    void Key(KeyCode key) {
        // Press and release each get their own frame, so repeated calls with the same key count as
        // separate presses.
        Input::KeyDown(key);
        test.Step();
        Input::KeyUp(key);
        test.Step();
    }
    UiStyle style;
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingEditsUntilReturn) {
    Type("ignored");  // not focused yet
    Testing::Click(test, "Canvas/Level");
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(EventSystem::currentSelectedGameObject(), field->gameObject());
    // An accented letter of two UTF-8 bytes. It arrives as one change, and the later Backspace
    // removes the "!" and leaves both bytes whole.
    Type("h\xC3\xA9");
    Type("!");
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "h\xC3\xA9");
    EXPECT_EQ(field->textComponent()->text(), "h\xC3\xA9");
    EXPECT_FALSE(field->placeholder()->enabled());
    std::vector<std::string> submitted;
    field->onSubmit += [&](std::string s) { submitted.push_back(s); };
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    // One entry for each edit: the letter, the "!", and its removal. Return ends the edit without
    // adding a change.
    EXPECT_EQ(changes, (std::vector<std::string>{"h\xC3\xA9", "h\xC3\xA9!", "h\xC3\xA9"}));
    EXPECT_EQ(ends, std::vector<std::string>{"h\xC3\xA9"});
    EXPECT_EQ(submitted, std::vector<std::string>{"h\xC3\xA9"});
    // Return has taken the focus away, so further typing must not reach the field.
    Type("x");
    EXPECT_EQ(field->text(), "h\xC3\xA9");
}

TEST_F(InputFieldTest, IntegerFieldsKeepDigitsAndOneLeadingMinus) {
    field->SetContentType(ContentType::IntegerNumber);
    field->SetCharacterLimit(4);
    Testing::Click(test, "Canvas/Level");
    // The leading minus, 1, 2 and 3 are kept; the letter and the second minus are dropped. That
    // makes "-123", which fills the limit of four, so "45" is refused.
    Type("-1a2-3");
    Type("45");
    EXPECT_EQ(field->text(), "-123");
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    Key(KeyCode::Backspace);
    // The fifth Backspace meets an empty text and must leave it empty.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->placeholder()->enabled());
    // Text set from code is filtered too, and before it is cut: dropping the x gives "1234567",
    // then four characters remain. Cutting first would give "123".
    field->SetText("12x34567");
    EXPECT_EQ(field->text(), "1234");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditAndTheCaretFollowsTheText) {
    Testing::Click(test, "Canvas/Level");
    Type("42");
    GameObject* caret = Testing::FindByPath("Canvas/Level/Text Area/Text/Caret");
    auto* caretImage = caret->GetComponent<Image>();
    // Taken after two characters, as the reference for the caret's move to the right when the
    // third is typed.
    const float afterTwo = Testing::ScreenCenterOf(caret).x;
    Type("7");
    EXPECT_GT(Testing::ScreenCenterOf(caret).x, afterTwo + 5);
    // The caret blinks on real time.
    bool lit = false, dark = false;
    // Ninety frames must cover both phases of the blink.
    for (int i = 0; i < 90; ++i) {
        test.Step();
        (caretImage->enabled() ? lit : dark) = true;
    }
    EXPECT_TRUE(lit && dark);
    // Pressing another element takes the focus, which ends the edit once with the full text and
    // hides the caret.
    Testing::Click(test, "Canvas/Elsewhere");
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(caretImage->enabled());
    EXPECT_EQ(ends, std::vector<std::string>{"427"});
}

TEST(UiFactoryTest, ControlsWorkAsBuilt) {
    Testing::TestWorld test;
    UiStyle style;
    GameObject* canvas = UiFactory::CreateCanvas("Canvas");
    Button* play = UiFactory::CreateButton(canvas->transform(), "Play", "Play", {200, 80}, style);
    int clicks = 0;
    play->onClick += [&] { ++clicks; };
    Toggle* sound = UiFactory::CreateToggle(canvas->transform(), "Sound", "Sound", {60, 60}, style);
    // The three controls sit 200 units apart, so no click meant for one lands on another.
    RT(sound->gameObject())->SetAnchoredPosition({0, 200});
    Slider* volume = UiFactory::CreateSlider(canvas->transform(), "Volume", {300, 30}, 50, style);
    RT(volume->gameObject())->SetAnchoredPosition({0, -200});

    Testing::Click(test, "Canvas/Play");
    Testing::Click(test, "Canvas/Play/Text");  // the label bubbles to the button
    Testing::Click(test, "Canvas/Sound/Label");
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(sound->graphic()->enabled());
    // The slider's handle travels between the track's ends less half a handle.
    const float left = Testing::ScreenCenterOf(canvas).x - 150;
    // The track is 300 wide and the handle 50, so the handle's centre travels 250 units, from left
    // + 25 to left + 275. Going 125 along gives 0.5. The y of 280 is the screen's middle, 480,
    // less 200.
    Testing::ClickAt(test, {left + 25 + 125, 280});
    EXPECT_NEAR(volume->value(), 0.5f, 0.01f);
    // This point lies before the start of the travel at left + 25, so the value is clamped to 0.
    Testing::ClickAt(test, {left + 5, 280});
    EXPECT_FLOAT_EQ(volume->value(), 0.0f);
    const Rect handle = RT(volume->handleRect()->gameObject())->worldRect();
    // At value 0 the handle's left edge meets the track's left end and does not stick out.
    EXPECT_NEAR(handle.x, left, 0.01f);
    EXPECT_NEAR(handle.height, 50, 0.01f);
}

}  // namespace
