#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Platform/Haptics.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayLevelFixture.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerInput.h"
#include "game/gameplay/Stars.h"

using namespace Engine;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;
using Halvek::UIManager::CanvasManager;

namespace {

using namespace GameplayTest;

std::shared_ptr<const AnimatorController> StarMachine() {
    static const auto machine = [] {
        auto c = std::make_shared<AnimatorController>("Star");
        c->AddBool("isStart");
        c->AddState("Idle");
        c->AddState("Lit");
        c->AddTransition("Idle", "Lit").If("isStart");
        c->AddTransition("Lit", "Idle").IfNot("isStart");
        return c;
    }();
    return machine;
}

GameObject* Element(Transform* parent, const char* name, bool active = true) {
    GameObject* object = UiFactory::CreateElement(parent, name, {100, 100})->gameObject();
    object->SetActive(active);
    return object;
}

// The screen's parts on a 1080-unit canvas: the bar's track 620 units wide, centred, and the
// star row, the texts, the button, the panels and hints the rules switch.
GameplayMenu* BuildMenu(Transform* canvas) {
    RectTransform* root = UiFactory::CreateElement(canvas, "GameplayMenu", {0, 0});
    CanvasManager::SetFullRect(root->gameObject());

    GameObject* touch = Element(root, "TouchPanel");
    RectTransform* track = UiFactory::CreateElement(root, "Track", {620, 50});
    GameObject* start = Element(track, "Start");
    static_cast<RectTransform*>(start->transform())->SetAnchoredPosition({-310, 0});
    GameObject* end = Element(track, "End");
    static_cast<RectTransform*>(end->transform())->SetAnchoredPosition({310, 0});
    GameObject* mask = Element(track, "Mask");
    static_cast<RectTransform*>(mask->transform())->SetAnchoredPosition({-310, 0});

    GameObject* row = Element(root, "Stars");
    auto* stars = row->AddComponent<Stars>();
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = Element(row->transform(), "Slot");
        auto* animator = slot->AddComponent<Animator>();
        animator->SetController(StarMachine());
        stars->stars[i] = Ref<Animator>(animator);
        stars->starAnim[i] = Ref<GameObject>(Element(slot->transform(), "Lit"));
    }

    UI::UiStyle style;
    GameObject* gift = Element(root, "TapGift", false);
    auto* menu = root->gameObject()->AddComponent<GameplayMenu>();
    menu->uiName = eUIName::GameplayMenu;
    menu->playerInput = Ref<PlayerInput>(touch->AddComponent<PlayerInput>());
    menu->progressStartPos = Ref<Transform>(start->transform());
    menu->progressEndPos = Ref<Transform>(end->transform());
    menu->progressMask = Ref<Transform>(mask->transform());
    menu->progressStars = Ref<Stars>(stars);
    menu->nextLevelButton = Ref<UI::Button>(
        UiFactory::CreateButton(root, "NextLevelButton", "NEXT", {400, 150}, style));
    menu->perfectScoreText =
        Ref<UI::Text>(UiFactory::CreateText(root, "Percent", "", {200, 60}, style));
    menu->currentLevel = Ref<UI::Text>(UiFactory::CreateText(root, "Level", "", {400, 60}, style));
    menu->zoomRotateContent = Ref<GameObject>(Element(root, "ZoomRotate"));
    menu->dragHammerContent = Ref<GameObject>(Element(root, "DragHammer", false));
    menu->tapGiftContent = Ref<GameObject>(gift);
    menu->tutTxt =
        Ref<UI::Text>(UiFactory::CreateText(gift->transform(), "Text", "", {400, 60}, style));
    menu->tutContent = Ref<GameObject>(Element(root, "Tutorial", false));
    menu->blockClickObj = Ref<GameObject>(Element(root, "BlockClick", false));
    return menu;
}

class GameplayMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        level = std::make_unique<LevelFixture>();
        World::BuildScope scope(test.world());
        canvas = UiFactory::CreateCanvas("Canvas", {1080, 1920}, 0.0f);
        canvas->AddComponent<CanvasManager>();
        menu = BuildMenu(canvas->transform());
    }
    void TearDown() override { Haptics::ClearRecords(); }

    // The screen opens again over level `index` (SetupStart runs on every opening).
    void Open(int index) {
        GameData::Instance()->SetCurrentLevel(index);
        menu->gameObject()->SetActive(false);
        menu->gameObject()->SetActive(true);
        test.Step();
    }
    // What the cleaner does after every paint.
    static void Report(float clean) {
        Cleaner::clean = clean;
        Cleaner::OnClean.Invoke(clean);
    }
    bool NextShown() const { return menu->nextLevelButton->gameObject()->activeSelf(); }
    float MaskX() const { return menu->progressMask->localPosition().x; }

    Testing::TestWorld test;
    std::unique_ptr<LevelFixture> level;
    GameObject* canvas = nullptr;
    GameplayMenu* menu = nullptr;
};

// With the level's threshold at 0.8 the bar's share is clean + 0.2, clamped to 1.
TEST_F(GameplayMenuTest, TheNextLevelButtonAndThePercentageFollowTheShareOfTheThreshold) {
    const struct {
        float clean;
        bool next;
        const char* percent;
    } cases[] = {
        {0.0f, false, "20%"}, {0.3f, false, "50%"}, {0.39f, false, "59%"}, {0.4f, true, "60%"},
        {0.5f, true, "70%"},  {0.8f, true, "100%"}, {0.97f, true, "100%"},
    };
    for (const auto& c : cases) {
        Open(kPlain);
        EXPECT_FALSE(NextShown());
        Report(c.clean);
        EXPECT_EQ(NextShown(), c.next) << c.clean;
        EXPECT_EQ(menu->perfectScoreText->text(), c.percent) << c.clean;
    }
    // Once shown it stays, whatever comes next, until the screen opens again.
    Report(0.1f);
    EXPECT_TRUE(NextShown());
    EXPECT_EQ(menu->perfectScoreText->text(), "30%");
    Open(kPlain);
    EXPECT_FALSE(NextShown());
}

TEST_F(GameplayMenuTest, TheNextLevelButtonNeverShowsOnSpecialOrRockLevelsNorWithTheFoamGun) {
    GameObject::Create("Gun")->AddComponent<PlayerController>();
    const struct {
        const char* what;
        int level;
        bool foamGun;
        bool next;
    } cases[] = {
        {"special", kSpecial, false, false}, {"rock", kRock, false, false},
        {"foam pass", kFoam, true, false},   {"water pass", kFoam, false, true},
        {"plain", kPlain, false, true},
    };
    for (const auto& c : cases) {
        Open(c.level);
        PlayerController::Instance()->isFoamGun = c.foamGun;
        Report(1.0f);
        EXPECT_EQ(NextShown(), c.next) << c.what;
    }
}

TEST_F(GameplayMenuTest, OpeningSetsTheLevelTextTheStarRowAndTheFirstLevelHint) {
    const struct {
        int level;
        const char* text;
        bool stars;
        bool hint;
    } cases[] = {
        {kFirst, "LEVEL 1", true, true},     {kPlain, "LEVEL 2", true, false},
        {kSpecial, "LEVEL 6", false, false}, {kRock, "LEVEL 5", false, false},
        {kFoam, "LEVEL 3", false, false},
    };
    for (const auto& c : cases) {
        menu->ActiveBlockClick(true);
        Open(c.level);
        EXPECT_EQ(menu->currentLevel->text(), c.text);
        EXPECT_EQ(menu->progressStars->gameObject()->activeSelf(), c.stars) << c.level;
        EXPECT_EQ(menu->tutContent->activeSelf(), c.hint) << c.level;
        EXPECT_FALSE(menu->blockClickObj->activeSelf());
        EXPECT_TRUE(menu->playerInput->gameObject()->activeSelf());
    }
    // The foam level's water pass brings the row, with every star dark, and a fresh count.
    Report(0.7f);
    menu->SetupNextStep();
    EXPECT_EQ(menu->perfectScoreText->text(), "0%");
    EXPECT_TRUE(menu->progressStars->gameObject()->activeSelf());
    for (const auto& star : menu->progressStars->starAnim) {
        EXPECT_FALSE(star->activeSelf());
    }
}

// 500 canvas units a second, linear, game time; each report takes over from where the mask is.
TEST_F(GameplayMenuTest, TheBarsMaskMovesAtFiveHundredUnitsASecondAndFillsAtTheEnd) {
    Open(kPlain);
    EXPECT_FLOAT_EQ(MaskX(), -310.0f);
    const double dt = 0.02;
    Report(0.5f);  // 70 % of 620: 434 units to go
    test.RunFor(0.5, dt);
    EXPECT_NEAR(MaskX(), -310.0f + 250.0f, 0.5f);
    test.RunFor(0.5, dt);
    EXPECT_NEAR(MaskX(), -310.0f + 434.0f, 0.01f);

    Report(0.3f);  // back to 50 %
    test.RunFor(0.1, dt);
    EXPECT_NEAR(MaskX(), -310.0f + 384.0f, 0.5f);
    test.RunFor(0.5, dt);
    EXPECT_NEAR(MaskX(), -310.0f + 310.0f, 0.01f);

    Time::SetTimeScale(0.0f);
    GameManager::OnGameOver.Invoke(2);
    test.RunFor(0.5, dt);
    EXPECT_NEAR(MaskX(), 0.0f, 0.01f);  // paused with the game
    Time::SetTimeScale(1.0f);
    test.RunFor(0.62, dt);
    EXPECT_NEAR(MaskX(), 310.0f, 0.01f);

    // The water pass and every opening start from the empty end, with no move left over.
    Report(0.5f);
    test.Step();
    menu->SetupNextStep();
    test.RunFor(0.5, dt);
    EXPECT_NEAR(MaskX(), -310.0f, 0.01f);
    Report(0.5f);
    Open(kPlain);
    test.RunFor(0.5, dt);
    EXPECT_NEAR(MaskX(), -310.0f, 0.01f);
}

TEST_F(GameplayMenuTest, BonusContentSwapsTheTouchPanelAndControlsForTheHammerOrTheGiftHint) {
    for (int level : {kRock, kPlain}) {
        Open(level);
        menu->OpenBonusContent(true, false);
        EXPECT_FALSE(menu->playerInput->gameObject()->activeSelf());
        EXPECT_FALSE(menu->zoomRotateContent->activeSelf());
        EXPECT_EQ(menu->dragHammerContent->activeSelf(), level == kRock);
        EXPECT_EQ(menu->tapGiftContent->activeSelf(), level == kPlain);
        EXPECT_EQ(menu->tutTxt->text(), level == kPlain ? "TAP THE GIFT BOX TO OPEN IT" : "");
        // A press on the hammer hides the hints and leaves the rest as it is.
        menu->OpenBonusContent(false, false);
        EXPECT_FALSE(menu->dragHammerContent->activeSelf());
        EXPECT_FALSE(menu->tapGiftContent->activeSelf());
        EXPECT_FALSE(menu->playerInput->gameObject()->activeSelf());
        menu->OpenBonusContent(false, true);
        EXPECT_TRUE(menu->playerInput->gameObject()->activeSelf());
        EXPECT_TRUE(menu->zoomRotateContent->activeSelf());
    }
}

// Show(n) lights the first n stars one after another: each is shown at once, lit 0.5 s later
// with a medium pulse, and the next follows 0.15 s after that (the star's sound); a star already
// shown is not done again until the row is enabled again.
TEST_F(GameplayMenuTest, StarsLightOneAfterAnotherAndNeverTwice) {
    Open(kPlain);
    Stars* row = menu->progressStars.Get();
    Haptics::ClearRecords();
    auto lit = [&](int i) { return row->stars[i]->GetBool("isStart"); };
    auto shown = [&](int i) { return row->starAnim[i]->activeSelf(); };
    auto pulses = [] { return Haptics::pulses().size(); };
    const double dt = 0.01;

    row->Show(2);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    test.RunFor(0.45, dt);
    EXPECT_FALSE(lit(0));
    EXPECT_EQ(pulses(), 0u);
    test.RunFor(0.1, dt);  // 0.55 s
    EXPECT_TRUE(lit(0));
    ASSERT_EQ(pulses(), 1u);
    EXPECT_EQ(Haptics::pulses()[0].style, HapticStyle::MediumImpact);
    EXPECT_FALSE(shown(1));
    test.RunFor(0.15, dt);  // 0.7 s
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(lit(1));
    // The cleaner reports every frame meanwhile: nothing starts twice.
    for (int i = 0; i < 40; ++i) {
        row->Show(2);
        test.Step(1, dt);
    }
    EXPECT_FALSE(lit(1));  // 1.1 s
    test.RunFor(0.1, dt);
    EXPECT_TRUE(lit(1));  // 0.65 + 0.5 s
    test.RunFor(1.0, dt);
    EXPECT_EQ(pulses(), 2u);

    row->Show(5);  // clamped to the three stars
    test.RunFor(1.0, dt);
    EXPECT_TRUE(lit(2));
    EXPECT_EQ(pulses(), 3u);

    // Hide darkens the row but the stars stay taken until it is enabled again.
    row->Hide();
    EXPECT_FALSE(lit(0));
    row->Show(3);
    test.RunFor(1.0, dt);
    EXPECT_FALSE(lit(0));
    EXPECT_EQ(pulses(), 3u);
    row->gameObject()->SetActive(false);
    row->gameObject()->SetActive(true);
    EXPECT_FALSE(shown(0));
    row->Show(1);
    test.RunFor(0.6, dt);
    EXPECT_TRUE(lit(0));
    EXPECT_EQ(pulses(), 4u);
}

TEST_F(GameplayMenuTest, StarsNeitherLightInAHiddenRowNorPulseWithVibrationOff) {
    Open(kSpecial);
    Stars* row = menu->progressStars.Get();
    row->Show(3);
    test.RunFor(2.0);
    EXPECT_FALSE(row->starAnim[0]->activeSelf());

    Open(kPlain);
    GameData::Instance()->SetVibrate(false);
    Haptics::ClearRecords();
    row->Show(1);
    test.RunFor(0.6);
    EXPECT_TRUE(row->stars[0]->GetBool("isStart"));
    EXPECT_TRUE(Haptics::pulses().empty());
}

// Without a popup animation the close ends at once: hidden, the bar back at its start, and the
// home screen asked for (not built: the registry logs it).
TEST_F(GameplayMenuTest, CloseClickHidesTheScreenAndAsksForTheHomeScreen) {
    Open(kPlain);
    Report(0.5f);
    test.RunFor(0.3);
    menu->CloseClick(true, nullptr);
    EXPECT_FALSE(menu->isShowing());
    EXPECT_FLOAT_EQ(MaskX(), -310.0f);
    EXPECT_TRUE(test.log().Contains(LogLevel::Error, "HomeMenu"));
    EXPECT_EQ(CanvasManager::Instance()->DictUIDisabled[eUIName::GameplayMenu].size(), 1u);

    const int errors = test.log().Count(LogLevel::Error);
    Open(kPlain);
    menu->CloseClick(false, nullptr);
    EXPECT_FALSE(menu->isShowing());
    EXPECT_EQ(test.log().Count(LogLevel::Error), errors);
}

}  // namespace
