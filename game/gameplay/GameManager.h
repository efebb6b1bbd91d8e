#pragma once

#include <any>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/eUIName.h"
#include "game/GameData/Scripts/LevelPlayInfoData.h"
#include "game/GameData/Scripts/eData.h"
#include "game/analytics/AnalyticID.h"
#include "game/core/EventDispatcher.h"
#include "game/core/SingletonComponent.h"
#include "game/gameplay/LevelState.h"
#include "game/gameplay/PlayerMovement.h"

namespace Engine {
class GameObject;
class Scene;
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
    // The pass and the game-over flag (written only here) and the colours the cleaner publishes.
    LevelState state;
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
    // An item for the next set-up's turntable instead of the record's (an extra level: an item
    // from the player's items folder); used once.
    static inline Engine::PrefabRef nextItemWash;
    // Past the last level (ReachFullLevel), each set-up asks this for the next extra item; none
    // (or an empty answer) replays the last level's own item.
    static inline std::function<Engine::PrefabRef()> extraLevelItem;
    // Raised with the star count when washing is done.
    static inline Engine::Event<int> OnGameOver;

    // 3 at a clean level of 0.9 or more, 2 from 0.75, 1 from 0.6, else 0.
    static int Stars();
    static int StarsFor(float cleanLevel);

    bool CanCheckGameplay() const;
    // The record of the level being played (CurrentLevel), or nullptr when there is none.
    static const ItemCollectionInfo* LevelRecord();

    // Prepares the level of CurrentLevel (after the last level, the last one again): the item or
    // its rock on the turntable, the gun shown, then OnGameStart. With `setupCam` the camera
    // takes the level view (HomeManager::CamSetup(Home)).
    void SetUpStart(bool setupCam);
    void PlayGame();
    // Rock levels: enables the rock's body (EggController::SetActiveRigid(true)), breaks it,
    // moves its pieces under crackHolder and its item holder under eggHolder, puts the item in
    // the holder and carries the holder to smashEggPos for the hammer.
    void SetupEggLevel();
    // Washing is done: stars, confetti (none under reduced motion), and the victory 2 s later.
    void GameOver();
    // Ends the level (once): stars, the level advance, the tracking, the popup after
    // delayTimeShowVictory seconds and the interstitial.
    void Victory();
    void EventOnStarCollected();
    // Slider value 0..1 between the item's scale at set-up and 1.3 times that.
    void ZoomTarget(float value);
    void AutoRotate(AutoRotateStatus status);
    void ClearAllCrack();
    // Rock levels: the freed item stands on the turntable again; the hammer phase is over and
    // the zoom slider works from the item's own scale (not the rock's).
    void EndSmashingEgg();
    void SetActiveTut(bool active);

    void AddScore(int value);
    // Coin and diamond kinds only; other kinds are ignored.
    void CollectResources(Halvek::SaveData::eData kind, int amount);

    // The turntable of the level's item (big or small), or nullptr without a level record.
    PlayerMovement* Podium() const;
    Engine::GameObject* TargetObject() const { return targetObject.Get(); }
    bool IsGameOver() const { return state.isGameOver; }
    int Step() const { return state.step; }
    int SkinId() const { return skinId; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartLevel(bool setupCam);
    // Play needs the level view: brings it back when a room view left the gun put away.
    void BringBackLevelView();
    void OnSceneUnloading(Engine::Scene& scene);
    // What the cleaner and the gun report, heard by the live flow from Awake to OnDestroy.
    void ListenToReports(bool listen);
    void OnWashDone();
    void OnFoamPassDone();
    void OnGunSwitch(bool switching);
    void OnFingerDown();
    // The previous level's item holder goes back into the rock it came from.
    void RestoreItemHolder();
    Engine::Transform* RotatingPart() const;
    void SendVictoryTracking();
    // An interstitial at open_victory; unless `always`, only from the third level on (or when
    // the remote configuration asks for ads on stars).
    void RequestInterstitial(bool always);
    void OnHubVictory(Engine::Component* sender, const std::any& payload);
    void OnHubLose(Engine::Component* sender, const std::any& payload);
    Engine::Routine VictoryAfter(float seconds);
    Engine::Routine OpenPopupAfter(eUIName name, std::vector<std::any> args, float seconds);

    Halvek::EventCallback victoryListener_;
    Halvek::EventCallback loseListener_;
    bool victoryQueryInstalled_ = false;
    bool unloadingListened_ = false;  // and the reports
    // Where the item holder sat in its rock, to put it back for the rock's next use.
    Engine::Ref<Engine::Transform> itemHolderRock_;
    glm::vec3 itemHolderPosition_{0.0f};
    glm::quat itemHolderRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 itemHolderScale_{1.0f};
};
