#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/canvas/GameplayMenuContent.h"
#include "content/canvas/PopupAnimation.h"
#include "engine/Animation/Animator.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Slider.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/analytics/AnalyticsTestSupport.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/PlayerInput.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/gameplay/RunStatics.h"
#include "game/gameplay/Stars.h"
#include "game/home/HomeManager.h"

using namespace Engine;
using Halvek::UIManager::CanvasManager;

namespace {

const std::filesystem::path kArt =
    std::filesystem::path(SHINEBOX_BINARY_DIR) / "assets" / "art" / "sprites.json";

UI::Rect WorldRect(const Transform* element) {
    return static_cast<const UI::RectTransform*>(element)->worldRect();
}

// The GamePlay scene with the in-level screen from the registry's table.
class GameplayMenuContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunStatics();
        if (std::filesystem::exists(kArt)) {
            SpriteLibrary::LoadManifest(kArt);
        }
        Content::RegisterContent();
        test.world().LoadScene("GamePlay");
        test.Step();
    }
    void TearDown() override {
        HomeManager::startGame = false;
        HomeManager::openGame = false;
        Cleaner::clean = 0.0f;
        Screen::SetSize(540, 960);
        Screen::SetSafeAreaInsets(0, 0, 0, 0);
    }

    // The screen, opened afresh over level `index` and done with its opening clip.
    GameplayMenu* Open(int index) {
        GameData::Instance()->SetCurrentLevel(index);
        GameManager::Instance()->SetUpStart(false);
        CanvasManager* registry = CanvasManager::Instance();
        if (auto* shown = registry->FindEnabling(eUIName::GameplayMenu)) {
            registry->Pop(shown);
        }
        auto* menu = registry->Push<GameplayMenu>(eUIName::GameplayMenu);
        EXPECT_NE(menu, nullptr);
        test.RunFor(Content::kPopupOpenSeconds + 0.05);
        return menu;
    }
    static void Report(float clean) {
        Cleaner::clean = clean;
        Cleaner::OnClean.Invoke(clean);
    }

    Testing::TestWorld test;
};

TEST_F(GameplayMenuContentTest, TheTableMakesTheScreenWithEveryPartWired) {
    GameplayMenu* menu = Open(1);
    EXPECT_EQ(menu->uiType, eUIType::Menu);
    EXPECT_EQ(menu->transform()->parent(),
              static_cast<Transform*>(CanvasManager::Instance()->Layer(eUIType::Menu)));
    const std::vector<std::pair<const char*, bool>> parts = {
        {"popupAnimatorController", bool(menu->popupAnimatorController)},
        {"controlUIObject", bool(menu->controlUIObject)},
        {"blockClickObj", bool(menu->blockClickObj)},
        {"tutContent", bool(menu->tutContent)},
        {"loadingAdsContent", bool(menu->loadingAdsContent)},
        {"perfectScoreText", bool(menu->perfectScoreText)},
        {"currentLevel", bool(menu->currentLevel)},
        {"zoomRotateContent", bool(menu->zoomRotateContent)},
        {"progressStars", bool(menu->progressStars)},
        {"zoomSlider", bool(menu->zoomSlider)},
        {"dragHammerContent", bool(menu->dragHammerContent)},
        {"tapGiftContent", bool(menu->tapGiftContent)},
        {"tutTxt", bool(menu->tutTxt)},
        {"playerInput", bool(menu->playerInput)},
        {"rotateImg", bool(menu->rotateImg)},
        {"progressImage", bool(menu->progressImage)},
        {"nextLevelButton", bool(menu->nextLevelButton)},
        {"replayButton", bool(menu->replayButton)},
        {"settingButton", bool(menu->settingButton)},
        {"rotateButton", bool(menu->rotateButton)},
        {"progressTestTxt", bool(menu->progressTestTxt)},
        {"progressStartPos", bool(menu->progressStartPos)},
        {"progressEndPos", bool(menu->progressEndPos)},
        {"progressMask", bool(menu->progressMask)},
    };
    for (const auto& [name, wired] : parts) {
        EXPECT_TRUE(wired) << name;
    }
    if (std::filesystem::exists(kArt)) {
        EXPECT_EQ(menu->rotateOn, SpriteLibrary::Get("rotate_on"));
        EXPECT_EQ(menu->rotateOff, SpriteLibrary::Get("rotate_off"));
        EXPECT_EQ(menu->rotateImg->sprite(), menu->rotateOn);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(menu->progressStars->stars[i]) << i;
        EXPECT_TRUE(menu->progressStars->starsVFX[i]) << i;
        EXPECT_TRUE(menu->progressStars->starAnim[i]) << i;
    }
    EXPECT_EQ(Content::StarAnimator()->Validate(), std::vector<std::string>{});
}

// On every phone shape the controls sit inside the safe area and clear of each other; the bar
// runs from 230 canvas units off the left edge (where the mask resets) and each star stands
// where it is earned along it.
TEST_F(GameplayMenuContentTest, TheLayoutFitsTheSafeAreaOfTallAndShortPhones) {
    struct Phone {
        const char* name;
        int width, height;
        float top, bottom;
    };
    for (const Phone phone : {Phone{"9:16", 540, 960, 0, 0}, Phone{"9:19.5", 540, 1170, 44, 20},
                              Phone{"9:21", 450, 1050, 40, 16}}) {
        Screen::SetSize(phone.width, phone.height);
        Screen::SetSafeAreaInsets(phone.top, phone.bottom, 0, 0);
        test.Step(2);
        GameplayMenu* menu = Open(1);
        menu->nextLevelButton->gameObject()->SetActive(true);
        menu->SetActiveTut(true);
        UI::Canvas::ForceUpdateCanvases();
        const float scale = menu->GetComponentInParent<UI::Canvas>()->rootCanvas()->scaleFactor();
        const UI::Rect safe(0.0f, phone.bottom, static_cast<float>(phone.width),
                            phone.height - phone.top - phone.bottom);
        Transform* bar = menu->progressStartPos->parent()->parent();
        const std::vector<std::pair<const char*, Transform*>> always = {
            {"settings", menu->settingButton->transform()},
            {"replay", menu->replayButton->transform()},
            {"level", menu->currentLevel->transform()},
            {"bar", bar},
            {"percent", menu->perfectScoreText->transform()},
            {"next", menu->nextLevelButton->transform()},
        };
        // The hint panels share a place and come with the zoom and rotate controls hidden.
        const std::vector<std::pair<const char*, Transform*>> alternatives = {
            {"zoom and rotate", menu->zoomRotateContent->transform()},
            {"first-level hint", menu->tutContent->transform()->Find("Panel")},
            {"gift hint", menu->tapGiftContent->transform()},
            {"hammer hint", menu->dragHammerContent->transform()},
        };
        for (const auto& group : {always, alternatives}) {
            for (const auto& [name, part] : group) {
                const UI::Rect r = WorldRect(part);
                EXPECT_TRUE(r.x >= safe.x - 0.5f && r.xMax() <= safe.xMax() + 0.5f &&
                            r.y >= safe.y - 0.5f && r.yMax() <= safe.yMax() + 0.5f)
                    << name << " outside the safe area on " << phone.name;
            }
        }
        auto clear = [&](const auto& a, const auto& b) {
            EXPECT_FALSE(WorldRect(a.second).Overlaps(WorldRect(b.second)))
                << a.first << " over " << b.first << " on " << phone.name;
        };
        for (std::size_t i = 0; i < always.size(); ++i) {
            for (std::size_t j = i + 1; j < always.size(); ++j) {
                clear(always[i], always[j]);
            }
            for (const auto& other : alternatives) {
                clear(always[i], other);
            }
        }
        clear(alternatives[0], alternatives[1]);
        const float start = menu->progressStartPos->position().x;
        const float end = menu->progressEndPos->position().x;
        EXPECT_NEAR(start, 230.0f * scale, 0.5f) << phone.name;
        EXPECT_NEAR(end, (1080.0f - 230.0f) * scale, 0.5f) << phone.name;
        const float shares[] = {0.6f, 0.75f, 0.9f};
        for (int i = 0; i < 3; ++i) {
            const float x = WorldRect(menu->progressStars->starAnim[i]->transform()).center().x;
            EXPECT_NEAR(x, start + shares[i] * (end - start), 1.0f) << phone.name << " star " << i;
        }
    }
}

// The fill reaches from the bar's start to the mask as it moves, and the mask resets to the
// empty end for the water pass.
TEST_F(GameplayMenuContentTest, TheFillFollowsTheMaskAlongTheBar) {
    GameplayMenu* menu = Open(1);
    auto* fill = static_cast<UI::RectTransform*>(menu->progressImage->transform());
    EXPECT_FALSE(menu->progressImage->enabled());  // empty
    Report(0.5f);
    test.RunFor(1.0);
    UI::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(menu->progressImage->enabled());
    const UI::Rect drawn = fill->worldRect();
    EXPECT_NEAR(drawn.x, menu->progressStartPos->position().x, 0.5f);
    EXPECT_NEAR(drawn.xMax(), menu->progressMask->position().x, 0.5f);
    EXPECT_NEAR(drawn.width,
                0.7f * (menu->progressEndPos->position().x - menu->progressStartPos->position().x),
                0.5f);
    menu->SetupNextStep();
    test.Step();
    EXPECT_FALSE(menu->progressImage->enabled());
}

// A press on the open screen's empty middle reaches the touch panel (texts and hints let it
// through); the buttons take their own presses; the overlay takes every press once shown.
TEST_F(GameplayMenuContentTest, TouchesReachTheTouchPanelTheButtonsOrTheOverlay) {
    GameplayMenu* menu = Open(0);  // with the first-level hint over the middle
    auto hitAt = [](glm::vec2 point) { return UI::EventSystem::RaycastTop(point); };
    const GameObject* panel = menu->playerInput->gameObject();
    EXPECT_EQ(hitAt({270, 480}), panel);  // the middle
    EXPECT_EQ(hitAt(Testing::ScreenCenterOf(menu->currentLevel->gameObject())), panel);
    EXPECT_EQ(hitAt(Testing::ScreenCenterOf(menu->perfectScoreText->gameObject())), panel);
    const glm::vec2 settings = Testing::ScreenCenterOf(menu->settingButton->gameObject());
    EXPECT_TRUE(hitAt(settings)->transform()->IsChildOf(menu->settingButton->transform()));
    menu->ActiveBlockClick(true);
    EXPECT_EQ(hitAt({270, 480}), menu->blockClickObj.Get());
    EXPECT_EQ(hitAt(settings), menu->blockClickObj.Get());
}

// The open clip swallows taps while it runs and fades the screen in.
TEST_F(GameplayMenuContentTest, TheScreenOpensAndClosesWithThePopupClipsAndBlocksTapsMeanwhile) {
    GameplayMenu* menu = Open(1);
    CanvasManager::Instance()->Pop(menu);
    ASSERT_EQ(CanvasManager::Instance()->Push(eUIName::GameplayMenu), menu);
    test.Step();
    PopupAnimatorController* popup = menu->popupAnimatorController.Get();
    EXPECT_TRUE(popup->isOpen());
    EXPECT_TRUE(popup->blockClickObj->activeSelf());
    test.RunFor(Content::kPopupOpenSeconds + 0.05);
    EXPECT_FALSE(popup->blockClickObj->activeSelf());
    EXPECT_NEAR(menu->transform()->Find("Content")->localScale().x, 1.0f, 1e-3f);

    // Its close ends through the controller's callback, with no clip event left unheard.
    menu->CloseClick(false, nullptr);
    test.RunFor(Content::kPopupCloseSeconds + 0.05);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    for (const Engine::LogLine& line : test.log().Lines()) {
        EXPECT_EQ(line.text.find("no handler"), std::string::npos) << line.text;
    }
}

// Each star lights with its burst and its own sound, 0.15 s after it lights.
TEST_F(GameplayMenuContentTest, StarsBurstAndSoundInTurn) {
    Stars* row = Open(1)->progressStars.Get();
    auto plays = [](const char* clip) {
        return AudioSystem::Get().headless()->PlaysOf(clip).size();
    };
    row->Show(2);
    test.RunFor(0.55);
    EXPECT_GT(row->starsVFX[0]->particleCount(), 0);
    EXPECT_EQ(plays("WinStar1"), 0u);
    test.RunFor(0.12);
    EXPECT_EQ(plays("WinStar1"), 1u);
    test.RunFor(0.7);
    EXPECT_GT(row->starsVFX[1]->particleCount(), 0);
    EXPECT_EQ(plays("WinStar2"), 1u);
    EXPECT_NEAR(row->starAnim[0]->transform()->localScale().x, 1.0f, 1e-3f);
}

// The next-level button ends the level once: the level flow's GameOver (its overlay then takes
// every press) and the "Lv_next" event with the level and its stars.
TEST_F(GameplayMenuContentTest, TheNextLevelButtonEndsTheLevelOnceAndTheOverlayTakesTheNextPress) {
    GameplayMenu* menu = Open(1);
    int overs = 0;
    const Callback<void(int)> counter([&overs](int) { ++overs; });
    GameManager::OnGameOver.Add(counter);
    Report(0.5f);  // 70 % of the bar: one star
    test.Step();
    GameObject* next = menu->nextLevelButton->gameObject();
    Testing::Click(test, next);
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(GameManager::Instance()->IsGameOver());
    EXPECT_TRUE(menu->blockClickObj->activeSelf());
    Testing::Click(test, next);
    Testing::Click(test, next);
    EXPECT_EQ(overs, 1);
    GameManager::OnGameOver.Remove(counter);

    std::vector<nlohmann::json> sent;
    for (const nlohmann::json& event : AnalyticsTest::WrittenEvents(test.dataFolder())) {
        if (event["name"] == "Lv_next") {
            sent.push_back(event);
        }
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["current_level"], "1");
    EXPECT_EQ(sent[0]["params"]["level_star"], "1");
    // The bar fills with the end of washing.
    test.RunFor(1.5);
    EXPECT_NEAR(menu->progressMask->position().x, menu->progressEndPos->position().x, 0.01f);
}

// The first-level hints (the screen's and the level flow's) show on level index 0 only, and
// the first press on the touch panel takes both away.
TEST_F(GameplayMenuContentTest, TheFirstLevelHintsGoAtTheFirstTouch) {
    GameObject* levelHint = GameManager::Instance()->tutContent.Get();
    ASSERT_NE(levelHint, nullptr);
    GameplayMenu* menu = Open(1);
    EXPECT_FALSE(menu->tutContent->activeSelf());
    EXPECT_FALSE(levelHint->activeSelf());
    menu = Open(0);
    EXPECT_TRUE(menu->tutContent->activeSelf());
    EXPECT_TRUE(levelHint->activeSelf());
    test.PointerDown({270, 420});
    test.Step(2);
    EXPECT_FALSE(levelHint->activeSelf());
    EXPECT_FALSE(menu->tutContent->activeSelf());
    test.PointerUp({270, 420});
    test.Step();
}

// The rotate button stops and starts the turntable and shows which; the zoom slider brings the
// item closer.
TEST_F(GameplayMenuContentTest, TheRotateButtonAndTheZoomSliderWorkTheTurntable) {
    GameplayMenu* menu = Open(1);
    GameManager* level = GameManager::Instance();
    EXPECT_TRUE(level->Podium()->GetAutoRotate());
    Testing::Click(test, menu->rotateButton->gameObject());
    EXPECT_FALSE(level->Podium()->GetAutoRotate());
    EXPECT_EQ(menu->rotateImg->sprite(), menu->rotateOff);
    Testing::Click(test, menu->rotateButton->gameObject());
    EXPECT_TRUE(level->Podium()->GetAutoRotate());
    EXPECT_EQ(menu->rotateImg->sprite(), menu->rotateOn);

    const float before = level->TargetObject()->transform()->localScale().x;
    menu->zoomSlider->SetValue(1.0f);
    EXPECT_GT(level->TargetObject()->transform()->localScale().x, before * 1.1f);
    // Opening again puts the slider and the turntable back.
    Testing::Click(test, menu->rotateButton->gameObject());
    menu = Open(1);
    EXPECT_EQ(menu->zoomSlider->value(), 0.0f);
    EXPECT_TRUE(level->Podium()->GetAutoRotate());
}

// Replay opens the level again through a reload of GamePlay, straight into the level.
TEST_F(GameplayMenuContentTest, ReplayReloadsGamePlayStraightIntoTheLevel) {
    GameplayMenu* menu = Open(2);
    Ref<CanvasManager> oldRegistry(CanvasManager::Instance());
    Testing::Click(test, menu->replayButton->gameObject());
    EXPECT_TRUE(HomeManager::startGame);
    ASSERT_TRUE(test.StepUntil([&] { return !oldRegistry; }, 300));
    test.RunFor(1.0);
    auto* reopened = CanvasManager::Instance()->FindEnabling<GameplayMenu>(eUIName::GameplayMenu);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->currentLevel->text(), "LEVEL 3");
}

}  // namespace
// On a rock level the screen's opening breaks the rock and brings it to the hammer; the hammer
// hint shows once it is there, with the touch panel and the zoom controls away.
TEST_F(GameplayMenuContentTest, ARockLevelOpensOnTheHammerWithItsHint) {
    const auto& levels = GameConfig::Instance()->itemCollectionData->listItemCollection;
    int rock = 0;
    while (levels[rock].rockType == RockType::None) {
        ++rock;
    }
    GameplayMenu* menu = Open(rock);
    EXPECT_FALSE(menu->playerInput->gameObject()->activeSelf());
    EXPECT_FALSE(menu->progressStars->gameObject()->activeSelf());
    ASSERT_TRUE(test.StepUntil([] { return GameManager::Instance()->isSmashingEgg; }, 300));
    EXPECT_TRUE(menu->dragHammerContent->activeSelf());
    EXPECT_FALSE(menu->tapGiftContent->activeSelf());
    EXPECT_FALSE(menu->zoomRotateContent->activeSelf());
}
