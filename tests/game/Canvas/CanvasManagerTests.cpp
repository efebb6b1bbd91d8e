/*
 * Checks how CanvasManager opens, reuses, stacks and closes screens inside a test world. The
 * fixture builds a canvas with a backdrop and the manager, then offers templates by two routes: an
 * asset list held by the manager and a table loaded through Resources. A Push picks a hidden
 * instance of the name or builds one from its template, puts it on top of the layer for its type
 * and runs Init; a Pop hides the instance and remembers it for the next Push. Tests that destroy
 * objects or rely on start-up work need a world step before they look at the result.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Resources.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/BaseUI.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/SingletonUI.h"

using Engine::GameObject;
using Engine::LogLevel;
using Engine::UI::RectTransform;
using Halvek::UIManager::BaseUI;
using Halvek::UIManager::CanvasManager;
using Halvek::UIManager::CanvasPrefAssetItem;
using Halvek::UIManager::CanvasPrefAssets;
using Halvek::UIManager::CanvasPrefTable;
using Halvek::UIManager::UIArgs;

namespace {

// A screen that records what it was opened with.
class RecordingUI : public BaseUI {
public:
    // Gets one entry per Init call, in call order, so {1, 2} proves that the same instance was
    // opened twice and with which arguments.
    std::vector<int> inits;
    std::string label;

    void Init(const UIArgs& args) override {
        // An empty argument list is recorded as -1. Otherwise only the first argument is read, and
        // it has to hold an int, since any_cast throws on another type.
        inits.push_back(args.empty() ? -1 : std::any_cast<int>(args.front()));
    }
};

// Names itself as the template argument, so the single-instance lookup is made per screen type. It
// adds nothing of its own, and the tests below see only the behaviour of the base.
class ShopUI : public Halvek::UIManager::SingletonUI<ShopUI> {};

// Builds a template in memory in place of a content file. The label is copied to each instance,
// which lets a test tell which of two templates with the same screen name was used.
std::shared_ptr<Engine::Prefab> ScreenPrefab(std::string name, eUIType type,
                                             std::string label = {}) {
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = name;
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    // Type and label are captured by value because the lambda runs at instantiation, long after
    // this function's parameters are gone.
    prefab->build = [type, label](GameObject& root) {
        auto* ui = root.AddComponent<RecordingUI>();
        ui->uiType = type;
        ui->label = label;
    };
    return prefab;
}

// Each test gets its own world, canvas and manager, while the templates go into the static
// Resources registry and have to be taken out again in TearDown.
class CanvasManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto assets = std::make_shared<CanvasPrefAssets>();
        assets->uiAsset.push_back({"Home", eUIName::HomeMenu, eUIType::Menu,
                                   ScreenPrefab("HomeMenu", eUIType::Menu, "first")});
        // A second item of the same name: the first one wins.
        assets->uiAsset.push_back({"Home again", eUIName::HomeMenu, eUIType::Popup,
                                   ScreenPrefab("HomeMenu2", eUIType::Popup, "second")});
        assets->uiAsset.push_back(
            {"Win", eUIName::WinPopup, eUIType::Popup, ScreenPrefab("WinPopup", eUIType::Popup)});
        assets->uiAsset.push_back(
            {"Setting", eUIName::Setting, eUIType::Popup, ScreenPrefab("Setting", eUIType::Popup)});
        // Both templates carry the prefab name SpinPopup and differ only in path and label, so the
        // label "a" or "b" shows which table entry was followed.
        Engine::Resources::Register<Engine::Prefab>("UI/Test/Spin",
                                                    ScreenPrefab("SpinPopup", eUIType::Popup, "a"));
        Engine::Resources::Register<Engine::Prefab>("UI/Test/SpinOther",
                                                    ScreenPrefab("SpinPopup", eUIType::Popup, "b"));
        auto table = std::make_shared<CanvasPrefTable>();
        // Two entries share the key SpinPopup to check that the first is taken. The SkinPopup
        // entry points at a path that is not registered, which gives the case of a listed name
        // without a template.
        table->Serializers.push_back({"SpinPopup", {eUIType::Popup, "UI/Test/Spin"}});
        table->Serializers.push_back({"SpinPopup", {eUIType::Popup, "UI/Test/SpinOther"}});
        table->Serializers.push_back({"SkinPopup", {eUIType::Popup, "UI/Test/Missing"}});
        Engine::Resources::Register<CanvasPrefTable>(CanvasPrefTable::kResourcePath, table);

        // Canvas, manager and the manager's asset list are put together within one build scope
        // that lasts until the end of SetUp. The tests can then use the layers without stepping
        // the world first.
        Engine::World::BuildScope scope(world.world());
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        canvas->AddComponent<Engine::UI::CanvasScaler>();
        // Something the canvas held before the layers: they all draw over it.
        GameObject::Create<RectTransform>("Backdrop", canvas->transform());
        manager = canvas->AddComponent<CanvasManager>();
        manager->Serializers = assets;
    }
    void TearDown() override {
        // Resources is reached through static calls and not through the test's world, so these
        // entries would otherwise still be found by later tests.
        Engine::Resources::Unregister(CanvasPrefTable::kResourcePath);
        Engine::Resources::Unregister("UI/Test/Spin");
        Engine::Resources::Unregister("UI/Test/SpinOther");
    }

    // Wraps the int as the single Init argument and asks for the result as a RecordingUI, so tests
    // can read inits and label without casting.
    RecordingUI* Push(eUIName name, int arg) { return manager->Push<RecordingUI>(name, {arg}); }

    Engine::Testing::TestWorld world;
    // Not owned: the component belongs to the canvas object, which lives in the world above.
    CanvasManager* manager = nullptr;
};

// Four children are the backdrop plus three layers. The backdrop stays at index 0, so the layers
// were appended after it and not inserted before it.
TEST_F(CanvasManagerTest, LayersAreMadeInOrderOverWhatTheCanvasHeld) {
    Engine::Transform* canvas = manager->transform();
    ASSERT_EQ(canvas->childCount(), 4);
    EXPECT_EQ(canvas->GetChild(0)->gameObject()->name(), "Backdrop");
    EXPECT_EQ(canvas->GetChild(1)->gameObject()->name(), "Menu");
    EXPECT_EQ(canvas->GetChild(2)->gameObject()->name(), "Popup");
    EXPECT_EQ(canvas->GetChild(3)->gameObject()->name(), "AlwaysOnTop");
    RectTransform* popup = manager->Layer(eUIType::Popup);
    // Anchors from 0 to 1 with a zero size delta stretch the layer over its whole parent, whatever
    // the canvas size.
    EXPECT_EQ(popup->anchorMin(), glm::vec2(0.0f));
    EXPECT_EQ(popup->anchorMax(), glm::vec2(1.0f));
    EXPECT_EQ(popup->sizeDelta(), glm::vec2(0.0f));
    // The ratio is width over height: 540 / 960 = 0.5625.
    EXPECT_FLOAT_EQ(manager->aspect(), 540.0f / 960.0f);
}

// A popped screen is hidden and kept, not destroyed. The second Push returns the same pointer,
// runs Init again with the new argument, and leaves the name's list at one instance.
TEST_F(CanvasManagerTest, PushPopPushShowsTheSameScreenAndRunsInitEachTime) {
    RecordingUI* first = Push(eUIName::WinPopup, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->uiName, eUIName::WinPopup);
    EXPECT_EQ(first->transform()->parent(), manager->Layer(eUIType::Popup));
    EXPECT_TRUE(manager->IsShowing(eUIName::WinPopup));

    first->Pop();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(manager->IsShowing(eUIName::WinPopup));
    EXPECT_EQ(manager->FindEnabling(eUIName::WinPopup), nullptr);

    RecordingUI* second = Push(eUIName::WinPopup, 2);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    EXPECT_EQ(second->inits, (std::vector<int>{1, 2}));
    EXPECT_EQ(manager->ListUI[eUIName::WinPopup].size(), 1u);
}

// Reuse applies to hidden instances only. While the first WinPopup is shown, a second Push has
// nothing to take back and builds another one, placed later among the layer's children.
TEST_F(CanvasManagerTest, PushingAShownNameMakesASecondInstanceOnTop) {
    RecordingUI* a = Push(eUIName::WinPopup, 1);
    RecordingUI* b = Push(eUIName::WinPopup, 2);
    ASSERT_NE(a, b);
    EXPECT_EQ(manager->ListUI[eUIName::WinPopup].size(), 2u);
    EXPECT_GT(b->transform()->GetSiblingIndex(), a->transform()->GetSiblingIndex());
    // The first shown instance in creation order.
    EXPECT_EQ(manager->FindEnabling(eUIName::WinPopup), a);

    // Shown again, the older one goes back on top of its layer.
    a->Pop();
    EXPECT_EQ(Push(eUIName::WinPopup, 3), a);
    EXPECT_GT(a->transform()->GetSiblingIndex(), b->transform()->GetSiblingIndex());
}

// A single-instance screen is the exception to the rule that pushing a shown name builds another.
// The second Push has to return the existing object and lift it above the WinPopup opened in
// between.
TEST_F(CanvasManagerTest, PushingAShownSingleInstanceScreenOpensTheOneShownAgainOnTop) {
    auto shop = std::make_shared<Engine::Prefab>();
    shop->name = "Shop";
    shop->makeTransform = [] { return std::make_unique<RectTransform>(); };
    shop->build = [](GameObject& root) { root.AddComponent<ShopUI>()->uiType = eUIType::Popup; };
    Engine::Resources::Register<Engine::Prefab>("UI/Test/Shop", shop);
    // The entry is added to the registered table itself, after the manager was built, and the Push
    // below still finds it.
    Engine::Resources::Load<CanvasPrefTable>(CanvasPrefTable::kResourcePath)
        ->Serializers.push_back({"MoreCoin", {eUIType::Popup, "UI/Test/Shop"}});
    BaseUI* first = manager->Push(eUIName::MoreCoin);
    BaseUI* win = manager->Push(eUIName::WinPopup, {1});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->Push(eUIName::MoreCoin), first);
    // Destruction and logging caused by a surplus ShopUI would have happened by the end of this
    // step, so the checks after it would notice one.
    world.Step();
    EXPECT_FALSE(world.log().Contains(LogLevel::Error, "MoreCoin"));
    EXPECT_EQ(manager->ListUI[eUIName::MoreCoin].size(), 1u);
    EXPECT_EQ(world.world().FindObjectsOfType<ShopUI>(true).size(), 1u);
    EXPECT_GT(first->transform()->GetSiblingIndex(), win->transform()->GetSiblingIndex());
    Engine::Resources::Unregister("UI/Test/Shop");
}

// Hidden screens come back last in, first out: a is hidden, then b, so the next Push gives b and
// the one after gives a. No third instance is made.
TEST_F(CanvasManagerTest, TheScreenHiddenLastIsShownFirst) {
    RecordingUI* a = Push(eUIName::WinPopup, 1);
    RecordingUI* b = Push(eUIName::WinPopup, 2);
    a->Pop();
    b->Pop();
    EXPECT_EQ(Push(eUIName::WinPopup, 3), b);
    EXPECT_EQ(Push(eUIName::WinPopup, 4), a);
    EXPECT_EQ(manager->ListUI[eUIName::WinPopup].size(), 2u);
}

// Calling Pop on the screen itself does not check whether it is already hidden. Two calls leave
// two entries for the same instance, so the second Push returns a again although it is already
// shown, where a single entry would have led to a new instance.
TEST_F(CanvasManagerTest, PoppingTwiceStacksTheScreenTwice) {
    RecordingUI* a = Push(eUIName::WinPopup, 1);
    a->Pop();
    a->Pop();
    EXPECT_EQ(Push(eUIName::WinPopup, 2), a);
    EXPECT_EQ(Push(eUIName::WinPopup, 3), a);
    EXPECT_EQ(manager->ListUI[eUIName::WinPopup].size(), 1u);
}

// Pop by name looks for a shown instance first, unlike Pop on the screen itself. The first call
// closes a, the second closes b and the third finds nothing, so three calls leave only two hidden
// entries.
TEST_F(CanvasManagerTest, PopByNameClosesOneShownInstanceAndIgnoresNamesNotShown) {
    manager->Pop(eUIName::Setting);  // never shown: nothing happens
    EXPECT_TRUE(manager->DictUIDisabled[eUIName::Setting].empty());

    RecordingUI* a = Push(eUIName::WinPopup, 1);
    RecordingUI* b = Push(eUIName::WinPopup, 2);
    manager->Pop(eUIName::WinPopup);
    EXPECT_FALSE(a->isShowing());
    EXPECT_TRUE(b->isShowing());
    manager->Pop(eUIName::WinPopup);
    manager->Pop(eUIName::WinPopup);
    EXPECT_FALSE(b->isShowing());
    EXPECT_EQ(manager->DictUIDisabled[eUIName::WinPopup].size(), 2u);
}

// Each call closes the first shown instance of every name of the type. The first call takes win1
// and setting but leaves win2; the second takes win2. The menu is of another type and stays open
// throughout.
TEST_F(CanvasManagerTest, PopByTypeClosesOneInstancePerNameOfThatType) {
    RecordingUI* home = Push(eUIName::HomeMenu, 0);
    RecordingUI* win1 = Push(eUIName::WinPopup, 1);
    RecordingUI* win2 = Push(eUIName::WinPopup, 2);
    RecordingUI* setting = Push(eUIName::Setting, 3);
    EXPECT_TRUE(manager->IsHaveUIShowing(eUIType::Popup));

    manager->Pop(eUIType::Popup);
    EXPECT_TRUE(home->isShowing());
    EXPECT_FALSE(win1->isShowing());
    EXPECT_TRUE(win2->isShowing());
    EXPECT_FALSE(setting->isShowing());

    manager->Pop(eUIType::Popup);
    EXPECT_FALSE(manager->IsHaveUIShowing(eUIType::Popup));
    EXPECT_TRUE(manager->IsHaveUIShowing(eUIType::Menu));
    EXPECT_FALSE(manager->IsHaveUIShowing(eUIType::AlwaysOnTop));
}

TEST_F(CanvasManagerTest, APopupDrawsOverAMenuWhateverTheOrderOfTheCalls) {
    RecordingUI* popup = Push(eUIName::WinPopup, 1);
    RecordingUI* menu = Push(eUIName::HomeMenu, 2);
    // The asset's first HomeMenu item wins: a menu, labelled "first".
    EXPECT_EQ(menu->label, "first");
    // The first item's type decides the layer too; the second HomeMenu item, a Popup, has no
    // effect on it.
    EXPECT_EQ(menu->transform()->parent(), manager->Layer(eUIType::Menu));
    EXPECT_EQ(menu->uiType, eUIType::Menu);
    // Layers draw in hierarchy order, so the popup's layer after the menu's puts it on top.
    EXPECT_LT(manager->Layer(eUIType::Menu)->GetSiblingIndex(),
              manager->Layer(eUIType::Popup)->GetSiblingIndex());
    EXPECT_EQ(popup->transform()->parent(), manager->Layer(eUIType::Popup));
}

// SpinPopup is not in the asset list, so the manager falls back on the table. The type recorded
// for the name and the parent layer then come out the same as for a screen from the asset.
TEST_F(CanvasManagerTest, NamesMissingFromTheAssetComeFromTheTableFirstEntryWinning) {
    RecordingUI* spin = Push(eUIName::SpinPopup, 7);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->label, "a");
    EXPECT_EQ(manager->DictUIType[eUIName::SpinPopup], eUIType::Popup);
    EXPECT_EQ(spin->transform()->parent(), manager->Layer(eUIType::Popup));
    EXPECT_EQ(spin->inits, std::vector<int>{7});
}

// The two failures log different things: a name found nowhere is reported by name, a listed name
// whose template does not load is reported by its path. Push returns null in both cases.
TEST_F(CanvasManagerTest, ANameWithoutATemplateLogsAndGivesNothing) {
    world.log().Clear();
    EXPECT_EQ(manager->Push(eUIName::DailyRewardPopup), nullptr);  // in no table
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "DailyRewardPopup"));
    EXPECT_EQ(manager->Push(eUIName::SkinPopup), nullptr);  // in the table, template missing
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "UI/Test/Missing"));
    EXPECT_FALSE(manager->IsShowing(eUIName::DailyRewardPopup));
}

// The hidden entry outlives its object. Push has to pass over the dead entry and build a new
// screen, and inits holding only 2 shows that it is new.
TEST_F(CanvasManagerTest, AHiddenScreenThatWasDestroyedIsSkipped) {
    RecordingUI* a = Push(eUIName::WinPopup, 1);
    a->Pop();
    Engine::Destroy(a->gameObject());
    world.Step();
    RecordingUI* b = Push(eUIName::WinPopup, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isShowing());
    EXPECT_EQ(b->inits, std::vector<int>{2});
}

// Built without the fixture because startMenu has to be filled in before the world's first step,
// which is when the start menus are pushed.
TEST(CanvasManagerStartTest, StartMenusArePushedWhenTheRegistryStartsNoneSkipped) {
    Engine::Testing::TestWorld world;
    auto assets = std::make_shared<CanvasPrefAssets>();
    assets->uiAsset.push_back(
        {"Home", eUIName::HomeMenu, eUIType::Menu, ScreenPrefab("HomeMenu", eUIType::Menu)});
    CanvasManager* manager = nullptr;
    {
        Engine::World::BuildScope scope(world.world());
        GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        manager = canvas->AddComponent<CanvasManager>();
        manager->Serializers = assets;
        // None comes first, so the test also shows that skipping it does not end the loop before
        // HomeMenu.
        manager->startMenu = {eUIName::None, eUIName::HomeMenu};
    }
    EXPECT_FALSE(manager->IsShowing(eUIName::HomeMenu));
    world.Step();
    EXPECT_TRUE(manager->IsShowing(eUIName::HomeMenu));
    // Asks with contains because the skipped name must not have an entry at all, not even an empty
    // list.
    EXPECT_FALSE(manager->ListUI.contains(eUIName::None));
}

// Covers the lookup in three situations: no instance, one that is inactive, and a second one that
// has to give way to the first.
TEST(SingletonUITest, FindsAHiddenScreenAndLogsWhenThereIsNone) {
    Engine::Testing::TestWorld world;
    EXPECT_EQ(ShopUI::Instance(), nullptr);
    // The expected text has no space after the type name, so a change to the wording of the
    // message has to be made here as well.
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "ShopUIis Null"));

    GameObject* first = GameObject::Create<RectTransform>("Shop");
    auto* shop = first->AddComponent<ShopUI>();
    first->SetActive(false);
    EXPECT_EQ(ShopUI::Instance(), shop);
    EXPECT_TRUE(ShopUI::IsInstanceValid());

    // Held through a Ref because the object is expected to be destroyed: the Ref then tests false,
    // where a raw pointer would dangle.
    Engine::Ref<GameObject> second(GameObject::Create<RectTransform>("Shop2"));
    second->AddComponent<ShopUI>();
    world.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(ShopUI::Instance(), shop);
}

}  // namespace
