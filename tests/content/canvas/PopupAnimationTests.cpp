/*
 * Drives the template popup through opening, closing and reopening in a headless world, then
 * checks the shared animator machines by themselves. The first test builds the core, audio and
 * canvas services, pushes the popup through the CanvasManager and steps frames while reading the
 * scale, alpha and click blocker. Its phases share one popup and one registry, so each starts from
 * the state the phase before it left behind. The second test needs no world, since it only
 * inspects the machines' definitions.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/audio/AudioServices.h"
#include "content/canvas/CanvasContent.h"
#include "content/canvas/PopupAnimation.h"
#include "content/canvas/SceneFlowContent.h"
#include "content/config/CoreServices.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/ButtonScaler.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"

using namespace Engine;
using Halvek::UIManager::BaseUI;
using Halvek::UIManager::CanvasManager;

namespace {

// The template popup comes from the table, pops in with the shared clips (taps blocked, a slight
// overshoot), closes from its button with the pop-out clip and is hidden at its end, and shows
// again as the same object, fully opened.
TEST(PopupAnimationTest, TheTemplatePopupPopsInAndOutThroughTheRegistry) {
    Testing::TestWorld test;
    Content::RegisterContent();
    Content::BuildCoreServices();
    Content::BuildAudioServices();
    Content::BuildCanvasManager();
    test.Step();
    CanvasManager* registry = CanvasManager::Instance();
    BaseUI* popup = registry->Push(eUIName::Template);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->uiType, eUIType::Popup);
    EXPECT_EQ(popup->transform()->parent(),
              static_cast<Transform*>(registry->Layer(eUIType::Popup)));
    auto* animation = popup->GetComponent<PopupAnimatorController>();
    ASSERT_NE(animation, nullptr);
    Transform* content = popup->transform()->Find("Content");
    auto* group = popup->GetComponent<UI::CanvasGroup>();

    // With the scaled clock stopped, progress seen below can only come from real time. The scale
    // is not restored in this test, so closing and reopening are checked under the same condition.
    Time::SetTimeScale(0.0f);  // popups animate on real time
    test.Step();
    EXPECT_TRUE(animation->blockClickObj->activeSelf());
    // The overshoot lies somewhere between the first frame and the settled scale of 1, so the peak
    // is gathered over 30 steps. Reading just the last frame would miss it.
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        test.Step();
        largest = std::max(largest, content->localScale().x);
    }
    EXPECT_GT(largest, 1.02f);  // the overshoot
    EXPECT_NEAR(content->localScale().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FALSE(animation->blockClickObj->activeSelf());

    Testing::Click(test, "Canvas/Popup/Template/Content/Close");
    // The backend keeps a running list of plays, so this 1 is also the baseline for the muted
    // click at the end, which must leave the count unchanged.
    EXPECT_EQ(AudioSystem::Get().headless()->PlaysOf("ButtonClick").size(), 1u);
    EXPECT_TRUE(popup->isShowing());  // hidden only when the clip has ended
    EXPECT_TRUE(animation->isClosing());
    // The extra 0.05 s carries the clock past the clip's end, so the frame that hides the popup
    // has run before the checks.
    test.RunFor(Content::kPopupCloseSeconds + 0.05);
    EXPECT_FALSE(popup->isShowing());
    EXPECT_FALSE(registry->IsShowing(eUIName::Template));

    // Getting the same pointer back shows that the hidden popup was kept, which is also why the
    // content and group pointers taken earlier can still be read here.
    EXPECT_EQ(registry->Push(eUIName::Template), popup);
    test.RunFor(Content::kPopupOpenSeconds + 0.05);
    EXPECT_NEAR(content->localScale().x, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    // A button without sound still closes, silently.
    Testing::FindByPath("Canvas/Popup/Template/Content/Close")
        ->GetComponent<ButtonScaler>()
        ->useAudio = false;
    Testing::Click(test, "Canvas/Popup/Template/Content/Close");
    test.RunFor(Content::kPopupCloseSeconds + 0.05);
    EXPECT_FALSE(popup->isShowing());
    EXPECT_EQ(AudioSystem::Get().headless()->PlaysOf("ButtonClick").size(), 1u);
}

TEST(PopupAnimationTest, TheSharedMachinesAreWholeAndTheOverlayHasEveryStateItPlays) {
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // the problems found.
    EXPECT_EQ(Content::SharedPopupAnimator()->Validate(), std::vector<std::string>{});
    const auto overlay = Content::LoadingTransitionAnimator();
    EXPECT_EQ(overlay->Validate(), std::vector<std::string>{});
    for (const char* state :
         {"LoadingTransitionIdle", "LoadingTransitionInType1", "LoadingTransitionOutType1",
          "LoadingTransitionInType2", "LoadingTransitionOutType2", "LoadingTransitionInType3",
          "LoadingTransitionOutType3"}) {
        // Index 0 is a valid state, so a missing one shows up as a negative number.
        EXPECT_GE(overlay->FindState(state), 0) << state;
    }
}

}  // namespace
