/*
 * Runs the real home menu on a small hand-built layout and checks what its buttons, badge, level
 * text and testers' level field do. The fixture registers the menu as a real template next to
 * recorders for the level and collection screens; Open pushes it through the registry, and the
 * tests then click buttons or call its methods and read the recorded openings. Player data has to
 * be set before Open when a test checks what the menu shows on opening. Warnings, the control
 * scheme and the collected item are static state and are reset between uses.
 */
#include "game/home/HomeMenuBase.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/core/DateTime.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/PlayerController.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeTestSupport.h"
#include "game/home/SelectLevelInputTest.h"

namespace {

using Engine::GameObject;
using Halvek::UIManager::UIArgs;
using HomeTest::Registry;

// The home menu with every button, a badge and a level text; the screens it leads to are
// recorded, except the wheel, settings and skin shop, which the game does not have here.
void BuildMenu(GameObject& root) {
    Engine::UI::UiStyle style;
    auto* menu = root.AddComponent<HomeMenuBase>();
    float x = -300.0f;
    // Each button is 80 wide and placed 100 further right, from -300 to 200, so the six never
    // overlap and a click reaches just the one meant.
    const auto button = [&](const char* name) {
        auto* b =
            Engine::UI::UiFactory::CreateButton(root.transform(), name, name, {80, 80}, style);
        static_cast<Engine::UI::RectTransform*>(b->transform())->SetAnchoredPosition({x, 0});
        x += 100.0f;
        return b;
    };
    menu->playBtn = button("Play");
    menu->spinBtn = button("Spin");
    menu->settingBtn = button("Settings");
    menu->skinShopBtn = button("Skins");
    menu->collectionBtn = button("Collection");
    menu->selectLevelBtn = button("SelectLevel");
    menu->notiSpin = GameObject::Create("Badge", root.transform());
    menu->selectLevelContent = GameObject::Create("SelectLevelContent", root.transform());
    menu->levelTxt =
        Engine::UI::UiFactory::CreateText(root.transform(), "Level", "", {100, 50}, style);
    menu->txtTypeControl =
        Engine::UI::UiFactory::CreateText(root.transform(), "TypeControl", "", {100, 50}, style);
    for (Engine::UI::Text* text : {menu->levelTxt.Get(), menu->txtTypeControl.Get()}) {
        // The texts ignore raycasts and sit 300 above the row, so they can't take a click meant
        // for a button.
        text->SetRaycastTarget(false);
        static_cast<Engine::UI::RectTransform*>(text->transform())->SetAnchoredPosition({0, 300});
    }
}

class HomeMenuBaseTest : public ::testing::Test {
protected:
    // The registry member is already built here, while the player data is created only now; both
    // exist before a test calls Open.
    HomeMenuBaseTest() {
        HomeManager::ResetScreenWarnings();
        data = GameObject::Create("GameData")->AddComponent<GameData>();
        test.Step();
    }
    // The chosen scheme is static, so a test that steps through the schemes would otherwise change
    // the start of the next one.
    ~HomeMenuBaseTest() override { PlayerController::typeControlGun = 0; }

    // The default argument is a plain opening without a collected item. The step after the push
    // lets the new menu start before the test looks at it.
    HomeMenuBase* Open(UIArgs args = {true}) {
        auto* menu = registry.manager->Push<HomeMenuBase>(eUIName::HomeMenu, args);
        test.Step();
        return menu;
    }

    int Warnings() { return test.log().Count(Engine::LogLevel::Warning); }

    Engine::Testing::TestWorld test;
    GameData* data = nullptr;
    // Uses the test world in its initializer, so it must stay declared after it. The menu is a
    // real template, not a recorder, so Opened returns nothing for it.
    Registry registry{
        test,
        {eUIName::GameplayMenu, eUIName::CollectionPopup},
        {{eUIName::HomeMenu, eUIType::Menu, HomeTest::ScreenTemplate("HomeMenu", BuildMenu)}}};
};

TEST_F(HomeMenuBaseTest, OpeningShowsTheLevelTheWheelBadgeAndHidesTheTestersField) {
    // The stored level counts from 0, so 6 is shown as "LEVEL 7".
    data->SetCurrentLevel(6);
    data->SetCanSpin(false);
    data->SetTimeSpin(Halvek::DateTime::Now());
    // An hour left from now: the spin is neither available nor due, so the badge has to be hidden.
    data->SetCountDownTimeSpin(3600.0f);
    HomeMenuBase* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->levelTxt->text(), "LEVEL 7");
    EXPECT_FALSE(menu->notiSpin->activeSelf());
    EXPECT_FALSE(menu->selectLevelContent->activeSelf());
    EXPECT_FALSE(menu->selectLevelBtn->gameObject()->activeSelf()) << "no remote switch";

    // The wheel's event refreshes the badge while the menu is shown.
    data->SetCanSpin(true);
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::Spin);
    // Checked without a step in between, so the menu has to handle the event while it is being
    // posted.
    EXPECT_TRUE(menu->notiSpin->activeSelf());
}

// The free spin comes back on the wall clock while the wheel is not shown (CanSpin turns true
// only in the wheel): the badge follows the countdown, checked each second.
TEST_F(HomeMenuBaseTest, TheWheelBadgeComesWhenTheCountdownHasPassedWhileTheMenuIsShown) {
    Halvek::DateTime now = Halvek::DateTime::Now();
    // The source reads the local variable by reference, so changing that variable moves the wall
    // clock, while RunFor moves only game time.
    Halvek::DateTime::SetNowSource([&now] { return now; });
    data->SetCanSpin(false);
    data->SetTimeSpin(now);
    data->SetCountDownTimeSpin(30.0f);
    HomeMenuBase* menu = Open();
    EXPECT_FALSE(menu->notiSpin->activeSelf());
    now = now.AddSeconds(30.0);
    // A little over a second of game time, enough for one of the menu's checks each second.
    test.RunFor(1.1);
    EXPECT_FALSE(menu->notiSpin->activeSelf()) << "the countdown ends past -1 s";
    // With a 30 s countdown, 30 s passed leaves 0 and the badge stays hidden; 31 s leaves -1 and
    // it appears.
    now = now.AddSeconds(1.0);
    test.RunFor(1.1);
    EXPECT_TRUE(menu->notiSpin->activeSelf());
    // Shows that the badge came from the countdown and not from the stored flag, which is still
    // false.
    EXPECT_FALSE(data->CanSpin());
    // Must run before the local time goes out of scope, because the source refers to it.
    Halvek::DateTime::SetNowSource({});
}

TEST_F(HomeMenuBaseTest, PlayClosesTheMenuAndOpensTheLevelScreen) {
    HomeMenuBase* menu = Open();
    Engine::Testing::Click(test, menu->playBtn->gameObject());
    test.Step(2);
    EXPECT_FALSE(menu->isShowing());
    EXPECT_EQ(registry.Opened(eUIName::GameplayMenu).size(), 1u);
}

TEST_F(HomeMenuBaseTest, ButtonsOfScreensNotInTheGameWarnOnceAndLeaveTheMenuUsable) {
    HomeMenuBase* menu = Open();
    // Counted from here, so warnings from opening the menu don't matter. Six clicks on three
    // buttons give three warnings.
    const int before = Warnings();
    for (int round = 0; round < 2; ++round) {
        for (const auto& button : {menu->spinBtn, menu->settingBtn, menu->skinShopBtn}) {
            Engine::Testing::Click(test, button->gameObject());
            test.Step();
        }
    }
    EXPECT_EQ(Warnings() - before, 3) << "one warning per missing screen";
    EXPECT_TRUE(menu->isShowing());
    Engine::Testing::Click(test, menu->playBtn->gameObject());
    test.Step(2);
    EXPECT_EQ(registry.Opened(eUIName::GameplayMenu).size(), 1u) << "play still works";
}

TEST_F(HomeMenuBaseTest, TheCollectionButtonBrowsesTheCollectionInsteadOfTheMenu) {
    HomeMenuBase* menu = Open();
    Engine::Testing::Click(test, menu->collectionBtn->gameObject());
    test.Step();
    const auto opened = registry.Opened(eUIName::CollectionPopup);
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(opened[0].size(), 1u);
    EXPECT_FALSE(std::any_cast<bool>(opened[0][0])) << "browsing, not after a level";
    EXPECT_FALSE(menu->isShowing());
}

TEST_F(HomeMenuBaseTest, BackFromALevelOverTheCollectionTheMenuHandsTheItemOnAndWaitsBehind) {
    // Opened with true, as after a won level, so the collection is already up when the menu comes.
    registry.manager->Push(eUIName::CollectionPopup, {true});
    GameObject* item = GameObject::Create("ItemCollected");
    // The second argument is the collected item. The menu passes it on through the static
    // itemCollected and stays hidden.
    HomeMenuBase* menu = Open({true, item});
    EXPECT_EQ(CollectionManager::itemCollected.Get(), item);
    EXPECT_FALSE(menu->isShowing());
    // Static, so it would otherwise still refer to an object of this test's world.
    CollectionManager::itemCollected = nullptr;
    // Leaving the collection opens it again.
    menu = Open({true});
    EXPECT_TRUE(menu->isShowing());
}

TEST_F(HomeMenuBaseTest, TheTypeControlStepsThroughThreeSchemes) {
    HomeMenuBase* menu = Open();
    // The first step already gives 2, so the menu starts at scheme 1; after 3 it wraps round to 1.
    for (int expected : {2, 3, 1, 2}) {
        menu->SelectTypeControl();
        EXPECT_EQ(menu->txtTypeControl->text(), "Type control: " + std::to_string(expected));
    }
}

// The whole text has to be a number: leading spaces, trailing letters and signs are refused, while
// leading zeros are accepted. The last row is too large for a 32-bit int and must be ignored
// rather than wrapped into the range.
TEST(SelectLevelInputTest, AcceptsWholeNumbersFromOneToSixty) {
    const struct {
        const char* text;
        int level;  // 0: ignored
    } cases[] = {{"1", 1}, {"60", 60}, {"41", 41}, {"61", 0}, {"0", 0},   {"-3", 0},
                 {"", 0},  {"abc", 0}, {"12a", 0}, {" 5", 0}, {"007", 7}, {"99999999999", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = SelectLevelInputTest::Parse(c.text);
        // A refused text has no value and compares as 0, which is unambiguous because the range
        // begins at 1.
        EXPECT_EQ(parsed.value_or(0), c.level);
    }
}

TEST_F(HomeMenuBaseTest, TheTestersFieldSetsTheLevelAndOpensIt) {
    HomeMenuBase* menu = Open();
    GameObject* field = GameObject::Create("Field", menu->selectLevelContent->transform());
    auto* tester = field->AddComponent<SelectLevelInputTest>();
    menu->SelectLevelBtnClick();
    EXPECT_TRUE(menu->selectLevelContent->activeSelf());
    // Called directly, without typing into a field. A refused number changes nothing and leaves
    // the field open for another try.
    tester->OnEndEdit("61");
    EXPECT_EQ(data->CurrentLevel(), 0);
    EXPECT_TRUE(menu->selectLevelContent->activeSelf());
    tester->OnEndEdit("45");
    // The tester types levels from 1 and the data counts from 0, so 45 is stored as 44.
    EXPECT_EQ(data->CurrentLevel(), 44) << "past the catalogue: the level flow plays the last one";
    EXPECT_FALSE(menu->selectLevelContent->activeSelf());
    test.Step(2);
    EXPECT_FALSE(menu->isShowing());
    EXPECT_EQ(registry.Opened(eUIName::GameplayMenu).size(), 1u);
}

}  // namespace
