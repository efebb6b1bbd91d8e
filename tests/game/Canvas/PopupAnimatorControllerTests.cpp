/*
 * Checks the popup animation controller and the button press scaler with clips built in code, so
 * all timings are known. Opening or closing a popup drives an animator, whose clip events come
 * back as four callbacks and switch a full-screen blocker on and off. The fixture writes those
 * callbacks to a journal, and the tests step the world to points before and after the clip ends.
 * The scaler test does the same for a pressed button, with game time stopped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/ButtonScaler.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"

using Engine::Action;
using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;
using Halvek::UIManager::CanvasManager;

namespace {

// Makes a 0.3 s opening clip and a 0.2 s closing clip, each with an event on its first and last
// moment. Both transitions start from Idle and none joins Open to Close, so getting an opened
// popup to its closing clip is up to the controller and not to this machine.
std::shared_ptr<const Engine::AnimatorController> PopupMachine() {
    auto open = std::make_shared<Engine::AnimationClip>("Open");
    // "Content" is matched by name against the child created in SetUp; renaming one without the
    // other would leave the scale untouched.
    open->Scale("Content", {{0.0f, glm::vec3(0.5f)}, {0.3f, glm::vec3(1.0f)}})
        .Event(0.0f, "StartEventAnimOpenPopup")
        .Event(0.3f, "EndEventAnimOpenPopup");
    auto close = std::make_shared<Engine::AnimationClip>("Close");
    close->Scale("Content", {{0.0f, glm::vec3(1.0f)}, {0.2f, glm::vec3(0.5f)}})
        .Event(0.0f, "StartEventAnimClosePopup")
        .Event(0.2f, "EndEventAnimClosePopup");
    auto c = std::make_shared<Engine::AnimatorController>("Popup");
    c->AddBool("open").AddBool("close");
    c->AddState("Idle");
    c->AddState("Open", open);
    c->AddState("Close", close);
    c->AddTransition("Idle", "Open").If("open");
    c->AddTransition("Idle", "Close").If("close");
    return c;
}

// Holds one popup with a button in its content and a blocker over it. The journal keeps the order
// of the callbacks and clicks counts the taps that got through to the button.
class PopupAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::BuildScope scope(world.world());
        GameObject* canvas = UiFactory::CreateCanvas("Canvas");
        GameObject* popupObject = GameObject::Create<RectTransform>("Popup", canvas->transform());
        CanvasManager::SetFullRect(popupObject);
        content = UiFactory::CreateElement(popupObject->transform(), "Content", {400, 400});
        Engine::UI::UiStyle style;
        button = UiFactory::CreateButton(content, "Ok", "OK", {200, 100}, style);
        button->onClick.Add([this] { ++clicks; });
        // Fully transparent and created after the content, so it lies over the button and catches
        // taps without being seen. It is stretched to the popup's size and starts inactive, as
        // nothing is running yet.
        Engine::UI::Image* blocker = UiFactory::CreateImage(popupObject->transform(), "Block",
                                                            {10, 10}, nullptr, glm::vec4(0.0f));
        CanvasManager::SetFullRect(blocker->gameObject());
        blocker->gameObject()->SetActive(false);
        animator = popupObject->AddComponent<Engine::Animator>();
        animator->SetController(PopupMachine());
        // Unscaled time keeps the clips moving when the time scale is 0, which the paused test
        // depends on.
        animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
        popup = popupObject->AddComponent<PopupAnimatorController>();
        popup->animator = Engine::Ref<Engine::Animator>(animator);
        popup->blockClickObj = Engine::Ref<GameObject>(blocker->gameObject());
        popup->SetEventStartAnimOpenPopup([this] { journal.push_back("start open"); });
        popup->SetEventEndAnimOpenPopup([this] { journal.push_back("end open"); });
        popup->SetEventStartAnimClosePopup([this] { journal.push_back("start close"); });
        popup->SetEventEndAnimClosePopup([this] { journal.push_back("end close"); });
    }

    // The blocker's own active flag is the sign that taps are being held back.
    bool blocking() const { return popup->blockClickObj->activeSelf(); }

    Engine::Testing::TestWorld world;
    RectTransform* content = nullptr;
    Engine::UI::Button* button = nullptr;
    Engine::Animator* animator = nullptr;
    PopupAnimatorController* popup = nullptr;
    std::vector<std::string> journal;
    int clicks = 0;
};

// One step plus 0.2 s is about 0.22 s, still inside the 0.3 s opening clip; 0.15 s more passes its
// end. For the 0.2 s closing clip a single wait of 0.25 s is enough.
TEST_F(PopupAnimatorTest, OpenAndCloseReportTheirEdgesAndBlockTapsOnlyWhileRunning) {
    popup->OpenAnimator();
    world.Step();
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Open"));
    EXPECT_TRUE(blocking());
    EXPECT_EQ(journal, std::vector<std::string>{"start open"});
    world.RunFor(0.2);
    EXPECT_TRUE(blocking());
    world.RunFor(0.15);
    EXPECT_FALSE(blocking());
    EXPECT_EQ(journal, (std::vector<std::string>{"start open", "end open"}));
    EXPECT_TRUE(popup->isOpen());

    popup->CloseAnimator();
    world.Step();
    EXPECT_TRUE(blocking());
    EXPECT_TRUE(popup->isClosing());
    EXPECT_FALSE(popup->isOpen());
    world.RunFor(0.25);
    EXPECT_FALSE(blocking());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start open", "end open", "start close", "end close"}));
    // Idle once the close has ended.
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(popup->isClosing());
}

TEST_F(PopupAnimatorTest, ATapDuringTheOpeningClipIsSwallowed) {
    popup->OpenAnimator();
    world.Step();
    Engine::Testing::Click(world, button->gameObject());
    EXPECT_EQ(clicks, 0);
    world.RunFor(0.4);
    Engine::Testing::Click(world, button->gameObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PopupAnimatorTest, OpensWhileTheGameIsPaused) {
    Engine::Time::SetTimeScale(0.0f);
    popup->OpenAnimator();
    world.RunFor(0.4);
    EXPECT_EQ(journal, (std::vector<std::string>{"start open", "end open"}));
    EXPECT_NEAR(content->localScale().x, 1.0f, 1e-4f);
}

// Hiding the popup 0.1 s into the opening marks it as closing although no closing clip runs. The
// next opening has to start from the beginning and report its start again.
TEST_F(PopupAnimatorTest, HidingAnOpenPopupLeavesItClosingAndTheNextShowStartsClean) {
    popup->OpenAnimator();
    world.RunFor(0.1);
    popup->gameObject()->SetActive(false);
    EXPECT_TRUE(popup->isClosing());
    EXPECT_FALSE(popup->isOpen());

    popup->gameObject()->SetActive(true);
    journal.clear();
    popup->OpenAnimator();
    world.Step();
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Open"));
    // A clip resumed from 0.1 s would stand at a third of its length, with a scale near 0.67. One
    // step into a fresh clip is about 0.06 of it, with a scale near 0.53, so both limits separate
    // the two cases.
    EXPECT_LT(animator->GetCurrentStateInfo().normalizedTime, 0.2f);
    EXPECT_LT(content->localScale().x, 0.65f);
    EXPECT_EQ(journal, std::vector<std::string>{"start open"});
}

// CloseOnce takes the caller's flag by reference and does nothing once it is set. With a
// controller the end is reported by the clip's event and the passed action stays uncalled; without
// one, the action runs at once.
TEST_F(PopupAnimatorTest, CloseOnceIgnoresASecondTapAndEndsAtOnceWithoutAController) {
    int endedNow = 0;
    const Action closed = [&endedNow] { ++endedNow; };
    popup->OpenAnimator();
    world.RunFor(0.4);
    journal.clear();

    bool closing = false;
    PopupAnimatorController::CloseOnce(popup, closing, closed);
    world.RunFor(0.1);
    // A second tap mid-clip must not restart it: the 0.2 s clip still ends 0.25 s after the first.
    PopupAnimatorController::CloseOnce(popup, closing, closed);
    world.RunFor(0.15);
    EXPECT_TRUE(closing);
    EXPECT_EQ(journal, (std::vector<std::string>{"start close", "end close"}));
    EXPECT_EQ(endedNow, 0);

    // A fresh flag is needed, as the first one is already set and would make the call a no-op.
    bool closingBare = false;
    PopupAnimatorController::CloseOnce(nullptr, closingBare, closed);
    PopupAnimatorController::CloseOnce(nullptr, closingBare, closed);
    EXPECT_TRUE(closingBare);
    EXPECT_EQ(endedNow, 1);
}

// The shake is centred on zero and not on where the content stood: the offset of (30, 40) is
// dropped as soon as it begins.
TEST_F(PopupAnimatorTest, ShakeMovesTheContentAndEndsAtTheCentre) {
    popup->mainContentRect = Engine::Ref<RectTransform>(content);
    content->SetAnchoredPosition({30.0f, 40.0f});
    popup->Shake(0.3f, {20.0f, 20.0f}, 20, 90.0f, Engine::Ease::Linear);
    EXPECT_EQ(content->anchoredPosition(), glm::vec2(0.0f));
    float furthest = 0.0f;
    // Fifteen steps are 0.25 s, within the 0.3 s shake. The largest distance is kept because the
    // content may be near the centre in any single frame.
    for (int i = 0; i < 15; ++i) {
        world.Step();
        furthest = std::max(furthest, glm::length(content->anchoredPosition()));
    }
    EXPECT_GT(furthest, 1.0f);
    world.RunFor(0.3);
    EXPECT_NEAR(glm::length(content->anchoredPosition()), 0.0f, 1e-3f);
}

// The click sound is the audio service's (tested with the game's content).
class ButtonScalerTest : public ::testing::TestWithParam<bool> {};

// Runs once with the scale effect and once without. Without it the same press must leave the scale
// at 1 throughout.
TEST_P(ButtonScalerTest, PressScalesOnRealTimeWhileThePauseHolds) {
    const bool useScaleEffect = GetParam();
    Engine::Testing::TestWorld world;
    ButtonScaler* scaler = nullptr;
    {
        Engine::World::BuildScope scope(world.world());
        GameObject* canvas = UiFactory::CreateCanvas("Canvas");
        Engine::UI::UiStyle style;
        Engine::UI::Button* button =
            UiFactory::CreateButton(canvas->transform(), "Play", "Play", {200, 100}, style);
        // Turns off the button's own transition, so that a change in scale can only come from the
        // scaler.
        button->SetTransition(Engine::UI::Transition::None);
        scaler = button->gameObject()->AddComponent<ButtonScaler>();
        scaler->startScale = glm::vec3(1.0f);
        scaler->endScale = glm::vec3(0.8f);
        scaler->useScaleEffect = useScaleEffect;
    }
    world.Step();
    Engine::Time::SetTimeScale(0.0f);  // paused: the press still answers
    const glm::vec2 centre = Engine::Testing::ScreenCenterOf(scaler->gameObject());
    world.PointerDown(centre);
    world.Step(6);  // 0.1 s
    EXPECT_NEAR(scaler->transform()->localScale().x, useScaleEffect ? 0.8f : 1.0f, 1e-4f);

    world.PointerUp(centre);
    world.Step(3);  // 0.05 s: half way back
    if (useScaleEffect) {
        EXPECT_NEAR(scaler->transform()->localScale().x, 0.9f, 0.02f);
    }
    // Nine steps after the release make 0.15 s, well past the 0.1 s that the way back from 0.8 to
    // 1 takes.
    world.Step(6);
    EXPECT_NEAR(scaler->transform()->localScale().x, 1.0f, 1e-4f);
}

// Bool supplies false and true, which reach the test as useScaleEffect.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutScale, ButtonScalerTest, ::testing::Bool());

}  // namespace
