#pragma once

#include <functional>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/BaseUI.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine

class DecorController;

// The views of the gameplay scene's one camera rig.
enum class CamPosType { Home = 0, Collection = 1, Decor = 2, Auction = 3 };

// The home side of the gameplay scene: moves the camera rig, the work table and the gun between
// the home view, the level view, the smashing view and the rooms' collection and decor views, and
// decides when the scene starts whether the level opens at once or the home menu does. Theme 1
// uses noelRoom and the first pair of room poses; every later theme decor2Room and the second.
//
// A pose is an object beside the one it places (same parent): a view copies the pose's local
// position, rotation and scale. Animated views use linear eases and game time. Main thread only.
class HomeManager : public Halvek::SingletonComponent<HomeManager> {
public:
    // --- Set in the scene ---
    Engine::Ref<Engine::Transform> table;       // the work table
    Engine::Ref<Engine::Transform> gun;         // the water gun
    Engine::Ref<Engine::Transform> camControl;  // the camera rig
    Engine::Ref<Engine::Camera> mainCam;
    Engine::Ref<Engine::Transform> gunHomePos;
    Engine::Ref<Engine::Transform> gunGameplayPos;
    Engine::Ref<Engine::Transform> camGameplayPos;  // the level view, and the home view
    Engine::Ref<Engine::Transform> camSmashEggPos;
    Engine::Ref<Engine::Transform> camCollectionPos;   // theme 1
    Engine::Ref<Engine::Transform> camDecorPos;        // theme 1
    Engine::Ref<Engine::Transform> camCollection2Pos;  // every later theme
    Engine::Ref<Engine::Transform> camDecor2Pos;       // every later theme
    Engine::Ref<Engine::Transform> camAuctionPos;
    Engine::Ref<DecorController> noelRoom;    // theme 1
    Engine::Ref<DecorController> decor2Room;  // every later theme
    Engine::Ref<Engine::GameObject> auctionRoom;
    float transitionTime = 0.5f;  // seconds of the animated view changes
    float homeFOV = 40.0f;
    float gameplayFOV = 40.0f;
    float collectionFOV = 40.0f;
    float decorFOV = 50.0f;
    float auctionFOV = 40.0f;
    // The table's uniform scale in the home view and in the level view.
    float tableHomeScale = 2.0f;
    float tableGameplayScale = 3.0f;
    // Run by CamSetup(Home) before the rig takes camGameplayPos: the scene's hook that fits the
    // level view to the item now on the turntable (it may move camGameplayPos and set the two
    // fields of view). Unset, the pose stays as the scene placed it.
    std::function<void(HomeManager&)> fitGameplayView;
    // Builds the auction hall (sets auctionRoom, camAuctionPos and auctionFOV); run once, by the
    // first auction view, when the scene leaves the hall to then.
    std::function<void(HomeManager&)> buildAuctionRoom;
    // Builds the next piece of the collection rooms and returns whether pieces are left; set by
    // a scene that leaves its rooms to after its start (the last piece sets noelRoom,
    // decor2Room and the room poses and fields of view). The pieces are built one a frame from
    // kRoomsAfterSeconds (real time) after Start, or all at once by the first room view or
    // room lookup that comes sooner (EnsureRooms).
    std::function<bool(HomeManager&)> buildRoomsStep;
    static constexpr double kRoomsAfterSeconds = 1.0;

    // The daily reward is due (CheckShowPopup).
    bool isShowDaily = false;

    // --- Flags that outlive scene loads within one run ---
    // Open the level at once when the scene starts (first play, in-level replay).
    static inline bool startGame = false;
    // "app_open" has been sent in this run.
    static inline bool openGame = false;
    // Open the collection over the home view at the next popup check (after a won level).
    static inline bool isShowCollection = false;

    // The home view: table and gun (and the field of view when `setCam`) animate to it; with
    // `pushUI` the home menu opens (when the registry has none, the level opens instead).
    void HomeSetup(bool pushUI, bool setCam);
    // The level view: table, gun and field of view animate to it; with `pushUI` the level
    // screen opens.
    void GameplaySetup(bool pushUI);
    // Jumps the rig to a view at once and shows or hides the props and rooms (the auction view
    // builds the hall first when it is still to be built).
    void CamSetup(CamPosType type);
    // Animates the rig between the current theme's cabinets (false) and its room (true) over
    // transitionTime; `callback` runs when the field of view arrives.
    void CamCollectionSetup(bool openDecor, std::function<void()> callback = {});
    // The rig moves to the smashing pose after 0.5 s (true) or back to the level pose at once
    // (false), in 1 s.
    void SmashEggSetup(bool active);
    // The rig on `target`'s pose at once, the field of view to `fov` over transitionTime.
    void SetCamByPos(Engine::Transform* target, float fov);

    // The current theme's poses and room (theme 1: the first set); the rooms are built first
    // when they are still to be built.
    Engine::Transform* GetCamCollectionPos();
    Engine::Transform* GetCamDecorPos();
    DecorController* GetDecorRoom();
    // Builds what is left of the rooms now.
    void EnsureRooms();

    // Shows a screen through the registry, or, when the game does not have that screen yet,
    // warns once per run and returns nullptr (nothing else happens).
    static Halvek::UIManager::BaseUI* OpenScreen(eUIName name,
                                                 const Halvek::UIManager::UIArgs& args = {});
    // Forgets which missing screens were warned about (a new run; tests).
    static void ResetScreenWarnings();
    // Whether the registry can show the screen (nothing logged).
    static bool HasScreen(eUIName name);
    // Whether a screen of that name is shown (false for a screen the game does not have).
    static bool IsShowing(eUIName name);

    // Works out whether the daily reward is due, then CheckShowOnlyPopup.
    void CheckShowPopup();
    // Opens the collection, else the daily reward, when due.
    void CheckShowOnlyPopup();
    void ShowCollection();
    void ShowDaily();

protected:
    // The scene start: a new player goes straight into the level; "app_open" once per run; the
    // rooms left to later start building after kRoomsAfterSeconds.
    void Start() override;

private:
    Engine::Routine BuildRoomsLater();
};
