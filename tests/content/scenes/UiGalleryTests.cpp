/*
 * Drives the widget gallery through simulated pointer and text input and checks the state each
 * widget ends up in. The fixture loads the scene and steps it twice, so that positions on screen
 * can be read. Input is queued first and takes effect on a later step, which is why a direct input
 * call is followed by one before its result is checked.
 */
#include <gtest/gtest.h>

#include "content/scenes/UiGallery.h"
#include "engine/Core/GameObject.h"
#include "engine/Platform/Input.h"
#include "engine/Render/Camera.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Dropdown.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/InputField.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/ScrollPager.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "engine/UI/Toggle.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// The gallery driven the way a player would: every widget answers through the pointer.
class UiGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Content::RegisterUiGalleryScene();
        test.world().LoadScene("ui-gallery");
        test.Step(2);
    }
    // Finds a widget by its path in the hierarchy, so renaming or moving an object in the gallery
    // breaks these tests.
    template <class T>
    T* At(const char* path) {
        T* found = Testing::FindByPath(path)->GetComponent<T>();
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    Testing::TestWorld test;
    static constexpr const char* kPanel = "Canvas/Safe Area/Panel";
};

TEST_F(UiGalleryTest, SliderToggleDropdownAndFieldRespond) {
    const std::string panel = kPanel;
    auto* volume = At<Slider>((panel + "/Music/Volume").c_str());
    auto* readout = At<Text>((panel + "/Music/70 Label").c_str());
    const glm::vec2 handle = Testing::ScreenCenterOf(volume->handleRect()->gameObject());
    // A pull of 400 pixels to the left is meant to overshoot the track, so the value has to stop
    // at its minimum of 0, and the readout must follow.
    Testing::Drag(test, handle, handle - glm::vec2(400, 0), 4);
    EXPECT_FLOAT_EQ(volume->value(), 0.0f);
    EXPECT_EQ(readout->text(), "0");

    auto* vibrate = At<Toggle>((panel + "/Switches/Vibrate").c_str());
    EXPECT_TRUE(vibrate->isOn());
    Testing::Click(test, (panel + "/Switches/Vibrate").c_str());
    EXPECT_FALSE(vibrate->isOn());
    EXPECT_TRUE(vibrate->offGraphic()->enabled());

    auto* language = At<Dropdown>((panel + "/Pickers/Language").c_str());
    // The first click opens the list and the second picks from it. The open list sits directly
    // under the canvas, not under the dropdown.
    Testing::Click(test, (panel + "/Pickers/Language").c_str());
    Testing::Click(test, "Canvas/Dropdown List/Viewport/Content/Item 2: Deutsch");
    EXPECT_EQ(language->value(), 2);
    EXPECT_EQ(language->captionText()->text(), "Deutsch");
    EXPECT_EQ(language->captionImage()->sprite()->name, "flag_de");

    auto* level = At<InputField>((panel + "/Pickers/Level").c_str());
    // The click gives the field focus, without which the typed text would have nowhere to go.
    Testing::Click(test, (panel + "/Pickers/Level").c_str());
    Input::Text("4x21");
    test.Step();
    // The letter is dropped and the digits around it are kept, so "4x21" becomes "421".
    EXPECT_EQ(level->text(), "421");
    Input::Text("9");
    test.Step();
    EXPECT_EQ(level->text(), "421");  // three digits at most
}

TEST_F(UiGalleryTest, ShelfPagesAndDotsFollow) {
    const std::string panel = kPanel;
    auto* pager = At<ScrollPager>((panel + "/Shelf").c_str());
    // Page numbers start at 0, so -1 marks that nothing has settled yet.
    int settled = -1;
    pager->pageSettled += [&](int page) { settled = page; };
    const glm::vec2 centre =
        Testing::ScreenCenterOf(Testing::FindByPath((panel + "/Shelf").c_str()));
    Testing::Drag(test, centre, centre - glm::vec2(120, 0), 3);
    // The pager keeps moving after the release, so the test waits up to 120 steps for it to come
    // to rest.
    ASSERT_TRUE(test.StepUntil([&] { return settled >= 0; }, 120));
    EXPECT_EQ(settled, 1);
    // The current page's dot is fully opaque white and the one left behind is faded.
    EXPECT_EQ(At<Image>((panel + "/Dots/Dot 1").c_str())->color(), glm::vec4(1.0f));
    EXPECT_LT(At<Image>((panel + "/Dots/Dot 0").c_str())->color().a, 1.0f);
}

TEST_F(UiGalleryTest, PointerOverUiAndThePreview) {
    Input::PointerMove(0, Testing::ScreenCenterOf(Testing::FindByPath(kPanel)));
    test.Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // The same query must turn false over open background, or the interface would swallow input
    // meant for the scene.
    Input::PointerMove(0, {270, 560});  // the sky behind the 3D item
    test.Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());

    auto* preview = At<PreviewImage>("Canvas/Safe Area/Preview Tile/Preview");
    ASSERT_NE(preview->camera(), nullptr);
    ASSERT_NE(preview->texture(), nullptr);
    EXPECT_EQ(preview->texture()->width(), 130);
    // The image must show the very texture the preview owns, not a copy of it.
    EXPECT_EQ(preview->rawImage()->texture(), preview->texture());
    EXPECT_EQ(preview->target()->layer(), preview->layer());
    // The main camera no longer sees the preview's layer; the preview camera sees only it.
    EXPECT_EQ(Camera::main()->cullingMask & (1u << preview->layer()), 0u);
    // A mask holds one bit per layer: layer 5, for example, is 1 shifted left by 5, or 32.
    // Equality here rules out further layers.
    EXPECT_EQ(preview->camera()->cullingMask, 1u << preview->layer());
}

}  // namespace
