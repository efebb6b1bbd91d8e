/*
 * Dirties the gameplay statics as a finished run would, calls ResetRunStatics, then checks that
 * plain values are back at their defaults and that event listeners are gone. The test world
 * supplies the log in which a warn-once memory can be seen to have been forgotten. Order matters:
 * state written after the reset would hide what the reset did.
 */
#include "game/gameplay/RunStatics.h"

#include <gtest/gtest.h>

#include <string>
#include "engine/Core/GameObject.h"
#include "engine/Platform/SystemInfo.h"
#include "engine/Testing/TestWorld.h"
#include "game/Canvas/TimeManager.h"
#include "game/GameData/Scripts/SaveUtility.h"
#include "game/ads/API.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/home/CollectionManager.h"
#include "game/home/HomeManager.h"

namespace {

// What one run left in statics is gone when the next run starts.
TEST(RunStatics, ANewRunStartsFromTheDefaults) {
    Engine::Testing::TestWorld test;
    HomeManager::startGame = true;
    HomeManager::openGame = true;
    HomeManager::isShowCollection = true;
    HomeManager::OpenScreen(eUIName::MoreCoin);  // no registry: warned about once this run
    CollectionManager::itemCollected = Engine::GameObject::Create("ItemCollected");
    API::isFirstOpenTime = true;
    API::IsBannerShowing = true;
    TimeManager::isPause = true;
    Cleaner::clean = 0.7f;
    PlayerController::typeControlGun = 2;
    Halvek::SaveData::SaveUtilityBase::sDeviceUDID = "the-last-run's-device";
    // The three listeners below share this local by reference, so they must not outlive the test
    // body.
    int calls = 0;
    GameManager::OnGameStart += [&] { ++calls; };
    Cleaner::OnWashDone += [&] { ++calls; };
    Halvek::EventDispatcher::RegisterListener(
        Halvek::EventID::DoneWash, [&](Engine::Component*, const std::any&) { ++calls; });

    ResetRunStatics();

    EXPECT_FALSE(HomeManager::startGame);
    EXPECT_FALSE(HomeManager::openGame);
    EXPECT_FALSE(HomeManager::isShowCollection);
    EXPECT_FALSE(CollectionManager::itemCollected);
    const auto warnings = [&] {
        int count = 0;
        for (const Engine::LogLine& line : test.log().Lines()) {
            // The comparison adds 0 or 1: a line counts when it is a warning and also names the
            // screen.
            count += line.level == Engine::LogLevel::Warning &&
                     line.text.find("MoreCoin") != std::string::npos;
        }
        return count;
    };
    // Taken after the reset and compared by difference, so the warning from the first OpenScreen
    // call does not matter.
    const int before = warnings();
    HomeManager::OpenScreen(eUIName::MoreCoin);
    EXPECT_EQ(warnings(), before + 1) << "the new run warns about a missing screen again";
    EXPECT_FALSE(API::isFirstOpenTime);
    EXPECT_FALSE(API::IsBannerShowing);
    EXPECT_FALSE(TimeManager::isPause);
    EXPECT_EQ(Cleaner::clean, 0.0f);
    EXPECT_EQ(PlayerController::typeControlGun, 0);
    EXPECT_EQ(Halvek::SaveData::SaveUtilityBase::GetUDID(),
              Engine::SystemInfo::deviceUniqueIdentifier())
        << "the saves are scrambled with this run's device";
    // Each channel is fired once; a surviving listener would raise the count above 0.
    GameManager::OnGameStart.Invoke();
    Cleaner::OnWashDone.Invoke();
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::DoneWash, nullptr);
    EXPECT_EQ(calls, 0) << "no listener of the last run is left";
}

}  // namespace
