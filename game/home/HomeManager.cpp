/*
 * Places the camera rig, table and gun for the scene's views: CamSetup jumps there at once and
 * switches rooms, while the other setups mostly start linear tweens. Start chooses between level
 * and home, then the popup check may open a screen over that view. The collection rooms are built
 * in pieces through buildRoomsStep, by a routine over several frames or at once by EnsureRooms,
 * which the pose and room lookups call first. Screens open through the registry, with CanShow
 * guarding the ones the game may lack.
 */
#include "game/home/HomeManager.h"

#include <set>
#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "engine/Tween/Tween.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/analytics/TrackingManager.h"
#include "game/core/DateTime.h"
#include "game/home/DecorController.h"

namespace {

using Halvek::UIManager::BaseUI;
using Halvek::UIManager::CanvasManager;
using Halvek::UIManager::UIArgs;

// Seconds of the moves to and from the smashing view, and the wait before the move there.
constexpr float kSmashMoveSeconds = 1.0f;
constexpr float kSmashMoveDelay = 0.5f;

// The screen of that name through the registry; nullptr when it has none (the registry logs
// that) or when the scene has no registry.
BaseUI* Push(eUIName name, const UIArgs& args = {}) {
    if (!CanvasManager::IsInstanceValid()) {
        Engine::Log::Warning("HomeManager: no screen registry to open {}", ToString(name));
        return nullptr;
    }
    return CanvasManager::Instance()->Push(name, args);
}

// Whether the registry can show the screen (nothing logged); a screen the game does not have yet
// is warned about once per run.
std::set<eUIName>& WarnedScreens() {
    static std::set<eUIName> warned;
    return warned;
}

bool CanShow(eUIName name) {
    CanvasManager* registry = CanvasManager::TryInstance();
    if (registry && registry->HasScreen(name)) {
        return true;
    }
    // insert reports true only for a name not yet in the set, so the same missing screen is logged
    // once and then refused silently.
    if (WarnedScreens().insert(name).second) {
        Engine::Log::Warning("The game has no {} screen yet; it is not opened", ToString(name));
    }
    return false;
}

void PlaceOn(Engine::Transform* object, const Engine::Transform* pose) {
    // With no pose the object stays where it stands, so a scene may leave a pose out.
    if (!object || !pose) {
        return;
    }
    object->SetLocalPosition(pose->localPosition());
    object->SetLocalRotation(pose->localRotation());
    object->SetLocalScale(pose->localScale());
}

// Moves, turns and scales `object` to `pose` over `seconds`, linear.
void AnimateTo(Engine::Transform* object, const Engine::Transform* pose, float seconds) {
    if (!object || !pose) {
        return;
    }
    Engine::Tween::LocalMove(object, pose->localPosition(), seconds).SetEase(Engine::Ease::Linear);
    Engine::Tween::LocalRotate(object, pose->localRotation(), seconds)
        .SetEase(Engine::Ease::Linear);
    Engine::Tween::Scale(object, pose->localScale(), seconds).SetEase(Engine::Ease::Linear);
}

void AnimateFieldOfView(Engine::Camera* camera, float fov, float seconds) {
    if (camera) {
        Engine::Tween::FieldOfView(camera, fov, seconds).SetEase(Engine::Ease::Linear);
    }
}

const char* ViewName(CamPosType type) {
    switch (type) {
        case CamPosType::Home:
            return "Home";
        case CamPosType::Collection:
            return "Collection";
        case CamPosType::Decor:
            return "Decor";
        case CamPosType::Auction:
            return "Auction";
    }
    return "?";
}

}  // namespace

void HomeManager::Start() {
    if (GameData::IsInstanceValid()) {
        GameData* data = GameData::Instance();
        // The flag becomes true once a first start has been handled, so false here marks a new
        // player, who goes straight to the level.
        if (!data->FirstPlay()) {
            data->SetFirstDay(Halvek::DateTime::Now().DayOfYear());
            data->SetFirstPlay(true);
            startGame = true;
        }
    }
    if (buildRoomsStep) {
        StartRoutine(BuildRoomsLater(), "rooms");
    }
    if (startGame) {
        GameplaySetup(true);
    } else {
        HomeSetup(true, true);
    }
    // Must follow the view setup: a due collection jumps the camera, ends the field of view tween
    // started by HomeSetup and pops the home menu it pushed.
    CheckShowPopup();
    if (!openGame) {
        // Set before the tracking check, so a later scene load in this run doesn't come back here.
        openGame = true;
        if (Halvek::Analytics::TrackingManager::IsInstanceValid()) {
            Halvek::Analytics::TrackingManager::Instance()->TrackEvent(
                "app_open", {{"open_hour", std::to_string(Halvek::DateTime::Now().Hour())}});
        }
    }
}

void HomeManager::HomeSetup(bool pushUI, bool setCam) {
    if (table) {
        Engine::Tween::Scale(table.Get(), tableHomeScale, transitionTime)
            .SetEase(Engine::Ease::Linear);
    }
    AnimateTo(gun.Get(), gunHomePos.Get(), transitionTime);
    if (setCam) {
        AnimateFieldOfView(mainCam.Get(), homeFOV, transitionTime);
    }
    // The single true is the animate argument read by HomeMenuBase::Init; having no second
    // argument marks this as a plain opening, not a return from a level.
    if (pushUI && !Push(eUIName::HomeMenu, {true})) {
        Engine::Log::Info("HomeManager: no home menu to open; the level opens instead");
        GameplaySetup(true);
    }
}

void HomeManager::GameplaySetup(bool pushUI) {
    if (table) {
        Engine::Tween::Scale(table.Get(), tableGameplayScale, transitionTime)
            .SetEase(Engine::Ease::Linear);
    }
    AnimateTo(gun.Get(), gunGameplayPos.Get(), transitionTime);
    AnimateFieldOfView(mainCam.Get(), gameplayFOV, transitionTime);
    // The home menu passes false, because it pushes the level screen itself once it has closed.
    if (pushUI) {
        Push(eUIName::GameplayMenu);
    }
}

namespace {

void SetRoomShown(DecorController* room, bool shown) {
    if (room) {
        room->gameObject()->SetActive(shown);
    }
}

int CurrentTheme() {
    // Without game data the first theme is used.
    return GameData::IsInstanceValid() ? GameData::Instance()->CurrentTheme() : 1;
}

}  // namespace

void HomeManager::EnsureRooms() {
    // Clearing the finished step makes later calls return at once, and also ends a BuildRoomsLater
    // that is still waiting.
    while (buildRoomsStep) {
        if (!buildRoomsStep(*this)) {
            buildRoomsStep = {};
        }
    }
}

Engine::Routine HomeManager::BuildRoomsLater() {
    co_await Engine::WaitRealtime(kRoomsAfterSeconds);
    // The step is tested again after each wait, since a room lookup may have built the rest
    // meanwhile. With three pieces the step returns true, true, false: one piece in each of three
    // frames, then the loop ends.
    while (buildRoomsStep) {
        if (!buildRoomsStep(*this)) {
            buildRoomsStep = {};
        }
        co_await Engine::NextFrame();
    }
}

Engine::Transform* HomeManager::GetCamCollectionPos() {
    // Has to come before the refs are read, because a scene that builds its rooms late sets them
    // only with the last piece.
    EnsureRooms();
    return CurrentTheme() == 1 ? camCollectionPos.Get() : camCollection2Pos.Get();
}

Engine::Transform* HomeManager::GetCamDecorPos() {
    EnsureRooms();
    return CurrentTheme() == 1 ? camDecorPos.Get() : camDecor2Pos.Get();
}

DecorController* HomeManager::GetDecorRoom() {
    EnsureRooms();
    return CurrentTheme() == 1 ? noelRoom.Get() : decor2Room.Get();
}

void HomeManager::CamSetup(CamPosType type) {
    // A room view set at once wins over view animations still running (the home view's field
    // of view, a move between the rooms), which would otherwise carry the camera off it.
    if (type != CamPosType::Home) {
        if (camControl) {
            Engine::Tween::Kill(camControl.Get());
        }
        if (mainCam) {
            Engine::Tween::Kill(mainCam.Get());
        }
    }
    Engine::Transform* pose = nullptr;
    float fov = homeFOV;
    switch (type) {
        case CamPosType::Home:
            // The hook runs before the pose is read, as it may move it.
            if (fitGameplayView) {
                fitGameplayView(*this);
            }
            pose = camGameplayPos.Get();
            // Read again although fov already starts as homeFOV: the hook above may have changed
            // the field since.
            fov = homeFOV;
            // The refs are used directly rather than through GetDecorRoom, so going home doesn't
            // force rooms that are still pending to be built.
            SetRoomShown(noelRoom.Get(), false);
            SetRoomShown(decor2Room.Get(), false);
            if (auctionRoom) {
                auctionRoom->SetActive(false);
            }
            break;
        case CamPosType::Collection:
        case CamPosType::Decor: {
            const bool decor = type == CamPosType::Decor;
            // The lookup goes first because it may build the rooms, and the last piece can set the
            // fields of view read on the next line.
            pose = decor ? GetCamDecorPos() : GetCamCollectionPos();
            fov = decor ? decorFOV : collectionFOV;
            if (DecorController* room = GetDecorRoom()) {
                SetRoomShown(room, true);
                room->TakeShelves();
                room->SetIsOpening(decor);
            }
            break;
        }
        case CamPosType::Auction:
            if (!auctionRoom && buildAuctionRoom) {
                // The hook is moved out and the member emptied before the call, so a nested or
                // later auction view can't build the hall twice. The explicit reset is needed
                // because a moved-from std::function has an unspecified state.
                const auto build = std::move(buildAuctionRoom);
                buildAuctionRoom = {};
                build(*this);
            }
            // Read only after the build, which is what sets the pose and auctionFOV.
            pose = camAuctionPos.Get();
            fov = auctionFOV;
            SetRoomShown(noelRoom.Get(), false);
            SetRoomShown(decor2Room.Get(), false);
            if (auctionRoom) {
                auctionRoom->SetActive(true);
            }
            break;
    }
    // A missing pose leaves the rig in place, yet the rooms, the gun and the field of view still
    // change to the new view.
    if (!pose) {
        Engine::Log::Warning("HomeManager: the scene has no pose for the {} view", ViewName(type));
    }
    PlaceOn(camControl.Get(), pose);
    if (gun) {
        // The gun snaps to its home pose for all views but shows only in the home one. A
        // GameplaySetup called afterwards moves it on from there.
        PlaceOn(gun.Get(), gunHomePos.Get());
        gun->gameObject()->SetActive(type == CamPosType::Home);
    }
    if (mainCam) {
        mainCam->fieldOfView = fov;
    }
}

// Shows no room and moves no shelves, unlike CamSetup, so it suits a move within a room that is
// already shown.
void HomeManager::CamCollectionSetup(bool openDecor, std::function<void()> callback) {
    Engine::Transform* target = openDecor ? GetCamDecorPos() : GetCamCollectionPos();
    const float fov = openDecor ? decorFOV : collectionFOV;
    if (DecorController* room = GetDecorRoom()) {
        room->SetIsOpening(openDecor);
    }
    Engine::Transform* rig = camControl.Get();
    if (rig && target) {
        Engine::Tween::LocalMove(rig, target->localPosition(), transitionTime)
            .SetEase(Engine::Ease::Linear);
        Engine::Tween::LocalRotate(rig, target->localRotation(), transitionTime)
            .SetEase(Engine::Ease::Linear);
    }
    if (Engine::Camera* camera = mainCam.Get()) {
        // The callback hangs on this tween, which lasts as long as the two rig moves, so it is
        // called even when the rig or the target pose is missing.
        auto tween = Engine::Tween::FieldOfView(camera, fov, transitionTime);
        tween.SetEase(Engine::Ease::Linear);
        if (callback) {
            tween.OnComplete(std::move(callback));
        }
    } else if (callback) {
        // With no camera there is no tween to complete, so the callback runs before this method
        // returns.
        callback();
    }
}

void HomeManager::SmashEggSetup(bool active) {
    Engine::Transform* rig = camControl.Get();
    Engine::Transform* pose = active ? camSmashEggPos.Get() : camGameplayPos.Get();
    if (!rig || !pose) {
        return;
    }
    // Going in, the rig arrives 0.5 + 1.0 = 1.5 s after the call; coming back, after 1.0 s. The
    // field of view is left alone.
    const float delay = active ? kSmashMoveDelay : 0.0f;
    Engine::Tween::LocalMove(rig, pose->localPosition(), kSmashMoveSeconds)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(delay);
    Engine::Tween::LocalRotate(rig, pose->localRotation(), kSmashMoveSeconds)
        .SetEase(Engine::Ease::Linear)
        .SetDelay(delay);
}

void HomeManager::SetCamByPos(Engine::Transform* target, float fov) {
    // Only position and rotation are copied, not scale. Without a target the rig stays, but the
    // field of view still animates.
    if (Engine::Transform* rig = camControl.Get(); rig && target) {
        rig->SetLocalPosition(target->localPosition());
        rig->SetLocalRotation(target->localRotation());
    }
    AnimateFieldOfView(mainCam.Get(), fov, transitionTime);
}

void HomeManager::ResetScreenWarnings() {
    WarnedScreens().clear();
}

bool HomeManager::HasScreen(eUIName name) {
    CanvasManager* registry = CanvasManager::TryInstance();
    return registry && registry->HasScreen(name);
}

bool HomeManager::IsShowing(eUIName name) {
    // HasScreen comes first because it also proves that the registry exists before Instance() is
    // used.
    return HasScreen(name) && CanvasManager::Instance()->IsShowing(name);
}

BaseUI* HomeManager::OpenScreen(eUIName name, const UIArgs& args) {
    if (!CanShow(name)) {
        return nullptr;
    }
    return CanvasManager::Instance()->Push(name, args);
}

void HomeManager::CheckShowPopup() {
    isShowDaily = false;
    if (GameData::IsInstanceValid()) {
        const GameData* data = GameData::Instance();
        // Due when a level has been unlocked, the stored claim day isn't today and the reward
        // counter is at most 6. Claimed on day 40 with the counter at 3, it is due on day 41; with
        // the counter at 7 it isn't.
        isShowDaily = data->LevelUnlocked() >= 1 &&
                      data->DayClamReward() != Halvek::DateTime::Now().DayOfYear() &&
                      data->DayDailyReward() <= 6;
    }
    CheckShowOnlyPopup();
}

void HomeManager::CheckShowOnlyPopup() {
    // One popup per check. When the collection wins, isShowDaily stays set, so a later
    // CheckShowOnlyPopup can still open the daily reward.
    if (isShowCollection) {
        ShowCollection();
    } else if (isShowDaily) {
        ShowDaily();
    }
}

void HomeManager::ShowCollection() {
    // Cleared before the screen check, so a game without this screen doesn't try again at the next
    // check.
    isShowCollection = false;
    if (!CanShow(eUIName::CollectionPopup)) {
        return;
    }
    // The camera moves only once the screen is known to exist; otherwise the home view would be
    // lost with nothing opened over it.
    CamSetup(CamPosType::Collection);
    Push(eUIName::CollectionPopup, {true});
    if (CanvasManager::IsInstanceValid()) {
        CanvasManager::Instance()->Pop(eUIName::HomeMenu);
    }
}

void HomeManager::ShowDaily() {
    isShowDaily = false;
    if (CanShow(eUIName::DailyRewardPopup)) {
        Push(eUIName::DailyRewardPopup);
    }
}
