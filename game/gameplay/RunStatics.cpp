/*
 * Writes start values into static members of the game's classes, then empties the static events
 * and the event hub's listeners, and ends with the language and the device identifier. Members of
 * a living object, such as PlayerController's isPressing, are not written here.
 */
#include "game/gameplay/RunStatics.h"

#include "game/Canvas/SplashSceneManager.h"
#include "game/Canvas/TimeManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/GameData/Scripts/SaveUtility.h"
#include "game/ads/API.h"
#include "game/ads/CanvasDetechBanner.h"
#include "game/config/LanguageManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/Localization.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/home/CollectionManager.h"
#include "game/home/DecorHint.h"
#include "game/home/HomeManager.h"
#include "game/promotion/MoregameManager.h"

void ResetRunStatics() {
    HomeManager::startGame = false;
    HomeManager::openGame = false;
    HomeManager::isShowCollection = false;
    HomeManager::ResetScreenWarnings();
    CollectionManager::itemCollected = nullptr;
    DecorHint::onDone = nullptr;
    API::IsBannerShowing = false;
    API::isFirstOpenTime = false;
    CanvasDetechBanner::isShowBanner = false;
    MoregameManager::IsMoregameLoaded = false;
    SplashSceneManager::trackingPermissionChecked = false;
    TimeManager::isPause = false;
    GameData::allDataLoaded = false;
    Cleaner::clean = 0.0f;
    GameManager::nextItemWash = nullptr;
    // Repeats the initializer in PlayerController.h, so the two have to change together; a new
    // static also needs its own line in this function to be put back.
    PlayerController::typeControlGun = 0;
    // An object that lives through this call has to subscribe again before it hears these events.
    GameManager::OnGameStart.Clear();
    GameManager::OnGameOver.Clear();
    Cleaner::OnClean.Clear();
    Cleaner::OnWashDone.Clear();
    Cleaner::OnFoamPassDone.Clear();
    Cleaner::OnStreamScale.Clear();
    PlayerController::OnPerfectChange.Clear();
    PlayerController::OnGunSwitch.Clear();
    PlayerController::OnFingerDown.Clear();
    Halvek::EventDispatcher::ClearAllListener();
    Halvek::Localization::Reset();
    LanguageManager::startLanguage.clear();
    Halvek::SaveData::SaveUtilityBase::sDeviceUDID.clear();
}
