/*
 * Takes a level from set-up to victory. SetUpStart settles the level index, StartLevel puts an
 * item or a pooled rock on the turntable and raises OnGameStart, and PlayGame opens play. Reports
 * from Cleaner and PlayerController then drive it: a finished foam pass leads to a gun switch, the
 * last pass to GameOver, which calls Victory after a delay. On rock levels SetupEggLevel moves the
 * item holder out of the rock, and RestoreItemHolder must put it back before the rock is used
 * again. The saved level moves on inside Victory, while currentLevel keeps the level just played.
 */
#include "game/gameplay/GameManager.h"

#include <stdexcept>
#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Random.h"
#include "engine/Core/Transform.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Tween/Tween.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/PoolingManager.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/GameConfig.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/Utility.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/Smashing.h"
#include "game/home/HomeManager.h"
#include "game/home/SetItemColor.h"
#include "game/rewards/PlayerOptions.h"

namespace {

using Halvek::Analytics::TrackingManager;
using Halvek::Analytics::AnalyticID::GameModeName;
using Halvek::Analytics::AnalyticID::GamePlayEvent;
using Halvek::Analytics::AnalyticID::GamePlayParam;
using Halvek::Analytics::AnalyticID::GamePlayState;
using Halvek::Analytics::AnalyticID::LocationTracking;
using Halvek::ObjectPool::ePrefabPool;
using Halvek::ObjectPool::PoolingManager;
using Halvek::UIManager::CanvasManager;

// The uniform scale of each rock shape on the turntable.
constexpr float kRockScale = 3.5f;
constexpr float kWideRockScale = 3.0f;
// The level index from which every won level asks for an interstitial.
constexpr int kInterstitialFromLevel = 3;
// The carry of the rock's holder to the hammer: the wait, then the move.
constexpr float kEggMoveDelay = 0.75f;
// With the wait before it, the holder arrives 1.75 s after the rock breaks, and only then does
// smashing open.
constexpr float kEggMoveSeconds = 1.0f;
// Seconds from GameOver to Victory.
constexpr float kVictoryDelay = 2.0f;
// Full zoom relative to the item's own scale: 3.5 grows to 4.55.
constexpr float kCloseScaleFactor = 1.3f;

bool RemoteAdsOnStarCollect() {
    auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    return remote && remote->GetGameRemote()->ShowAdsOnStarCollect;
}

Halvek::Analytics::TrackingParams GamePlayExtra(GamePlayState state) {
    return {{ToString(GamePlayParam::location), LocationTracking::gameplay},
            {ToString(GamePlayParam::state), state}};
}

// A plain function, so it can be handed to SetItemColor as the query. It answers false when there
// is no manager.
bool LevelIsVictory() {
    auto* manager = GameManager::TryInstance();
    return manager && manager->gameplayStatus == GamePlayState::victory;
}

}  // namespace

int GameManager::Stars() {
    return StarsFor(Cleaner::CleanLevel());
}

// Takes the shifted level, where 1 is the win threshold, not the raw clean fraction. With a
// cleanPercent of 0.8, a clean fraction of 0.6 gives 0.6 + 0.2 = 0.8 and so two stars.
int GameManager::StarsFor(float cleanLevel) {
    if (cleanLevel >= 0.9f) {
        return 3;
    }
    if (cleanLevel >= 0.75f) {
        return 2;
    }
    if (cleanLevel >= 0.6f) {
        return 1;
    }
    return 0;
}

bool GameManager::CanCheckGameplay() const {
    return gameplayStatus != GamePlayState::victory && gameplayStatus != GamePlayState::lose;
}

// Indexes the catalogue with the saved level at the time of the call, not with currentLevel, so
// the result changes as soon as the saved level does. Null when the configuration, the player data
// or the catalogue is missing, or the index is out of range; callers have to test it.
const ItemCollectionInfo* GameManager::LevelRecord() {
    if (!GameConfig::IsInstanceValid() || !GameData::IsInstanceValid()) {
        return nullptr;
    }
    const auto& catalogue = GameConfig::Instance()->itemCollectionData;
    const int level = GameData::Instance()->CurrentLevel();
    if (!catalogue || level < 0 ||
        level >= static_cast<int>(catalogue->listItemCollection.size())) {
        return nullptr;
    }
    return &catalogue->listItemCollection[static_cast<std::size_t>(level)];
}

PlayerMovement* GameManager::Podium() const {
    const ItemCollectionInfo* record = LevelRecord();
    if (!record) {
        return nullptr;
    }
    return record->bigItem ? bigPodium.Get() : smallPodium.Get();
}

// A podium without a rotating child turns as a whole, so its own transform is the fallback.
Engine::Transform* GameManager::RotatingPart() const {
    PlayerMovement* podium = Podium();
    if (!podium) {
        return nullptr;
    }
    return podium->rotateObject ? podium->rotateObject.Get() : podium->transform();
}

// --- Lifecycle ---

void GameManager::Awake() {
    SingletonComponent::Awake();
    // Only the instance that won the singleton hooks itself up. The two flags record that, so a
    // duplicate being destroyed does not remove the live manager's query or listeners.
    if (TryInstance() == this) {
        SetItemColor::SetVictoryQuery(&LevelIsVictory);
        victoryQueryInstalled_ = true;
        Engine::World::Current().sceneUnloading.Add(
            Engine::Callback<void(Engine::Scene&)>::Bind(this, &GameManager::OnSceneUnloading));
        unloadingListened_ = true;
        ListenToReports(true);
    }
}

// Adding and removing share these bindings, built afresh on each call; removal therefore relies on
// two bindings of the same object and method being equal. The events are static and outlive this
// object, so every subscription made here has to be undone.
void GameManager::ListenToReports(bool listen) {
    const Engine::Action washDone = Engine::Action::Bind(this, &GameManager::OnWashDone);
    const Engine::Action foamPassDone = Engine::Action::Bind(this, &GameManager::OnFoamPassDone);
    const Engine::Callback<void(bool)> gunSwitch =
        Engine::Callback<void(bool)>::Bind(this, &GameManager::OnGunSwitch);
    const Engine::Action fingerDown = Engine::Action::Bind(this, &GameManager::OnFingerDown);
    if (listen) {
        Cleaner::OnWashDone += washDone;
        Cleaner::OnFoamPassDone += foamPassDone;
        PlayerController::OnGunSwitch += gunSwitch;
        PlayerController::OnFingerDown += fingerDown;
    } else {
        Cleaner::OnWashDone -= washDone;
        Cleaner::OnFoamPassDone -= foamPassDone;
        PlayerController::OnGunSwitch -= gunSwitch;
        PlayerController::OnFingerDown -= fingerDown;
    }
}

void GameManager::OnSceneUnloading(Engine::Scene&) {
    // The rocks belong to the run's pools, which outlive this scene: the item holder goes back
    // into its rock without the scene's item in it.
    if (Engine::Transform* holder = itemHolder.Get()) {
        for (Engine::Transform* child : holder->children()) {
            // Detached before RestoreItemHolder runs, so the item does not travel back into the
            // pooled rock with the holder.
            child->SetParent(nullptr, true);
            Engine::Destroy(child->gameObject());
        }
    }
    RestoreItemHolder();
}

void GameManager::OnWashDone() {
    state.step = 0;
    GameOver();
}

void GameManager::OnFoamPassDone() {
    // The water pass follows once the gun has switched.
    state.step = 1;
    // The gun reports the start and end of the switch through OnGunSwitch, which locks and unlocks
    // play.
    if (auto* gun = PlayerController::TryInstance()) {
        gun->SwitchGun();
    }
}

void GameManager::OnGunSwitch(bool switching) {
    // The flag is borrowed for the length of the switch: it is true while the guns change and
    // false again afterwards, although the level is not over.
    state.isGameOver = switching;
    GameplayMenu* menu = GameplayMenu::TryInstance();
    if (!menu) {
        return;
    }
    menu->ActiveBlockClick(switching);
    const PlayerController* gun = PlayerController::TryInstance();
    // Only the end of a switch to the water gun moves the menu on. The switch to the foam gun that
    // opens a foam level must not count as a step.
    if (!switching && gun && !gun->IsFoamGun()) {
        menu->SetupNextStep();
    }
}

// The first press on the first level dismisses the tutorial.
void GameManager::OnFingerDown() {
    const GameData* data = GameData::TryInstance();
    if (data && data->CurrentLevel() == 0) {
        SetActiveTut(false);
    }
}

void GameManager::Start() {
    // Kept as members because OnDestroy needs the same callbacks to unregister, and uses them to
    // tell whether Start ever ran.
    victoryListener_ = Halvek::EventCallback::Bind(this, &GameManager::OnHubVictory);
    loseListener_ = Halvek::EventCallback::Bind(this, &GameManager::OnHubLose);
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::Victory, victoryListener_);
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::Lose, loseListener_);
    SetUpStart(true);
}

void GameManager::OnDestroy() {
    if (unloadingListened_) {
        ListenToReports(false);
    }
    // At shutdown the world may already be gone, so it is asked for before its event is touched.
    if (unloadingListened_ && Engine::World::HasCurrent()) {
        Engine::World::Current().sceneUnloading.Remove(
            Engine::Callback<void(Engine::Scene&)>::Bind(this, &GameManager::OnSceneUnloading));
    }
    if (victoryListener_) {
        Halvek::EventDispatcher::RemoveListener(Halvek::EventID::Victory, victoryListener_);
        Halvek::EventDispatcher::RemoveListener(Halvek::EventID::Lose, loseListener_);
    }
    if (victoryQueryInstalled_) {
        SetItemColor::SetVictoryQuery(nullptr);
    }
}

void GameManager::OnHubVictory(Engine::Component*, const std::any&) {
    Victory();
}

void GameManager::OnHubLose(Engine::Component*, const std::any&) {
    Engine::Log::Info("GameManager: a level cannot be lost; Lose is ignored");
}

// --- Set-up ---

void GameManager::SetUpStart(bool setupCam) {
    // Cleared first, since Victory refuses to run while the status is still victory and PlayGame
    // while it is still playing.
    gameplayStatus = GamePlayState::none;
    gameMode = GameModeName::none;
    if (!GameData::IsInstanceValid()) {
        Engine::Log::Error("GameManager: no player data to set a level up from");
        return;
    }
    GameData* data = GameData::Instance();
    // After the last level the last one is played again, every time; it is counted and told as
    // the last level, so the index is brought back before the level's copy and record are taken.
    if (data->CurrentLevel() > GameConfig::TotalLevel) {
        data->SetCurrentLevel(GameConfig::TotalLevel);
    }
    // An item already chosen through nextItemWash wins; the extra item is asked for only when
    // there is none and the player has reached the full level.
    if (!nextItemWash && data->ReachFullLevel() && extraLevelItem) {
        nextItemWash = extraLevelItem();
    }
    // Both stay fixed for the run of this level. Victory moves the saved level on before tracking
    // is sent, and tracking has to name the level that was played.
    currentLevel = data->CurrentLevel();
    levelPlayData = data->GetLevelPlayInfoData(currentLevel);
    StartLevel(setupCam);
}

// Clears what the last level left, then builds the new one. A missing record or an empty turntable
// returns early, with targetObject null and OnGameStart not raised.
void GameManager::StartLevel(bool setupCam) {
    GameData* data = GameData::Instance();

    if (Engine::GameObject* previous = targetObject.Get()) {
        // A pooled rock goes back to its pool; anything else is destroyed.
        if (auto* pooled = previous->GetComponent<Halvek::ObjectPool::BasePooling>()) {
            pooled->Disable();
        } else {
            Engine::Destroy(previous);
        }
    }
    targetObject = nullptr;
    ClearAllCrack();
    // After a rock level targetObject is the item inside the holder, so it is destroyed above
    // before the holder returns to its rock.
    RestoreItemHolder();

    const ItemCollectionInfo* record = LevelRecord();
    if (!record) {
        Engine::Log::Error("GameManager: no level record for level {}", data->CurrentLevel());
        return;
    }
    if (bigPodium) {
        bigPodium->gameObject()->SetActive(record->bigItem);
    }
    if (smallPodium) {
        smallPodium->gameObject()->SetActive(!record->bigItem);
    }
    // SetupEggLevel carried this holder to the hammer; it has to start the next level from its
    // resting place.
    if (eggHolder && defaultEggPos) {
        eggHolder->SetPosition(defaultEggPos->position());
    }

    Engine::Transform* rotating = RotatingPart();
    Engine::GameObject* target = nullptr;
    const Engine::PrefabRef wash = nextItemWash ? nextItemWash : record->itemWash;
    // The override serves one StartLevel; the next level falls back to its own record.
    nextItemWash = nullptr;
    if (record->rockType == RockType::None) {
        if (wash) {
            target = Engine::Instantiate(*wash, rotating);
        }
    } else if (auto* pool = PoolingManager::TryInstance()) {
        // Any rock type other than Square and Vertical takes the horizontal pool, while the
        // smaller scale goes to Horizontal alone.
        const ePrefabPool rock = record->rockType == RockType::Square ? ePrefabPool::RockSquare
                                 : record->rockType == RockType::Vertical
                                     ? ePrefabPool::RockVertical
                                     : ePrefabPool::RockHorizontal;
        const float scale = record->rockType == RockType::Horizontal ? kWideRockScale : kRockScale;
        const glm::vec3 at = rotating ? rotating->position() : glm::vec3(0.0f);
        if (auto* pooled = pool->GetObject(rock, rotating, at, glm::vec3(scale))) {
            target = pooled->gameObject();
        }
    }
    if (!target) {
        Engine::Log::Error("GameManager: level {} has nothing to put on the turntable",
                           data->CurrentLevel());
        return;
    }
    // Keeping the world pose preserves the scale chosen above; the local position is then zeroed
    // to centre the object on the turntable.
    target->transform()->SetParent(rotating, true);
    target->transform()->SetLocalPosition(glm::vec3(0.0f));
    targetObject = target;

    state.isGameOver = false;
    state.step = 0;
    isSmashingEgg = false;
    // Only x is read, because ZoomTarget sets all three axes to one value.
    defaultItemScale = target->transform()->localScale().x;
    closeItemScale = defaultItemScale * kCloseScaleFactor;
    if (hammer) {
        hammer->SetActive(false);
    }
    if (setupCam) {
        if (auto* home = HomeManager::TryInstance()) {
            home->CamSetup(CamPosType::Home);
        }
    }
    if (auto* gun = PlayerController::TryInstance()) {
        gun->ShowGun();
    }
    // Raised last: listeners such as the cleaner's StartGame work from the target and the state
    // set above.
    OnGameStart.Invoke();
}

// Both references are cleared before anything else, so a second call does nothing. If the holder
// or the rock no longer exists, there is nothing to put back.
void GameManager::RestoreItemHolder() {
    Engine::Transform* holder = itemHolder.Get();
    Engine::Transform* rock = itemHolderRock_.Get();
    itemHolder = nullptr;
    itemHolderRock_ = nullptr;
    if (!holder || !rock) {
        return;
    }
    // The holder's local pose is taken from the values SetupEggLevel recorded, so whatever the
    // carry to the hammer did to it is dropped.
    holder->SetParent(rock, false);
    holder->SetLocalPosition(itemHolderPosition_);
    holder->SetLocalRotation(itemHolderRotation_);
    holder->SetLocalScale(itemHolderScale_);
}

// --- Play ---

void GameManager::PlayGame() {
    // A second call during play would switch the gun again and count another play.
    if (gameplayStatus == GamePlayState::playing) {
        return;
    }
    // Has to come before SwitchGun below, which needs an active gun rig to finish.
    BringBackLevelView();
    const ItemCollectionInfo* record = LevelRecord();
    if (record && record->isFoamLevel) {
        // A foam level begins with the foam gun.
        if (auto* gun = PlayerController::TryInstance()) {
            gun->SwitchGun();
        }
    }
    gameplayStatus = GamePlayState::playing;

    // Tracking counts levels from 1, so index 0 is reported as level 1.
    const int level = currentLevel + 1;
    if (auto* tracking = TrackingManager::TryInstance()) {
        // Read before the increment below: a count of 0 means this is the first play.
        if (levelPlayData.playCount <= 0) {
            tracking->TrackLevelFirstPlay(level, GameModeName::none);
        } else {
            tracking->TrackLevelStartCostCenter(level, GameModeName::none);
        }
        tracking->TrackGamePlay(GamePlayEvent::game_start, level, gameMode,
                                GamePlayExtra(GamePlayState::playing));
    }
    levelPlayData.playCount += 1;
    if (auto* data = GameData::TryInstance()) {
        data->SetLevelPlayInfoData(levelPlayData);
    }
}

void GameManager::BringBackLevelView() {
    const PlayerController* gun = PlayerController::TryInstance();
    const Engine::Animator* rig = gun ? gun->animator.Get() : nullptr;
    // Tests the whole hierarchy, so a rig that is on itself but sits under an inactive parent is
    // also brought back.
    if (!rig || rig->gameObject()->activeInHierarchy()) {
        return;
    }
    // A room view put the gun away and the level opened without the level view: without it a
    // foam level's gun switch never ends and nothing is washed.
    Engine::Log::Warning("GameManager: level {} opened from a room view; the level view comes back",
                         currentLevel + 1);
    if (auto* home = HomeManager::TryInstance()) {
        home->CamSetup(CamPosType::Home);
        home->GameplaySetup(false);
    } else {
        rig->gameObject()->SetActive(true);
    }
}

// Breaks the rock, moves its item holder under eggHolder, creates the item there and starts the
// carry to the hammer. From here on targetObject is the item and no longer the rock.
void GameManager::SetupEggLevel() {
    Engine::GameObject* rock = targetObject.Get();
    auto* egg = rock ? rock->GetComponent<EggController>() : nullptr;
    const ItemCollectionInfo* record = LevelRecord();
    if (!egg || !record) {
        Engine::Log::Error("GameManager: level {} has no rock to break", currentLevel);
        return;
    }
    AutoRotate(AutoRotateStatus::Off);
    auto* menu = GameplayMenu::TryInstance();
    if (menu) {
        menu->InputActive(false);
    }

    // The body breaks only while enabled, so it is enabled first.
    egg->SetActiveRigid(true);
    Engine::Transform* holder = egg->ItemHolder();
    Engine::FractureBody* body = egg->fractureBody.Get();
    // A body that is missing or does not break costs only a warning: the holder and the item are
    // still set up below.
    if (body && body->Demolish()) {
        // The pieces go with the holder to the hammer, and ClearAllCrack clears them.
        for (const Engine::Ref<Engine::GameObject>& piece : body->fragmentObjects()) {
            if (piece && crackHolder) {
                piece->transform()->SetParent(crackHolder.Get(), true);
            }
        }
    } else {
        Engine::Log::Warning("GameManager: the rock of level {} did not break", currentLevel);
    }
    if (!holder) {
        Engine::Log::Error("GameManager: the rock of level {} has no item holder", currentLevel);
        return;
    }
    // Recorded before the holder changes parent, because SetParent with the world pose kept
    // rewrites the local values. RestoreItemHolder depends on them.
    itemHolderRock_ = holder->parent();
    itemHolderPosition_ = holder->localPosition();
    itemHolderRotation_ = holder->localRotation();
    itemHolderScale_ = holder->localScale();
    holder->SetParent(eggHolder.Get(), true);
    itemHolder = holder;

    if (hammer) {
        hammer->SetActive(true);
    }
    if (record->itemWash) {
        Engine::GameObject* item = Engine::Instantiate(*record->itemWash, holder);
        item->transform()->SetLocalPosition(glm::vec3(0.0f));
        item->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Set before the cleaner is called, since SetupTargetObject takes its item from the
        // level's target object.
        targetObject = item;
        if (auto* cleaner = Cleaner::TryInstance()) {
            cleaner->SetupTargetObject();
        }
    }

    if (eggHolder && smashEggPos) {
        // isSmashingEgg turns true only when the carry completes, so EggMovement ignores drags
        // while the holder is still moving.
        Engine::Tween::Move(eggHolder.Get(), smashEggPos->position(), kEggMoveSeconds)
            .SetEase(Engine::Ease::Linear)
            .SetDelay(kEggMoveDelay)
            .OnComplete(Engine::Action::WithTarget(this, [this] {
                if (auto* screen = GameplayMenu::TryInstance()) {
                    screen->OpenBonusContent(true, false);
                }
                isSmashingEgg = true;
            }));
    }
    if (auto* home = HomeManager::TryInstance()) {
        home->SmashEggSetup(true);
    }
    if (auto* gun = PlayerController::TryInstance()) {
        gun->HideGun();
    }
}

// --- The end of a level ---

void GameManager::GameOver() {
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::DoneWash, this);
    OnGameOver.Invoke(Stars());
    StartRoutine(VictoryAfter(kVictoryDelay), "Victory");
    if (winConfetti && !PlayerOptions::ReducedMotion()) {
        winConfetti->Play();
    }
    state.isGameOver = true;
    if (auto* menu = GameplayMenu::TryInstance()) {
        menu->ActiveBlockClick(true);
    }
}

Engine::Routine GameManager::VictoryAfter(float seconds) {
    co_await Engine::Wait(seconds);
    Victory();
}

void GameManager::Victory() {
    // Victory can come from the delayed routine as well as from the Victory event. The first call
    // sets the status and later ones stop here, so the level advances once.
    if (!CanCheckGameplay()) {
        return;
    }
    gameplayStatus = GamePlayState::victory;
    // Has to be read before AdvanceLevel: the clean level depends on the current level's
    // cleanPercent, so a later reading could use another level's threshold.
    starCollected = Stars();
    const ItemCollectionInfo* record = LevelRecord();
    if (!record) {
        Engine::Log::Error("GameManager: no level record to end level {}", currentLevel);
        return;
    }

    if (record->rockType != RockType::None) {
        // The relic popup advances the level itself.
        if (auto* registry = CanvasManager::TryInstance()) {
            registry->Push(eUIName::RareRelicPopup);
        }
        return;
    }

    if (record->skinGiftBoxID != 0) {
        GameData* data = GameData::Instance();
        if (data->CheckGunUnlock(record->skinGiftBoxID)) {
            // The gun is owned: another locked gun, or none once every gun is owned.
            skinId = data->ListGunUnlockedID().size() >= GameData::ListTotalSkin().size()
                         ? 0
                         : Halvek::Utility::GetRandom(data->ListIdGunLock());
        } else {
            skinId = record->skinGiftBoxID;
        }
        if (skinId != 0) {
            data->AdvanceLevel();
            StartRoutine(OpenPopupAfter(eUIName::GiftBoxPopup, {}, delayTimeShowVictory));
            SendVictoryTracking();
            RequestInterstitial(true);
            return;
        }
        // Reached only when the level has a gift but no gun is left to give. It comes before
        // AdvanceLevel, so the item collected is that of the level just won.
        data->AddItemCollect(data->CurrentLevel());
        // The cabinets are rebuilt by their manager, which this scene does not have yet.
    }

    if (auto* data = GameData::TryInstance()) {
        data->AdvanceLevel();
    }
    // The star count travels as the popup's argument.
    StartRoutine(OpenPopupAfter(eUIName::WinPopup, {starCollected}, delayTimeShowVictory));
    SendVictoryTracking();
    RequestInterstitial(false);
}

// The name and the arguments are taken by value because the coroutine resumes after its caller has
// returned, when references to the caller's temporaries would be dangling.
Engine::Routine GameManager::OpenPopupAfter(eUIName name, std::vector<std::any> args,
                                            float seconds) {
    co_await Engine::Wait(seconds);
    if (auto* registry = CanvasManager::TryInstance()) {
        registry->Push(name, args);
    }
}

void GameManager::SendVictoryTracking() {
    // Three stars or more map to StarThree; fewer are shifted up by one, so 0, 1 and 2 stars
    // become the enum values 1, 2 and 3.
    gameMode =
        starCollected >= 3 ? GameModeName::StarThree : static_cast<GameModeName>(starCollected + 1);
    const int level = currentLevel + 1;
    if (auto* tracking = TrackingManager::TryInstance()) {
        // Sent on every victory, not only the first.
        tracking->TrackLevelFirstVictory(level, GameModeName::none);
        tracking->TrackGamePlay(GamePlayEvent::game_end, level, gameMode,
                                GamePlayExtra(GamePlayState::victory));
    }
    // Counted and saved even when there is no tracking manager.
    levelPlayData.victoryCount += 1;
    if (auto* data = GameData::TryInstance()) {
        data->SetLevelPlayInfoData(levelPlayData);
    }
}

void GameManager::RequestInterstitial(bool always) {
    if (!always) {
        // This is the saved level, which Victory has already advanced, not currentLevel. With the
        // remote switch off, a saved level of 2 asks for nothing and 3 asks for an ad.
        const int level = GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : 0;
        if (level < kInterstitialFromLevel && !RemoteAdsOnStarCollect()) {
            return;
        }
    }
    if (auto* ads = API::TryInstance()) {
        // The result is ignored, since the popup runs on its own timer and does not wait for the
        // ad.
        ads->ShowFull(AdsCallback([](bool) {}), LocationTracking::open_victory);
    }
}

// --- During play ---

void GameManager::EventOnStarCollected() {
    if (gameplayStatus != GamePlayState::playing) {
        return;
    }
    const int stars = Stars();
    // The ad belongs to the first star alone and is decided before the random draw, so it does not
    // depend on whether a praise text appears.
    if (stars == 1 && RemoteAdsOnStarCollect()) {
        if (auto* menu = GameplayMenu::TryInstance()) {
            menu->ShowAdsIngame(ToString(LocationTracking::star_collect));
        }
    }
    if (Engine::Random::Range(0, 2) != 0) {
        return;
    }
    auto* pool = PoolingManager::TryInstance();
    if (!pool || !textVFXPos) {
        return;
    }
    // Two and three stars have texts of their own; every other count, 0 included, gets the normal
    // one.
    const ePrefabPool praise = stars == 2   ? ePrefabPool::TextVFXGreat
                               : stars == 3 ? ePrefabPool::TextVFXPerfect
                                            : ePrefabPool::TextVFXNormal;
    if (auto* text = pool->GetObject(praise, textVFXPos.Get(), textVFXPos->position())) {
        text->transform()->SetLocalPosition(glm::vec3(0.0f));
    }
}

// Each call covers half of the remaining distance, so repeated calls ease towards the goal. From
// 3.5 with a goal of 4.55, the first call gives 4.025 and the second 4.2875. value runs from 0
// (default scale) to 1 (close scale) and is not clamped.
void GameManager::ZoomTarget(float value) {
    Engine::GameObject* target = targetObject.Get();
    if (!target) {
        return;
    }
    const float current = target->transform()->localScale().x;
    const float goal = defaultItemScale + (closeItemScale - defaultItemScale) * value;
    target->transform()->SetLocalScale(glm::vec3(current + (goal - current) * 0.5f));
}

void GameManager::AutoRotate(AutoRotateStatus status) {
    if (PlayerMovement* podium = Podium()) {
        podium->AutoRotate(status);
    }
}

void GameManager::EndSmashingEgg() {
    isSmashingEgg = false;
    // The zoom worked from the rock's scale until now; the washed item has its own.
    if (Engine::GameObject* target = targetObject.Get()) {
        defaultItemScale = target->transform()->localScale().x;
        closeItemScale = defaultItemScale * kCloseScaleFactor;
    }
}

void GameManager::ClearAllCrack() {
    Engine::Transform* holder = crackHolder.Get();
    if (!holder) {
        return;
    }
    // Clears the pieces SetupEggLevel moved here along with anything else under the holder; the
    // holder itself stays for the next rock.
    for (Engine::Transform* child : holder->children()) {
        Engine::Destroy(child->gameObject());
    }
}

void GameManager::SetActiveTut(bool active) {
    if (tutContent) {
        tutContent->SetActive(active);
    }
}

void GameManager::AddScore(int value) {
    Score += value;
}

// Adds to this manager's own totals and does not touch the player data. Kinds other than Coin and
// Diamond are ignored.
void GameManager::CollectResources(Halvek::SaveData::eData kind, int amount) {
    if (kind == Halvek::SaveData::eData::Coin) {
        CoinCollected += amount;
    } else if (kind == Halvek::SaveData::eData::Diamond) {
        DiamondCollected += amount;
    }
}
