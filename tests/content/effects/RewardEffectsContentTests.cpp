/*
 * Starts a coin flight in the built GamePlay scene, reloads the scene while icons are still in the
 * air, and checks that the whole sum is still credited. Two figures matter: Coin is the real
 * balance, and CoinFake is the one on the counter, which climbs as icons land. The effect layer
 * outlives the reload, while the currency bar belongs to the scene and has to be built again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Content.h"
#include "content/effects/RewardEffectsContent.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/SceneLoadManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/Cleaner.h"
#include "game/home/AbbrevationUtility.h"
#include "game/home/AddItemEffectManager.h"
#include "game/home/CurrencyManager.h"
#include "game/home/HomeManager.h"

using namespace Engine;
using Halvek::UIManager::CanvasManager;

namespace {

// Output of the art build, which may not have run; SetUp loads the sprites only if the file is
// there.
const std::filesystem::path kArt =
    std::filesystem::path(SHINEBOX_BINARY_DIR) / "assets" / "art" / "sprites.json";

// The GamePlay scene as the game builds it, with a currency bar on its interface.
class RewardEffectsContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These flags are static and survive from test to test, so they are reset before the scene
        // loads and again in TearDown.
        HomeManager::startGame = false;
        HomeManager::openGame = false;
        if (std::filesystem::exists(kArt)) {
            SpriteLibrary::LoadManifest(kArt);
        }
        // Has to come before LoadScene, which asks for the scene by name.
        Content::RegisterContent();
        test.world().LoadScene("GamePlay");
        test.Step();
    }
    void TearDown() override {
        HomeManager::startGame = false;
        HomeManager::openGame = false;
        Cleaner::clean = 0.0f;
    }

    CurrencyManager* AddBar() {
        // The scope must be open while the bar is built; it closes only after the return value has
        // been made.
        World::BuildScope scope(World::Current());
        return Content::BuildCurrencyBar(CanvasManager::Instance()->transform()->Find("SafeArea"));
    }
    static std::string CoinText(CurrencyManager* bar) {
        return bar->transform()
            ->Find("Counters/Coin/Amount")
            ->gameObject()
            ->GetComponent<UI::Text>()
            ->text();
    }

    // As a member, the world exists before SetUp and is destroyed only after TearDown.
    Testing::TestWorld test;
};

TEST_F(RewardEffectsContentTest, AFlightCutShortByASceneReloadLosesNothing) {
    CurrencyManager* bar = AddBar();
    GameData* data = GameData::Instance();
    // SetCoin changes the real balance, SetDataFake brings the shown figure level with it, and the
    // event makes the bar redraw.
    data->SetCoin(100);
    data->SetDataFake();
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateData);
    EXPECT_EQ(CoinText(bar), "100");

    // A Ref turns false once its object is destroyed, so it can tell after the reload whether the
    // layer survived.
    Ref<AddItemEffectManager> effects(AddItemEffectManager::Instance());
    ASSERT_TRUE(effects);
    EXPECT_EQ(effects->CounterTarget(ItemResourceType::Coin), bar->posCoin.Get());
    bool done = false;
    // 1500 coins over 20 icons make 75 for each landing. The wait below therefore ends after five
    // landings, at 100 + 375 = 475 or a little more.
    effects->ShowItemsUI(
        ItemResourceType::Coin, 1500, 20, 1, 1, 0, 0, 0.1f, 1.0f, nullptr, [&] { done = true; },
        true, true);
    // Halfway: a few icons have landed, the rest are in the air or still to come.
    ASSERT_TRUE(test.StepUntil([&] { return data->CoinFake >= 100 + 5 * 75; }, 600));
    // 1600 would mean that the flight had already finished and the reload had nothing to cut
    // short.
    ASSERT_LT(data->CoinFake, 1600);
    EXPECT_EQ(CoinText(bar), AbbrevationUtility::AbbreviateNumber(data->CoinFake));
    // Every landing clicks, at most once per 0.05 s.
    const auto clicks = AudioSystem::Get().headless()->PlaysOf("CollectCoin");
    EXPECT_GE(clicks.size(), 5u);
    for (std::size_t i = 1; i < clicks.size(); ++i) {
        EXPECT_GE(clicks[i].startTime - clicks[i - 1].startTime, 0.05 - 1e-6);
    }

    // Watches the old scene's canvas manager: when this Ref turns false, the old scene is really
    // gone.
    Ref<CanvasManager> oldRegistry(CanvasManager::Instance());
    SceneLoadManager::Instance()->LoadSceneGamePlay(true);
    ASSERT_TRUE(test.StepUntil([&] { return !oldRegistry; }, 120));
    test.RunFor(3.0);
    ASSERT_FALSE(SceneLoadManager::Instance()->isLoading);

    // The layer lived through the load and was re-bound just above the new main canvas.
    ASSERT_TRUE(effects);
    EXPECT_EQ(effects->ActiveEffectCount(), 0);
    EXPECT_EQ(effects->canvas->sortingOrder(),
              CanvasManager::Instance()->canvas->sortingOrder() + 1);
    // Fetched again, so the checks do not rest on a pointer taken before the reload.
    data = GameData::Instance();
    EXPECT_EQ(data->Coin(), 1600);
    EXPECT_EQ(data->CoinFake, 1600);
    // The completion callback is dropped with the cut flight, though the coins arrive. Code must
    // not rely on it for anything that has to happen.
    EXPECT_FALSE(done);
    // The first bar went with the old scene, so its pointer must not be used any more.
    CurrencyManager* newBar = AddBar();
    test.Step();
    EXPECT_EQ(CoinText(newBar), "1.6K");
}

}  // namespace
