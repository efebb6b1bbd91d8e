/*
 * Checks that a reward is credited to the real balance at once while the counter on screen catches
 * up as the icons land. The fixture builds two counters, a pool of banners and icons and the
 * effect layer; a test calls Begin, starts an effect through a helper and steps the world by hand.
 * The real balances (Coin, Diamond) and the shown ones (CoinFake, DiamondFake) part when an effect
 * starts and meet again at the last landing, or when SetDataFake is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Time.h"
#include "engine/Core/World.h"
#include "engine/Platform/Haptics.h"
#include "engine/Storage/Prefs.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiFactory.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/BasePooling.h"
#include "game/Pooling/PoolAsset.h"
#include "game/Pooling/PoolingManager.h"
#include "game/config/ItemResourceData.h"
#include "game/core/EventDispatcher.h"
#include "game/home/AbbrevationUtility.h"
#include "game/home/AddItemEffectManager.h"
#include "game/home/ItemShowUIController.h"
#include "game/home/TextData.h"
#include "game/rewards/PlayerOptions.h"

using Engine::GameObject;
using Engine::UI::RectTransform;
using Engine::UI::UiFactory;
using namespace Halvek::ObjectPool;

namespace {

// One frame at 60 frames a second. Step counts turn into seconds through it: 6 steps are 0.1 s.
constexpr double kDt = 1.0 / 60.0;

std::shared_ptr<Engine::Prefab> UiTemplate(const char* name, void (*build)(GameObject&)) {
    auto prefab = std::make_shared<Engine::Prefab>();
    prefab->name = name;
    prefab->build = build;
    // The root gets a RectTransform in place of a plain transform, since banners and icons live
    // under a canvas.
    prefab->makeTransform = [] { return std::make_unique<RectTransform>(); };
    return prefab;
}

void BuildBanner(GameObject& root) {
    root.AddComponent<Engine::UI::Image>();
    // The amount has to stay the banner's first child: the icon-by-icon test reads it through
    // GetChild(0).
    UiFactory::CreateText(root.transform(), "Amount", "", {200, 60}, {});
    root.AddComponent<BasePooling>();
}

void BuildIcon(GameObject& root) {
    auto* image = root.AddComponent<Engine::UI::Image>();
    // The template is built in code, so the controller's image reference is set by hand here.
    root.AddComponent<ItemShowUIController>()->displayImage = Engine::Ref<Engine::UI::Image>(image);
}

// The reward layer over a small screen: a coin and a diamond counter at the top, a button that
// pays out at the bottom, the two templates in the pool and a player with 10 coins, 5 diamonds.
class AddItemEffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Everything below is created and wired inside one build scope. The world is first stepped
        // in Begin, when the references are already set.
        Engine::World::BuildScope scope(Engine::World::Current());
        data = GameObject::Create("GameData")->AddComponent<GameData>();
        auto asset = std::make_shared<PoolAsset>();
        // The last number is how many copies are made ahead. Twenty icons match the largest icon
        // count in the split test, which lets that test demand that the pool did not grow.
        asset->poolAsset.push_back(
            {"banner", ePrefabPool::ItemRewardUIShow, {UiTemplate("Banner", BuildBanner)}, 2});
        asset->poolAsset.push_back(
            {"icon", ePrefabPool::ItemShowUIPrefab, {UiTemplate("Icon", BuildIcon)}, 20});
        pools = GameObject::Create("PoolingManager")->AddComponent<PoolingManager>();
        pools->Serializers = asset;

        GameObject* screen = UiFactory::CreateCanvas("Screen", {1080, 1920});
        coinCounter = UiFactory::CreateElement(screen->transform(), "Coin", {80, 80});
        coinCounter->SetAnchoredPosition({-300, 860});
        diamondCounter = UiFactory::CreateElement(screen->transform(), "Diamond", {80, 80});
        diamondCounter->SetAnchoredPosition({200, 860});
        button = UiFactory::CreateElement(screen->transform(), "Collect", {300, 120});
        button->SetAnchoredPosition({0, -600});
        coinText = UiFactory::CreateText(coinCounter, "Amount", "", {200, 60}, {});
        // The type on TextData picks which balance this text shows; the text itself starts empty.
        coinText->gameObject()->AddComponent<TextData>()->textType = TextData::TextType::Coin;
        diamondText = UiFactory::CreateText(diamondCounter, "Amount", "", {200, 60}, {});
        diamondText->gameObject()->AddComponent<TextData>()->textType = TextData::TextType::Diamond;

        GameObject* layer = UiFactory::CreateCanvas("Effects", {1080, 1920}, 0.0f, 1);
        auto* icons = UiFactory::CreateElement(layer->transform(), "CanvasUI", {1080, 1920});
        auto* banners = UiFactory::CreateElement(layer->transform(), "PosRewardUI", {10, 10});
        effects = layer->AddComponent<AddItemEffectManager>();
        auto catalogue = std::make_shared<ItemResourceData>();
        catalogue->listItemResource = {{"Coins", ItemResourceType::Coin, "coin", ""},
                                       {"Diamonds", ItemResourceType::Diamond, "diamond", ""}};
        effects->itemResourceData = catalogue;
        effects->canvas =
            Engine::Ref<Engine::UI::Canvas>(layer->GetComponent<Engine::UI::Canvas>());
        effects->canvasUI = Engine::Ref<RectTransform>(icons);
        effects->posRewardUI = Engine::Ref<RectTransform>(banners);
        // Gives the landing place for each reward type when the caller names none, as with
        // ShowItemsUI. The other two entry points are handed the counter.
        effects->listPosShowItemEffect = {
            {ItemResourceType::Coin, Engine::Ref<RectTransform>(coinCounter)},
            {ItemResourceType::Diamond, Engine::Ref<RectTransform>(diamondCounter)}};
        // Haptic records are reached through static calls and not through the test world, so
        // pulses from an earlier test are dropped here.
        Engine::Haptics::ClearRecords();
    }
    void Begin() {
        // The order matters: the world is stepped once, then the real balances are set, then
        // SetDataFake brings the shown balances level with them, and last the event has the
        // counters redraw. Called earlier, SetDataFake would take over old values. A second call
        // puts a running test back to 10 coins and 5 diamonds.
        test.Step();
        data->SetCoin(10);
        data->SetDiamond(5);
        data->SetDataFake();
        Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateData);
    }
    // The time scale is static. If a paused test stopped early and left it at 0, flights on game
    // time would hang in the next test.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    // The caller's tuning, with the icon count and the two callbacks.
    void Banner(ItemResourceType type, int value, int icons, Engine::Action one = nullptr,
                Engine::Action done = nullptr) {
        // `one` runs after each landing has moved the shown balance, `done` when the whole effect
        // ends.
        effects->ShowItemsUI(type, value, icons, 1, 1, 0, 0, 0.1f, 1.0f, std::move(one),
                             std::move(done), true, true);
    }
    void FromButton(int value, int icons, Engine::Action one = nullptr,
                    Engine::Action done = nullptr) {
        effects->ShowItemsUIWithPos(ItemResourceType::Coin, button, coinCounter, value, icons, 1, 1,
                                    0, 0, 0.1f, 1.0f, std::move(one), std::move(done), true, true);
    }
    int ActiveIcons() const {
        int active = 0;
        // Icons handed back to the pool stay in this list switched off, so being listed is not
        // enough to count, and an empty reference is skipped.
        for (const auto& ref : pools->ListObj[ePrefabPool::ItemShowUIPrefab]) {
            active += ref && ref->gameObject()->activeSelf() ? 1 : 0;
        }
        return active;
    }
    bool BannerShown() const {
        for (const auto& ref : pools->ListObj[ePrefabPool::ItemRewardUIShow]) {
            if (ref && ref->gameObject()->activeSelf()) {
                return true;
            }
        }
        return false;
    }
    // Steps until `done` with a cap of ten seconds; fails when the cap is reached.
    template <class Done>
    void StepUntil(Done done) {
        // 600 steps of 1/60 s make the ten seconds. ASSERT_TRUE returns from this helper alone, so
        // after a timeout the calling test still runs its remaining checks.
        ASSERT_TRUE(test.StepUntil(done, 600, kDt)) << "not done after 10 s";
    }

    // Declared first and therefore destroyed last. The pointers below do not own the objects SetUp
    // made, so the fixture must not delete them.
    Engine::Testing::TestWorld test;
    GameData* data = nullptr;
    PoolingManager* pools = nullptr;
    AddItemEffectManager* effects = nullptr;
    RectTransform* coinCounter = nullptr;
    RectTransform* diamondCounter = nullptr;
    RectTransform* button = nullptr;
    Engine::UI::Text* coinText = nullptr;
    Engine::UI::Text* diamondText = nullptr;
};

// The number of icons is capped by the amount, so no icon carries less than 1. The share is the
// amount divided by the icons in whole numbers, and the last landing adds the remainder: 25 over
// 20 is 19 landings of 1 and one of 6, and 1003 over 10 is nine of 100 and one of 103.
TEST_F(AddItemEffectManagerTest, SplitsTheAmountOverTheIconsWithTheSurplusOnTheLastLanding) {
    enum class From { Banner, BannerToButton, Button };
    struct Case {
        int value;
        int icons;
        From from;
        std::vector<int> credits;  // per landing, in landing order
    };
    // n landings of `each`, the last one with `last`.
    auto landings = [](int n, int each, int last) {
        // n must be at least 1, because n - 1 becomes the size of the vector.
        std::vector<int> c(n - 1, each);
        c.push_back(last);
        return c;
    };
    const std::vector<Case> cases = {
        {25, 20, From::Banner, landings(20, 1, 6)},
        {7, 20, From::Banner, landings(7, 1, 1)},
        {3, 20, From::Button, landings(3, 1, 1)},
        {1000, 20, From::Button, landings(20, 50, 50)},
        {1003, 10, From::Banner, landings(10, 100, 103)},
        {41, 20, From::BannerToButton, landings(20, 2, 3)},
    };
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " over " << c.icons);
        // The cases share one world and the balance keeps growing: the first goes from 10 to 35
        // and the second starts at 35. The checks are therefore relative to this value.
        const int before = data->CoinFake;
        std::vector<int> credits;
        int last = before;
        bool done = false;
        const Engine::Action one = [&] {
            // The shown balance already includes the landing when `one` runs, so the difference
            // from the last reading is that icon's share.
            credits.push_back(data->CoinFake - last);
            last = data->CoinFake;
        };
        switch (c.from) {
            case From::Banner:
                Banner(ItemResourceType::Coin, c.value, c.icons, one, [&] { done = true; });
                break;
            case From::BannerToButton:
                // Sold from a popup: the banner, then the icons to the given counter.
                effects->ShowItemsUIWithEndPos(
                    ItemResourceType::Coin, coinCounter, c.value, c.icons, 1, 1, 0, 0, 0.1f, 1.0f,
                    one, [&] { done = true; }, true, true);
                EXPECT_TRUE(BannerShown());
                break;
            case From::Button:
                FromButton(c.value, c.icons, one, [&] { done = true; });
                EXPECT_FALSE(BannerShown());
                break;
        }
        // The real balance is credited and saved before anything flies.
        EXPECT_EQ(data->Coin(), before + c.value);
        EXPECT_EQ(data->CoinFake, before);
        StepUntil([&] { return done; });
        // The last icons may still be landing when the effect reports its end.
        StepUntil([&] { return effects->ActiveEffectCount() == 0; });
        EXPECT_EQ(credits, c.credits);
        EXPECT_EQ(data->CoinFake, data->Coin());
        EXPECT_FALSE(BannerShown());
        // A landed icon stays active for a closing flourish. After 0.6 s it is over and the icon
        // is switched off, ready for the next case.
        test.RunFor(0.6, kDt);
        EXPECT_EQ(ActiveIcons(), 0);
        // Every icon came from the 20 made ahead.
        EXPECT_EQ(pools->ListObj[ePrefabPool::ItemShowUIPrefab].size(), 20u);
    }
}

// Landings fall at 1.2 s, 1.3 s and so on up to 2.1 s. Each adds 1000 / 10 = 100, so the shown
// balance runs 105, 205 and on to 1005, which the counter writes as "1.0K".
TEST_F(AddItemEffectManagerTest, TheCounterCatchesUpIconByIcon) {
    for (const bool vibrate : {true, false}) {
        SCOPED_TRACE(vibrate ? "vibration on" : "vibration off");
        // Resets the balances for the second pass. The first pass ends by waiting for the effect
        // count to reach 0, so no late landing can disturb them.
        Begin();
        data->SetVibrate(vibrate);
        Engine::Haptics::ClearRecords();
        Banner(ItemResourceType::Diamond, 1000, 10);
        EXPECT_EQ(data->Diamond(), 1005);
        EXPECT_EQ(diamondText->text(), "5");
        // The banner pops in over 0.2 s and shows the amount abbreviated.
        test.Step(6, kDt);
        // Fatal on failure, because front() below needs a list that is not empty.
        ASSERT_TRUE(BannerShown());
        const auto& banners = pools->ListObj[ePrefabPool::ItemRewardUIShow];
        const auto* amount = banners.front()->transform()->GetChild(0)->gameObject();
        EXPECT_EQ(amount->GetComponent<Engine::UI::Text>()->text(), "1.0K");
        // The first icon left at 0.2 s and flies for 1 s: nothing has landed at 1.15 s.
        test.RunFor(1.05, kDt);
        EXPECT_EQ(diamondText->text(), "5");
        EXPECT_GT(ActiveIcons(), 0);
        // Then one landing every 0.1 s, 100 diamonds each, until the counter shows the balance.
        int shown = 5;
        for (int landing = 1; landing <= 10; ++landing) {
            SCOPED_TRACE(landing);
            // Waits for any change and then demands exactly 100, so two landings in one frame
            // would fail. Landings are six frames apart, which lets each be seen alone.
            StepUntil([&] { return data->DiamondFake != shown; });
            EXPECT_EQ(data->DiamondFake, shown + 100);
            shown = data->DiamondFake;
            EXPECT_EQ(diamondText->text(), AbbrevationUtility::AbbreviateNumber(shown));
        }
        EXPECT_EQ(data->DiamondFake, data->Diamond());
        EXPECT_EQ(coinText->text(), "10");
        const auto& pulses = Engine::Haptics::pulses();
        // One pulse goes with each landing, so ten icons give ten pulses, or none with vibration
        // off.
        EXPECT_EQ(pulses.size(), vibrate ? 10u : 0u);
        for (const auto& pulse : pulses) {
            EXPECT_EQ(pulse.style, Engine::HapticStyle::MediumImpact);
        }
        StepUntil([&] { return effects->ActiveEffectCount() == 0; });
    }
}

// An amount of zero or less ends the call before anything starts: no credit, no banner, no running
// effect. `done` is not called either, so a caller must not wait for it unless the amount is
// positive.
TEST_F(AddItemEffectManagerTest, NothingForNoRewardAndNoIconsForNoIconCount) {
    Begin();
    bool done = false;
    Banner(ItemResourceType::Coin, 0, 20, nullptr, [&] { done = true; });
    FromButton(-5, 20, nullptr, [&] { done = true; });
    EXPECT_EQ(data->Coin(), 10);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(effects->ActiveEffectCount(), 0);
    // 3 s is longer than the 1.4 s a banner without icons takes, so a late callback would show up
    // here.
    test.RunFor(3.0, kDt);
    EXPECT_FALSE(done);

    // No icons: the reward is credited, the counter waits for the next resynchronisation, the
    // effect still ends (the banner pops in, 1 s, pops out).
    const double start = Engine::Time::realtimeAsDouble();
    Banner(ItemResourceType::Coin, 40, 0, nullptr, [&] { done = true; });
    EXPECT_EQ(data->Coin(), 50);
    test.RunFor(1.3, kDt);
    EXPECT_FALSE(done);
    StepUntil([&] { return done; });
    // 0.2 s in, 1 s on screen and 0.2 s out make 1.4 s; the margin of 0.05 s is three frames.
    EXPECT_NEAR(Engine::Time::realtimeAsDouble() - start, 1.4, 0.05);
    // With no icon to carry the credit, the shown coins stay at 10 while the real balance is 50.
    EXPECT_EQ(data->CoinFake, 10);
    EXPECT_EQ(ActiveIcons(), 0);
}

// A scale of 0 stops game time but not real time. The banner's ten icons still land with 3
// diamonds each, while the button's icons wait and then land in full once the scale is back at 1.
TEST_F(AddItemEffectManagerTest, BannerFlightsRunOnRealTimeTheButtonFlightOnGameTime) {
    Begin();
    Engine::Time::SetTimeScale(0.0f);
    bool bannerDone = false;
    int buttonLandings = 0;
    Banner(ItemResourceType::Diamond, 30, 10, nullptr, [&] { bannerDone = true; });
    FromButton(20, 20, [&] { ++buttonLandings; });
    StepUntil([&] { return bannerDone; });
    EXPECT_EQ(data->DiamondFake, data->Diamond());
    // Paused, the button's icons hang where they are.
    EXPECT_EQ(buttonLandings, 0);
    EXPECT_EQ(data->CoinFake, 10);
    Engine::Time::SetTimeScale(1.0f);
    StepUntil([&] { return buttonLandings == 20; });
    EXPECT_EQ(data->CoinFake, data->Coin());
}

TEST_F(AddItemEffectManagerTest, AButtonFlightFliesUnderTheCounterWithoutABanner) {
    Begin();
    FromButton(100, 20);
    test.Step(3, kDt);
    EXPECT_FALSE(BannerShown());
    // Fatal on failure: with no active icon the loop below would pass without checking anything.
    ASSERT_GT(ActiveIcons(), 0);
    for (const auto& ref : pools->ListObj[ePrefabPool::ItemShowUIPrefab]) {
        if (ref && ref->gameObject()->activeSelf()) {
            // Sharing the counter's parent puts the icons on the screen's own canvas and not on
            // the effect layer.
            EXPECT_EQ(ref->transform()->parent(), coinCounter->parent());
        }
    }
    // Halfway the icons are between the button and the counter.
    StepUntil([&] { return data->CoinFake > 10; });
    // 100 coins over 20 icons are 5 a landing, so the shown balance climbs from 10 in steps of 5
    // until it meets the real 110.
    StepUntil([&] { return data->CoinFake == data->Coin(); });
}

TEST_F(AddItemEffectManagerTest, UnderReducedMotionTheSameLandingsComeSooner) {
    Begin();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        PlayerOptions::Set(PlayerOptions::Option::ReducedMotion, reduced);
        // Begin runs once for both passes, so the second starts from 30 coins and the check has to
        // be relative.
        const int start = data->CoinFake;
        int landings = 0;
        FromButton(20, 20, [&] { ++landings; });
        test.RunFor(0.3, kDt);
        EXPECT_EQ(landings, 0) << "no icon is there before its (shorter) flight";
        test.RunFor(0.5, kDt);  // 0.8 s: past every reduced flight, short of a full one
        EXPECT_EQ(landings, reduced ? 20 : 0);
        // Waiting for the last landing also keeps `landings` alive until the callbacks that refer
        // to it have run.
        StepUntil([&] { return landings == 20; });
        EXPECT_EQ(data->CoinFake, start + 20);
    }
    // The option is kept in the preferences, which outlast the fixture. Clearing them keeps
    // reduced motion from leaking into later tests.
    Engine::Prefs::DeleteAll();
}

TEST_F(AddItemEffectManagerTest, AStoppedFlightLandsNothingAndTheResyncShowsTheRealBalance) {
    Begin();
    bool done = false;
    Banner(ItemResourceType::Coin, 200, 20, nullptr, [&] { done = true; });
    FromButton(60, 20, nullptr, [&] { done = true; });
    // Halfway: some icons have landed, others are still flying or not spawned yet.
    StepUntil([&] { return data->CoinFake > 10 + 60; });
    ASSERT_LT(data->CoinFake, data->Coin());
    EXPECT_EQ(data->Coin(), 270);
    // The credits still in the air will not land any more, which would leave the counter short of
    // the real balance. SetDataFake has to follow a stop to close that gap.
    effects->StopAllEffects();
    data->SetDataFake();
    EXPECT_EQ(effects->ActiveEffectCount(), 0);
    EXPECT_FALSE(BannerShown());
    // Only the icons that had landed finish their flourish.
    test.RunFor(0.6, kDt);
    EXPECT_EQ(ActiveIcons(), 0);
    // Left running, the 20th banner icon would have landed about 1.2 + 19 x 0.1 = 3.1 s after the
    // start. This wait covers that moment, so a stray landing or `done` would be caught.
    test.RunFor(4.0, kDt);
    EXPECT_FALSE(done);
    EXPECT_EQ(data->CoinFake, 270);
    EXPECT_EQ(data->Coin(), 270);
}

TEST_F(AddItemEffectManagerTest, AddCurrencyMovesBothBalancesAtOnce) {
    Begin();
    // Without a flight the real and the shown balance go from 5 to 12 in the same call, and the
    // counter follows without the test posting an event.
    effects->AddCurrency(ItemResourceType::Diamond, 7);
    EXPECT_EQ(data->Diamond(), 12);
    EXPECT_EQ(data->DiamondFake, 12);
    EXPECT_EQ(diamondText->text(), "12");
    // Skin has neither a coin nor a diamond balance behind it, so the call leaves both untouched.
    effects->AddCurrency(ItemResourceType::Skin, 7);
    EXPECT_EQ(data->Coin(), 10);
    EXPECT_EQ(data->Diamond(), 12);

    // A level counter shows the stored index as it is.
    auto* level = UiFactory::CreateText(button, "Level", "", {200, 60}, {});
    auto* counter = level->gameObject()->AddComponent<TextData>();
    counter->textType = TextData::TextType::Level;
    data->SetCurrentLevel(4);
    // This counter was added after Begin posted its event, so the test asks for the redraw itself.
    counter->Refresh();
    EXPECT_EQ(level->text(), "Level: 4");
}

}  // namespace
