#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/Content.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Testing/TestWorld.h"
#include "engine/Testing/UiInput.h"
#include "engine/UI/Button.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/AdsFake.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/core/DateTime.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RunStatics.h"
#include "game/home/CollectionPopup.h"
#include "game/home/HomeMenuBase.h"
#include "game/home/NewRoomPopup.h"
#include "game/rewards/RewardFlow.h"

// The GamePlay scene of a new player, its first level being played, for the reward popups that
// follow a won level: levels are ended as the cleaner ends them, simulated ads are closed as a
// player closes them.
class GamePlayFixture : public ::testing::Test {
protected:
    using GamePlayState = GameManager::GamePlayState;
    using CanvasManager = Halvek::UIManager::CanvasManager;

    void SetUp() override {
        ResetRunStatics();
        Content::RegisterContent();
        RewardFlow::ResetWarnings();
        test.world().LoadScene("GamePlay");
        ASSERT_TRUE(test.StepUntil(
            [] {
                const GameManager* flow = GameManager::TryInstance();
                return flow && flow->gameplayStatus == GamePlayState::playing;
            },
            600));
        data = GameData::Instance();
        // Today's daily reward is claimed already, so the way home after a won level shows no
        // daily reward (its own tests cover it).
        data->SetDayClamReward(Halvek::DateTime::Now().DayOfYear());
    }

    // Starts level `level` as the flow does after a won level.
    void PlayLevel(int level) {
        data->SetCurrentLevel(level);
        RewardFlow::NextLevel();
        test.RunFor(0.5);
        ASSERT_EQ(GameManager::Instance()->gameplayStatus, GamePlayState::playing);
    }

    // Ends the level being played as the cleaner does, with `stars` stars.
    void EndLevel(int stars) {
        static constexpr float kShares[4] = {0.3f, 0.6f, 0.75f, 0.9f};
        const float threshold = GameManager::LevelRecord()->cleanPercent;
        Cleaner::clean = kShares[stars] - (1.0f - threshold) + 0.002f;
        EXPECT_EQ(GameManager::Stars(), stars);
        GameManager::Instance()->GameOver();
    }

    // A simulated full-screen ad that can be closed now.
    static AdsFake* ShownAd() {
        for (AdsFake* shown : Engine::FindObjectsOfType<AdsFake>()) {
            if (shown->closeButtonShown() && shown->closeButton) {
                return shown;
            }
        }
        return nullptr;
    }

    // Steps (closing ads as they allow) until the screen is shown and has opened.
    template <class T>
    T* WaitFor(eUIName name, double seconds = 20.0) {
        const bool shown = test.StepUntil(
            [&] {
                if (AdsFake* ad = ShownAd()) {
                    Engine::Testing::Click(test, ad->closeButton->gameObject());
                }
                return CanvasManager::Instance()->IsShowing(name);
            },
            static_cast<int>(seconds * 60));
        EXPECT_TRUE(shown) << ToString(name);
        test.RunFor(0.4);
        return CanvasManager::Instance()->FindEnabling<T>(name);
    }

    // The level `level` is being played, its screen shown (ads closed on the way).
    bool LevelPlaying(int level) {
        const bool playing = test.StepUntil(
            [&] {
                if (AdsFake* ad = ShownAd()) {
                    Engine::Testing::Click(test, ad->closeButton->gameObject());
                }
                const GameManager* flow = GameManager::Instance();
                return flow->gameplayStatus == GamePlayState::playing &&
                       flow->currentLevel == level &&
                       CanvasManager::Instance()->IsShowing(eUIName::GameplayMenu);
            },
            20 * 60);
        test.RunFor(0.5);
        return playing;
    }

    // Back from a won level: through the new-room announcement and the collection (its NEXT
    // LEVEL) to the home menu, whose PLAY opens level `level`.
    bool PlayFromHome(int level) {
        const bool home = test.StepUntil(
            [&] {
                if (AdsFake* ad = ShownAd()) {
                    Engine::Testing::Click(test, ad->closeButton->gameObject());
                }
                auto* registry = CanvasManager::Instance();
                if (auto* room =
                        registry->FindEnabling<NewRoomPopup>(eUIName::NewRoomUnlockPopup)) {
                    Engine::Testing::Click(test, room->closeButton->gameObject());
                } else if (auto* collection =
                               registry->FindEnabling<CollectionPopup>(eUIName::CollectionPopup);
                           collection && collection->nextLevelButton->isActiveAndEnabled()) {
                    Engine::Testing::Click(test, collection->nextLevelButton->gameObject());
                }
                return HomeMenuBase::IsInstanceValid() && HomeMenuBase::Instance()->isShowing();
            },
            30 * 60);
        if (!home) {
            return false;
        }
        test.RunFor(0.5);
        Engine::Testing::Click(test, HomeMenuBase::Instance()->playBtn->gameObject());
        return LevelPlaying(level);
    }

    bool Collected(int level) const {
        for (int id : data->ListItemCollectedID()) {
            if (id == level) {
                return true;
            }
        }
        return false;
    }

    int Warnings(std::string_view fragment) {
        int count = 0;
        for (const Engine::LogLine& line : test.log().Lines()) {
            count += line.level == Engine::LogLevel::Warning &&
                     line.text.find(fragment) != std::string::npos;
        }
        return count;
    }

    void ExpectNoErrors() {
        for (const Engine::LogLine& line : test.log().Lines()) {
            EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
        }
    }

    Engine::Testing::TestWorld test;
    GameData* data = nullptr;
};
