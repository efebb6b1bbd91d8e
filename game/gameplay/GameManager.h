#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "game/GameData/Scripts/LevelPlayInfoData.h"
#include "game/GameData/Scripts/eData.h"
#include "game/analytics/AnalyticID.h"
#include "game/core/SingletonComponent.h"
#include "game/gameplay/PlayerMovement.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

struct ItemCollectionInfo;

// Runs one level of the gameplay scene: picks the level record of the current level index, puts
// the item (or the rock around it) on a turntable, starts play, takes the end of washing, works
// out the stars, advances the saved level, grants the level's gun skin or collects the item and
// opens the victory or gift popup, with the tracking and the interstitial around it. The set-up
// runs again for every next level without reloading the scene. A level cannot be lost. Main
// thread only.
class GameManager : public Halvek::SingletonComponent<GameManager> {
public:
    using GamePlayState = Halvek::Analytics::AnalyticID::GamePlayState;
    using GameModeName = Halvek::Analytics::AnalyticID::GameModeName;

    // --- Set in the scene ---
    bool playOnStart = true;
    float delayTimeShowVictory = 3.0f;
    Engine::Ref<Engine::ParticleSystem> winConfetti;
    Engine::Ref<Engine::GameObject> rotateObject;
    Engine::Ref<Engine::GameObject> tutContent;  // the first-level hint
    Engine::Ref<Engine::GameObject> hammer;
    Engine::Ref<Engine::Transform> eggHolder;
    Engine::Ref<Engine::Transform> crackHolder;  // parent of the rock's pieces
    Engine::Ref<Engine::Transform> smashEggPos;
    Engine::Ref<Engine::Transform> defaultEggPos;
    Engine::Ref<PlayerMovement> bigPodium;
    Engine::Ref<PlayerMovement> smallPodium;
    Engine::Ref<Engine::Transform> textVFXPos;  // where praise texts appear
    float ItemScaleSpeed = 0.1f;
    int levelIndex = 1;
    // Settings of losing and reviving; no path of the level reads them.
    float delayTimeShowLose = 3.0f;
    float delayTimeShowRevive = 0.0f;
    bool limitRevive = true;
    int maxCountShowRevive = 1;
    int countRevive = 0;

    // --- Level state ---
    GamePlayState gameplayStatus = GamePlayState::none;
    GameModeName gameMode = GameModeName::none;
    int currentLevel = 0;  // CurrentLevel at set-up; the tracking reports currentLevel + 1
    Halvek::SaveData::LevelPlayInfoData levelPlayData;
    Engine::Ref<Engine::GameObject> targetObject;  // the item, or the rock before smashing
    bool isGameOver = false;                       // input is ignored while set
    int step = 0;                                  // washing pass of a foam level: 0 foam, 1 water
    bool isSmashingEgg = false;
    Engine::Ref<Engine::Transform> itemHolder;  // the slot in the rock that holds the item
    float defaultItemScale = 1.0f;
    float closeItemScale = 1.3f;
    int skinId = 0;  // the gun skin this level's gift grants, 0 for none
    int starCollected = 0;
    int Score = 0;
    int CoinCollected = 0;
    int DiamondCollected = 0;

    // Raised at the end of every level set-up.
    static inline Engine::Event<> OnGameStart;
    // Raised with the star count when washing is done.
    static inline Engine::Event<int> OnGameOver;
    // The item's current vertex colours, published by the cleaner after every paint.
    static inline std::vector<glm::vec4> _colors;

    // 3 at a clean level of 0.9 or more, 2 from 0.75, 1 from 0.6, else 0.
    static int Stars();
    static int StarsFor(float cleanLevel);

    bool CanCheckGameplay() const;
    // The record of the level being played (CurrentLevel), or nullptr when there is none.
    const ItemCollectionInfo* LevelRecord() const;

    // Prepares the level of CurrentLevel (after the last level, the last one again).
    void SetUpStart(bool setupCam);
    void PlayGame();
    // Rock levels: shatters the rock around the item and brings it to the hammer.
    void SetupEggLevel();
    // Washing is done: stars, confetti, and the victory 2 s later.
    void GameOver();
    void Victory();
    void EventOnStarCollected();
    // Slider value 0..1 between the item's scale at set-up and 1.3 times that.
    void ZoomTarget(float value);
    void AutoRotate(AutoRotateStatus status);
    void ClearAllCrack();
    void SetActiveTut(bool active);

    void AddScore(int value);
    // Coin and diamond kinds only; other kinds are ignored.
    void CollectResources(Halvek::SaveData::eData kind, int amount);

    PlayerMovement* Podium() const;
    Engine::GameObject* TargetObject() const { return targetObject.Get(); }
    bool IsGameOver() const { return isGameOver; }
    int Step() const { return step; }
    int SkinId() const { return skinId; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
