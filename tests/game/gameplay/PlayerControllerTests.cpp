/*
 * Drives the gun controller through the touch panel's own pointer handlers, on a small physical
 * scene whose distances are chosen so that each expected value can be worked out by hand. A press
 * and a drag go from PlayerInput to PlayerController, which moves the aim, turns the gun, casts
 * the stream and feeds the cleaner on the following frames; the tests then read the transforms,
 * effects, sounds and flow state this leaves. Pointer calls change the press state at once, but
 * movement, effects and painting need a step of the test world, so most checks come after one. The
 * level flow component is disabled, and the tests raise its static notifications and set its state
 * by hand.
 */
#include "game/gameplay/PlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/HeadlessAudioBackend.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Physics/Collider.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/Primitives.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "game/Audio/AudioAsset.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/AudioPlayer.h"
#include "game/Audio/MixerAudioManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayLevelFixture.h"
#include "game/gameplay/PlayerInput.h"

namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::UI::PointerEventData;
using namespace Halvek::Audio;

// A layer index, not a mask: the object takes 12 as it is, while the cleaner's field gets 1
// shifted left by 12, which is 4096.
constexpr int kBubbleLayer = 12;
constexpr float kScreenHeight = 960.0f;
// Screen pixels of drag per world unit of aim movement (the drag gain and the panel's scale).
constexpr float kPixelsPerAimUnit =
    kScreenHeight / (PlayerInput::kDragUnitsPerScreenHeight * PlayerController::kDragGain);

// Compares by the distance between the points, not axis by axis. A NaN in either vector fails the
// check too, since no comparison with NaN is true.
void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
    EXPECT_LT(glm::length(a - b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                             << b.x << ", " << b.y << ", " << b.z << ")";
}

// Degrees between two directions of any non-zero length. Rounding can lift the dot product of two
// nearly parallel unit vectors just above 1, where acos gives NaN, hence the clamp.
float AngleBetween(glm::vec3 a, glm::vec3 b) {
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

std::shared_ptr<const Engine::AnimatorController> GunStates() {
    auto idle = std::make_shared<Engine::AnimationClip>("Idle", true);
    auto switching = std::make_shared<Engine::AnimationClip>("Switch");
    switching->Event(0.45f, "EventOnSwitchGun").Event(1.0f, "EventOnEndSwitchGun");
    auto c = std::make_shared<Engine::AnimatorController>("Gun");
    c->AddBool("switchGun").AddBool("showGun").AddBool("hideGun");
    c->AddState("Shown", idle);
    c->AddState("Switching", switching);
    c->AddTransition("Shown", "Switching").If("switchGun");
    c->AddTransition("Switching", "Shown").IfNot("switchGun").ExitTime(1.0f);
    return c;
}

// A mono clip at 8000 samples a second: 2 seconds give 16000 samples, all of the constant value
// 0.1.
std::shared_ptr<const Engine::AudioClip> Clip(const char* name, float seconds) {
    return Engine::AudioClip::Create(
        name, 1, 8000, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f));
}

// A small level: the camera 6 units in front of a washable box (2 x 3, its middle on the rest
// aim), a wall behind it, and the gun on the camera rig, 1.5 units ahead and a little low,
// pointing straight ahead. In the stream's way at rest stand a guard on the gun's own barrel, a
// soap bubble and a trigger, none of which may stop the stream. The saved data, the level flow
// and the audio service are there; the cleaner is the scene's.
class PlayerControllerTest : public ::testing::Test {
protected:
    // The level fixture closes its own build scope, so the config and the player data are awake
    // before the rest is built. Everything after it sits in a second scope that closes when this
    // method returns; components therefore wake with the references assigned below already in
    // place. Adding a component and wiring it outside the scope would let it wake with null
    // fields.
    void SetUp() override {
        Engine::Screen::SetSize(540, static_cast<int>(kScreenHeight));
        level = std::make_unique<GameplayTest::LevelFixture>();
        data = level->data;
        Engine::World::BuildScope scope(Engine::World::Current());
        BuildAudio();
        flow = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The tests hand the flow its target and raise its notifications themselves: its own
        // level set-up (at Start) stays out of the way.
        flow->SetEnabled(false);
        flow->tutContent = GameObject::Create("TutContent");

        // The rig carries both the camera and the gun. With the gun's root at local (0.3, -0.5,
        // 1.5), the gun stands at (0.3, 2.0, -4.5) in the world, and a shot straight ahead runs
        // along x 0.3, y 2.0.
        Transform* rig = GameObject::Create("CameraRig")->transform();
        rig->SetPosition({0.0f, 2.5f, -6.0f});
        GameObject* cameraObject = GameObject::Create("Main Camera", rig);
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Engine::Camera>();
        BuildGun(rig);

        // The box reaches from -1 to 1 on x, 1 to 4 on y, and has its front face at z -0.25. Those
        // bounds decide which drags in the tests stay on the item and which leave it.
        item = GameObject::Create("Item");
        item->SetTag(PlayerController::kWashableTag);
        item->transform()->SetPosition(PlayerController::kRestAim);
        item->AddComponent<Engine::BoxCollider>()->SetSize({2.0f, 3.0f, 0.5f});
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0.0f, 2.5f, 3.0f});
        // Its top edge is at y 22.5, so a sideways drag off the item still hits something, while a
        // steep enough upward one hits nothing.
        wall->AddComponent<Engine::BoxCollider>()->SetSize({40.0f, 40.0f, 0.2f});
        GameObject* bubble = GameObject::Create("Bubble");
        bubble->SetLayer(kBubbleLayer);
        // The bubble, and the trigger below, are centred on the straight line from the gun at x
        // 0.3, y 2.0, both nearer to it than the item's face. A cast that failed to skip either
        // would end the stream short and change its measured length.
        bubble->transform()->SetPosition({0.3f, 2.0f, -1.0f});
        bubble->AddComponent<Engine::SphereCollider>()->SetRadius(0.2f);
        GameObject* trigger = GameObject::Create("Trigger");
        trigger->transform()->SetPosition({0.3f, 2.0f, -2.0f});
        auto* zone = trigger->AddComponent<Engine::BoxCollider>();
        zone->SetSize({1.0f, 1.0f, 0.2f});
        zone->SetIsTrigger(true);

        GameObject* controllerObject = GameObject::Create("GameController");
        cleaner = controllerObject->AddComponent<Cleaner>();
        cleaner->bubbleLayer = 1u << kBubbleLayer;
        controller = controllerObject->AddComponent<PlayerController>();
        controller->waterGun = gun.waterGun;
        controller->shootPoint = gun.shootPoint;
        controller->startShotPoint = gun.startShotPoint;
        controller->splashParticles = gun.splash;
        controller->waterStream = gun.stream;
        controller->waterVFX = gun.waterVFX;
        controller->foamVFX = gun.foamVFX;
        controller->posControl = gun.posControl;
        controller->gunWaterPar = gun.waterIdle;
        controller->gunFoamPar = gun.foamIdle;
        controller->animator = gun.animator;
        controller->waterIdle = gun.idleLoop;
        controller->waterHit = gun.hitLoop;
        for (GameObject* skin : gun.skins) {
            controller->listSkinGun.emplace_back(skin);
        }

        // The level screen's touch panel.
        GameObject* canvas = GameObject::Create<Engine::UI::RectTransform>("Canvas");
        canvas->AddComponent<Engine::UI::Canvas>();
        aim = GameObject::Create<Engine::UI::RectTransform>("Aim", canvas->transform());
        controller->aimUI = aim;
        input = GameObject::Create<Engine::UI::RectTransform>("TouchPanel", canvas->transform())
                    ->AddComponent<PlayerInput>();
    }

    // Builds the sound service with one clip for each sound the tests look up. The clip names
    // "Spray" and "Firework" are the keys the headless recorder is asked for later, so renaming a
    // clip here breaks those lookups without a compile error.
    void BuildAudio() {
        auto mixer = Engine::AudioMixer::Create("MasterMixer");
        mixer->ExposeVolume("Master", mixer->masterGroup());
        mixer->ExposeVolume("Music", mixer->AddGroup("Music"));
        mixer->ExposeVolume("SoundFX", mixer->AddGroup("SoundFX"));
        GameObject* playerObject = GameObject::Create("AudioPlayer");
        auto* mixerManager = playerObject->AddComponent<MixerAudioManager>();
        mixerManager->masterMixer = mixer;
        auto* music = GameObject::Create("Music", playerObject->transform())
                          ->AddComponent<Engine::AudioSource>();
        auto* effects = GameObject::Create("SoundFX", playerObject->transform())
                            ->AddComponent<Engine::AudioSource>();
        auto* player = playerObject->AddComponent<AudioPlayer>();
        player->mixerAudioManager = mixerManager;
        player->musicSpeaker = music;
        player->soundSpeaker = effects;
        auto asset = std::make_shared<AudioAsset>();
        asset->soundAsset.push_back({"spray", eSoundName::LongSpray, {Clip("Spray", 2.0f)}});
        asset->soundAsset.push_back({"firework", eSoundName::Firework, {Clip("Firework", 1.0f)}});
        GameObject::Create("AudioManager")->AddComponent<AudioManager>()->Serializers = asset;
    }

    // Fills the `gun` struct, from which SetUp then wires the controller; it must run first. The
    // effects that belong to a running stream begin inactive and the splash does not play on
    // awake, so finding them on later shows that the controller switched them on.
    void BuildGun(Transform* rig) {
        GameObject* root = GameObject::Create("Gun", rig);
        root->transform()->SetLocalPosition({0.3f, -0.5f, 1.5f});
        gun.waterGun = GameObject::Create("WaterGun", root->transform())->transform();
        gun.waterGun->SetLocalEulerAngles({0.0f, -20.0f, 0.0f});  // off the aim at first
        gun.startShotPoint = GameObject::Create("StartShotPoint", root->transform())->transform();
        for (int skin = 0; skin < 3; ++skin) {
            gun.skins.push_back(GameObject::Create("Skin" + std::to_string(skin), gun.waterGun));
        }
        GameObject* guard = GameObject::Create("BarrelGuard", gun.skins[0]->transform());
        // With the muzzle at 0.4 and this guard at 0.6 along the barrel, the guard stands in front
        // of the point the stream leaves from. The controller has to ignore the gun's own
        // colliders to shoot past it.
        guard->transform()->SetLocalPosition({0.0f, 0.0f, 0.6f});
        guard->AddComponent<Engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.1f});
        gun.shootPoint = GameObject::Create("ShootPoint", gun.waterGun)->transform();
        gun.shootPoint->SetLocalPosition({0.0f, 0.0f, 0.4f});
        gun.stream = GameObject::Create("WaterStream", gun.shootPoint);
        gun.stream->SetActive(false);
        gun.waterVFX = GameObject::Create("WaterVFX", gun.shootPoint);
        gun.waterVFX->SetActive(false);
        gun.foamVFX = GameObject::Create("FoamVFX", gun.shootPoint);
        gun.foamVFX->SetActive(false);
        gun.waterIdle = GameObject::Create("GunWaterIdle", gun.waterGun);
        gun.foamIdle = GameObject::Create("GunFoamIdle", gun.waterGun);
        gun.foamIdle->SetActive(false);
        gun.splash = GameObject::Create("Splash")->AddComponent<Engine::ParticleSystem>();
        gun.splash->main.playOnAwake = false;
        gun.posControl = GameObject::Create("PosControl")->transform();
        gun.idleLoop = root->AddComponent<Engine::AudioSource>();
        gun.hitLoop = root->AddComponent<Engine::AudioSource>();
        gun.animator = root->AddComponent<Engine::Animator>();
        gun.animator->SetController(GunStates());
    }

    // The touch panel's events, as the event system sends them (finger 0 unless said).
    PointerEventData Pointer(glm::vec2 position, int finger = 0) {
        PointerEventData e;
        e.pointerId = finger;
        e.position = position;
        return e;
    }
    // Calls the panel's handler directly, with no raycast or event queue between, so the press
    // state can be checked right after it and before any frame has run.
    void Press(glm::vec2 at, int finger = 0) {
        PointerEventData e = Pointer(at, finger);
        input->OnPointerDown(e);
    }
    void MoveTo(glm::vec2 to, int finger = 0) {
        PointerEventData e = Pointer(to, finger);
        input->OnDrag(e);
    }
    void Lift(glm::vec2 at, int finger = 0) {
        PointerEventData e = Pointer(at, finger);
        input->OnPointerUp(e);
    }
    // A press at the screen's middle, a move of `pixels`, `frames` frames held there, no release.
    void Hold(glm::vec2 pixels, int frames = 1) {
        // The finger is still down when this returns. Callers that want a new drag lift it first,
        // and the gesture always starts at the screen's middle, so `pixels` is the whole drag.
        Press(middle);
        MoveTo(middle + pixels);
        test.Step(frames);
    }
    // Steps until the gun has turned to the aim (a few frames at most) and the stream follows.
    void Settle() { test.Step(30); }

    // Also checks that the two loops have the same volume, so every reading of the spray volume
    // covers both sources.
    float SprayVolume() const {
        EXPECT_EQ(gun.idleLoop->volume(), gun.hitLoop->volume());
        return gun.idleLoop->volume();
    }
    Engine::HeadlessAudioBackend& recorder() { return *Engine::AudioSystem::Get().headless(); }
    // Looks only at the latest recorded play: one without an end time is still sounding. Earlier
    // plays that ended do not count, and no play at all means false.
    bool SprayPlaying() {
        const auto plays = recorder().PlaysOf("Spray");
        return !plays.empty() && !plays.back().endTime;
    }

    // Plain pointers to the parts BuildGun creates; nothing here deletes them.
    struct Gun {
        Transform* waterGun = nullptr;
        Transform* shootPoint = nullptr;
        Transform* startShotPoint = nullptr;
        Transform* posControl = nullptr;
        GameObject* stream = nullptr;
        GameObject* waterVFX = nullptr;
        GameObject* foamVFX = nullptr;
        GameObject* waterIdle = nullptr;
        GameObject* foamIdle = nullptr;
        Engine::ParticleSystem* splash = nullptr;
        Engine::AudioSource* idleLoop = nullptr;
        Engine::AudioSource* hitLoop = nullptr;
        Engine::Animator* animator = nullptr;
        std::vector<GameObject*> skins;
    };

    // Declared first so that the world exists before SetUp builds in it and, as members are
    // destroyed in reverse order, outlives the level fixture.
    Engine::Testing::TestWorld test;
    // Half of the 540 by 960 screen that SetUp sets; a change of one needs the other.
    const glm::vec2 middle{270.0f, 480.0f};
    std::unique_ptr<GameplayTest::LevelFixture> level;
    GameData* data = nullptr;
    GameManager* flow = nullptr;
    Engine::Camera* camera = nullptr;
    Gun gun;
    GameObject* item = nullptr;
    GameObject* aim = nullptr;
    Cleaner* cleaner = nullptr;
    PlayerController* controller = nullptr;
    PlayerInput* input = nullptr;
};

// SetUp never gives the panel its controller, so the first frame has to bind it. The drag is 96 /
// 960 of 0.85 units, which is 0.085, and the gain of 14 turns that into 1.19. The hit point
// checked here is no point in the scene: it is the direction from the start point to the aim,
// stretched to length 100.
TEST_F(PlayerControllerTest, TheTouchPanelBindsTheControllerAndADragMovesTheAimFourteenFold) {
    test.Step();
    ASSERT_EQ(input->playerController.Get(), controller);
    Hold({0.0f, 96.0f});
    EXPECT_TRUE(controller->isPressing);
    // 96 px of a 960 px screen is 0.085 world units of drag, 1.19 units of aim.
    ExpectNear(controller->valueDistance, {0.0f, 0.085f, 0.0f}, 1e-4f);
    ExpectNear(controller->mousePos, PlayerController::kRestAim + glm::vec3(0.0f, 1.19f, 0.0f));
    ExpectNear(controller->hitPoint,
               glm::normalize(controller->mousePos - gun.startShotPoint->position()) * 100.0f);
    Lift(middle + glm::vec2(0.0f, 96.0f));
    EXPECT_FALSE(controller->isPressing);
}

// The limits are -6.5 to 6 on x and -1 to 20 on y. The last case lies just inside two of them: the
// rest height 2.5 plus 17.4 is 19.9, which must come through unchanged.
TEST_F(PlayerControllerTest, TheAimStopsAtItsLimitsOnXAndYOnly) {
    struct Case {
        glm::vec2 dragAimUnits;  // how far the drag would move the aim
        glm::vec3 aim;
    };
    const glm::vec3 rest = PlayerController::kRestAim;
    for (const Case& c :
         {Case{{20.0f, 0.0f}, {6.0f, rest.y, 0.0f}}, Case{{-20.0f, 0.0f}, {-6.5f, rest.y, 0.0f}},
          Case{{0.0f, 30.0f}, {0.0f, 20.0f, 0.0f}}, Case{{0.0f, -10.0f}, {0.0f, -1.0f, 0.0f}},
          Case{{5.9f, 17.4f}, {5.9f, 19.9f, 0.0f}}}) {
        SCOPED_TRACE(testing::Message() << c.dragAimUnits.x << ", " << c.dragAimUnits.y);
        test.Step();
        Hold(c.dragAimUnits * kPixelsPerAimUnit);
        ExpectNear(controller->mousePos, c.aim);
        Lift(middle);
        // A finished drag can leave the offset moved, so it is put back; otherwise each case would
        // start from the end of the one before.
        controller->mouseOffset = rest;
    }
    // The camera looks down a little: a drag up then also moves the aim away, unclamped on z.
    camera->transform()->SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    // At 30 degrees down the camera's up vector is (0, 0.866, 0.5), so 4 units of upward drag
    // become about 3.46 up and 2 away.
    Hold({0.0f, 4.0f * kPixelsPerAimUnit});
    ExpectNear(controller->mousePos, rest + glm::vec3(0.0f, 4.0f * 0.866f, 4.0f * 0.5f));
}

// The drag of (0.3, -0.5) puts the aim at (0.3, 2.0, 0), level with the gun, so the hit point is
// (0, 0, 100). Seen from the gun that is slightly left and down, which is why the expected contact
// is computed from the muzzle's real forward vector.
TEST_F(PlayerControllerTest, TheGunTurnsToTheAimInBoundedStepsAndTheStreamEndsOnTheItem) {
    test.Step();
    // Aimed straight along the view, through the bubble and the trigger.
    Hold(glm::vec2(0.3f, -0.5f) * kPixelsPerAimUnit, 1);
    const glm::vec3 target = controller->hitPoint - gun.waterGun->position();
    // One frame moves the forward vector 10 units towards a target 100 units away: part way.
    const float afterOne = AngleBetween(gun.waterGun->forward(), target);
    EXPECT_GT(afterOne, 0.01f);
    // The gun began about 20 degrees off, so a smaller angle shows that it turned the right way,
    // and the lower bound above shows that it did not snap there in one frame.
    EXPECT_LT(afterOne, 20.0f);
    Settle();
    EXPECT_LT(AngleBetween(gun.waterGun->forward(), target), 0.01f);

    // The stream passes the gun's own barrel guard, the bubble and the trigger.
    const glm::vec3 from = gun.shootPoint->position();
    const glm::vec3 along = gun.shootPoint->forward();
    // Roughly from z -4.1 to -0.25, so about 3.85 units. The stream's z scale is 0.6 of that, near
    // 2.31; a stop at the trigger or the bubble would give a clearly smaller value.
    const float distance = (-0.25f - from.z) / along.z;  // to the item's front face
    const glm::vec3 hit = from + along * distance;
    EXPECT_NEAR(gun.stream->transform()->localScale().z, distance * 0.6f, 1e-3f);
    ExpectNear(gun.splash->transform()->position(), hit - controller->direction * 0.3f);
    EXPECT_TRUE(gun.splash->isPlaying());
    EXPECT_TRUE(gun.stream->activeSelf());
    EXPECT_TRUE(gun.waterVFX->activeSelf());
    EXPECT_FALSE(gun.foamVFX->activeSelf());
    EXPECT_EQ(controller->GetWaterVFX(), gun.waterVFX);
    EXPECT_EQ(SprayVolume(), 1.0f);
    EXPECT_TRUE(SprayPlaying());
    EXPECT_TRUE(aim->activeSelf());

    Lift(middle);
    test.Step();
    EXPECT_FALSE(gun.stream->activeSelf());
    EXPECT_FALSE(gun.waterVFX->activeSelf());
    EXPECT_FALSE(gun.splash->isPlaying());
    EXPECT_EQ(SprayVolume(), 0.0f);
    EXPECT_FALSE(SprayPlaying()) << "the spray sound stops with the finger";
    EXPECT_FALSE(aim->activeSelf());
}

// Perfect turns on at the level's first contact with the item and, once lost, stays off until the
// next game start. Sweeping off the item loses it, and so does lifting the finger.
TEST_F(PlayerControllerTest, PerfectOnlyOnTheFirstHitOfTheItemInALevel) {
    test.Step();
    std::vector<bool> raised;
    auto listener = Engine::Callback<void(bool)>([&](bool show) { raised.push_back(show); });
    // The event is static and the listener writes to a local vector, so it has to be removed again
    // before the test returns.
    PlayerController::OnPerfectChange += listener;
    GameManager::OnGameStart.Invoke();
    EXPECT_FALSE(controller->Perfect());

    Hold({0.0f, 0.0f});
    EXPECT_TRUE(controller->Perfect());
    // Off the item onto the wall: gone, and it does not come back on the item again.
    MoveTo(middle + glm::vec2(3.0f * kPixelsPerAimUnit, 0.0f));
    Settle();
    EXPECT_FALSE(controller->Perfect());
    EXPECT_EQ(SprayVolume(), 1.0f) << "the stream still sounds off the item";
    // Here canSpray reads true while the stream is off the item and false once it washes,
    // independently of the spray volume, which stays at 1 in both places.
    EXPECT_TRUE(AudioManager::Instance()->canSpray) << "but the washing sound is not repeated";
    const glm::vec2 backOn = middle + glm::vec2(0.0f, 0.2f * kPixelsPerAimUnit);
    MoveTo(backOn);
    Settle();
    EXPECT_FALSE(AudioManager::Instance()->canSpray) << "washing again";
    EXPECT_FALSE(controller->Perfect());
    Lift(backOn);
    test.Step();

    // The next level: the first hit counts again, and lifting the finger ends it.
    GameManager::OnGameStart.Invoke();
    Hold({0.0f, 0.0f});
    EXPECT_TRUE(controller->Perfect());
    Lift(middle);
    EXPECT_FALSE(controller->Perfect());
    test.Step();
    PlayerController::OnPerfectChange -= listener;
    // Two trues for two levels: returning to the item in the first level adds none. Two falses
    // stand side by side, so the event is also raised when the value has not changed, and
    // listeners must cope with repeats.
    EXPECT_EQ(raised, (std::vector<bool>{false, true, false, false, true, false}));
}

// Mode 0 starts the second drag where the first ended, at (1, 3, 0). Modes 1 and 2 start it at the
// rest aim (0, 2.5, 0), and mode 2 also turns the gun back while no finger is down.
TEST_F(PlayerControllerTest, ControlModesDecideWhereTheSecondDragStarts) {
    const glm::vec3 rest = PlayerController::kRestAim;
    const glm::vec3 firstDrag(1.0f, 0.5f, 0.0f);
    struct Case {
        int mode;
        glm::vec3 secondStart;
        bool gunEasesBack;
    };
    for (const Case& c :
         {Case{0, rest + firstDrag, false}, Case{1, rest, false}, Case{2, rest, true}}) {
        SCOPED_TRACE(c.mode);
        PlayerController::typeControlGun = c.mode;
        controller->mouseOffset = rest;
        // The identity rotation, w first: each case begins with the gun straight ahead, so the
        // turn measured afterwards comes from its own drag alone.
        gun.waterGun->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        test.Step();
        Hold(glm::vec2(firstDrag) * kPixelsPerAimUnit, 20);
        Lift(middle + glm::vec2(firstDrag) * kPixelsPerAimUnit);
        const glm::vec3 turned = gun.waterGun->forward();
        test.Step(10);
        const float turnLeft = AngleBetween(gun.waterGun->forward(), glm::vec3(0, 0, 1));
        if (c.gunEasesBack) {
            // 5 % of the remaining turn per frame: 0.95^10 of it is left.
            EXPECT_NEAR(turnLeft, AngleBetween(turned, glm::vec3(0, 0, 1)) * 0.5987f, 0.02f);
        } else {
            ExpectNear(gun.waterGun->forward(), turned, 1e-5f);
        }

        // A press far from the first one, without a move: the aim must depend on the stored offset
        // and not on where the finger lands.
        Press({100.0f, 100.0f});
        test.Step();
        ExpectNear(controller->mousePos, c.secondStart);
        Lift({100.0f, 100.0f});
        test.Step();
    }
}

// The first drag and its release move the stored offset away from rest, which gives the notice
// something to reset. The second hold keeps the spray sounding, so its stop can be seen while the
// finger is still down.
TEST_F(PlayerControllerTest, GameOverStopsTheSprayAndPutsTheAimBackOnceALevel) {
    test.Step();
    Hold(glm::vec2(0.5f, 0.5f) * kPixelsPerAimUnit, 5);
    Lift(middle);
    Hold({0.0f, 0.0f}, 5);
    ASSERT_NE(controller->mouseOffset, PlayerController::kRestAim);
    ASSERT_TRUE(SprayPlaying());

    GameManager::OnGameOver.Invoke(3);
    EXPECT_FALSE(controller->isPressing);
    ExpectNear(controller->mouseOffset, PlayerController::kRestAim);
    EXPECT_FALSE(aim->activeSelf());
    EXPECT_EQ(SprayVolume(), 0.0f);
    EXPECT_FALSE(SprayPlaying());
    test.Step();
    EXPECT_EQ(recorder().PlaysOf("Firework").size(), 1u);

    // Already over (the level flow set isGameOver): a second notice changes nothing.
    flow->state.isGameOver = true;
    // A value the reset would never leave behind, so a second reset would show at once. The
    // unchanged firework count covers the sound in the same way.
    controller->mouseOffset = glm::vec3(1.0f);
    GameManager::OnGameOver.Invoke(3);
    test.Step();
    ExpectNear(controller->mouseOffset, glm::vec3(1.0f));
    EXPECT_EQ(recorder().PlaysOf("Firework").size(), 1u);
}

// Follows the switch along its clip. After 10 frames the water gun is still in place; a further
// 0.4 s passes the event at 0.45, which swaps the effects while input stays blocked; another 0.6 s
// passes the end at 1.0, which clears both isGameOver and the animator's flag. Only then does a
// new press start a stream, now with foam.
TEST_F(PlayerControllerTest, TheGunSwitchIgnoresPressesAndSwapsTheEffectsMidway) {
    test.Step();
    Hold({0.0f, 0.0f});
    controller->SwitchGun();
    EXPECT_FALSE(controller->isPressing) << "the switch lifts the finger";
    EXPECT_TRUE(flow->state.isGameOver);
    EXPECT_TRUE(gun.animator->GetBool("switchGun"));
    Lift(middle);

    // A press while the gun is down does nothing.
    Hold({0.0f, 0.0f}, 10);
    EXPECT_FALSE(controller->isPressing);
    EXPECT_FALSE(gun.stream->activeSelf());
    EXPECT_EQ(SprayVolume(), 0.0f);
    EXPECT_FALSE(aim->activeSelf());
    EXPECT_FALSE(controller->IsFoamGun());
    Lift(middle);

    test.RunFor(0.4);
    EXPECT_TRUE(controller->IsFoamGun()) << "swapped at the clip's lowest point";
    EXPECT_TRUE(gun.foamIdle->activeSelf());
    EXPECT_FALSE(gun.waterIdle->activeSelf());
    EXPECT_TRUE(flow->state.isGameOver);
    test.RunFor(0.6);
    EXPECT_FALSE(flow->state.isGameOver);
    EXPECT_FALSE(gun.animator->GetBool("switchGun"));
    // The gun reports the switch; the level flow holds the input and tells its screen, so the
    // gun needs no level screen.
    EXPECT_FALSE(test.log().Contains(Engine::LogLevel::Error, "is Null"));

    Hold({0.0f, 0.0f});
    EXPECT_TRUE(gun.foamVFX->activeSelf());
    EXPECT_FALSE(gun.waterVFX->activeSelf());
    EXPECT_EQ(controller->GetWaterVFX(), gun.foamVFX);
    Lift(middle);

    // The next level starts with the water gun.
    GameManager::OnGameStart.Invoke();
    EXPECT_FALSE(controller->IsFoamGun());
    EXPECT_TRUE(gun.waterIdle->activeSelf());
    EXPECT_FALSE(gun.foamIdle->activeSelf());
}

// Finger 1 is pressed and dragged a long way while finger 0 holds still, so any leak of its
// position would move the aim off rest. Hiding the panel has to release by itself, since no
// pointer-up will arrive for a panel that is gone.
TEST_F(PlayerControllerTest, OneFingerAimsAtATimeAndAHiddenPanelLetsGo) {
    test.Step();
    Press(middle, 0);
    Press({50.0f, 50.0f}, 1);
    MoveTo({50.0f, 900.0f}, 1);
    test.Step();
    ExpectNear(controller->mousePos, PlayerController::kRestAim);
    Lift({50.0f, 900.0f}, 1);
    EXPECT_TRUE(controller->isPressing) << "the second finger's release is not the first's";

    input->gameObject()->SetActive(false);
    EXPECT_FALSE(controller->isPressing);
    test.Step();
    EXPECT_FALSE(gun.stream->activeSelf());
}

TEST_F(PlayerControllerTest, TheCameraFollowsTheDragALittleAndComesBack) {
    test.Step();
    struct Case {
        glm::vec2 dragWorld;  // world units of drag
        glm::vec3 follow;     // where the camera heads
    };
    for (const Case& c :
         {Case{{0.2f, -0.1f}, {0.5f, -0.25f, 0.0f}}, Case{{3.0f, 1.0f}, {2.0f, 1.6f, 0.0f}},
          Case{{-1.0f, -3.0f}, {-2.0f, -1.6f, 0.0f}}}) {
        SCOPED_TRACE(testing::Message() << c.dragWorld.x << ", " << c.dragWorld.y);
        camera->transform()->SetLocalPosition(glm::vec3(0.0f));
        // Converts with the panel's scale alone, without the aim's gain of 14, because the camera
        // follows the raw drag.
        Hold(c.dragWorld * (kScreenHeight / PlayerInput::kDragUnitsPerScreenHeight), 1);
        // 5 % of the way per frame.
        ExpectNear(camera->transform()->localPosition(), c.follow * 0.05f, 1e-4f);
        test.Step(299);
        ExpectNear(camera->transform()->localPosition(), c.follow, 1e-4f);
        Lift(middle);
        test.Step(300);
        ExpectNear(camera->transform()->localPosition(), glm::vec3(0.0f), 1e-4f);
    }
}

// The item gets a surface the cleaner can paint: a vertical sheet on its front face.
class PlayerControllerCleanerTest : public PlayerControllerTest {
protected:
    // The sheet sits at half the box's depth, so painted points share the collider's front face at
    // z -0.25. Turning it by -90 degrees about x stands the flat plane upright and faces it to the
    // camera.
    void SetUp() override {
        PlayerControllerTest::SetUp();
        GameObject* sheet = GameObject::Create("Surface", item->transform());
        sheet->transform()->SetLocalPosition({0.0f, 0.0f, -0.25f});
        sheet->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
        sheet->AddComponent<Engine::MeshFilter>()->SetMesh(
            Engine::Primitives::Plane({2.0f, 3.0f}, 20));
        // The disabled flow does not choose a target itself, so it is assigned here, before the
        // cleaner is set up on it.
        flow->targetObject = item;
        test.Step();
        cleaner->SetupTargetObject();
    }
};

// The 20 frames give the gun time to turn and paint. The upper bound matters as much as the lower:
// a brush that covered the whole sheet would pass a check for mere progress.
TEST_F(PlayerControllerCleanerTest, TheStreamPaintsWhereItMeetsTheItem) {
    ASSERT_EQ(Cleaner::clean, 0.0f);
    Hold({0.0f, 0.0f}, 20);
    EXPECT_GT(Cleaner::clean, 0.0f);
    EXPECT_LT(Cleaner::clean, 0.5f) << "only around the hit point";
    EXPECT_TRUE(cleaner->listBubblePos.empty()) << "a water level leaves no bubbles";
}

// The four cases cover the item, another collider, no collider and no press. In the third the aim
// is 17 units above rest, and the line from the gun passes over the wall's top at 22.5. The
// countdown may go on only in the first.
TEST_F(PlayerControllerCleanerTest, TheNearWinCountdownPausesUnlessTheStreamIsOnTheItem) {
    struct Case {
        const char* where;
        glm::vec2 aimFromRest;  // world units
        bool press;
        bool countdownGoesOn;
    };
    for (const Case& c : {Case{"on the item", {0.0f, 0.0f}, true, true},
                          Case{"on the wall", {4.0f, 0.0f}, true, false},
                          Case{"over everything", {0.0f, 17.0f}, true, false},
                          Case{"finger up", {0.0f, 0.0f}, false, false}}) {
        SCOPED_TRACE(c.where);
        controller->mouseOffset = PlayerController::kRestAim;
        if (c.press) {
            Hold(c.aimFromRest * kPixelsPerAimUnit, 10);
        }
        // Set after the hold, so that the single frame below decides the result. With 3 seconds
        // left one frame cannot use the countdown up, so a cleared flag means it was paused.
        cleaner->countdownWin = true;
        cleaner->timeWinCountdown = 3.0f;
        test.Step();
        EXPECT_EQ(cleaner->countdownWin, c.countdownGoesOn);
        Lift(middle);
        test.Step();
    }
}

TEST_F(PlayerControllerCleanerTest, TheFoamPassLeavesBubblesOnTheItemOnly) {
    data->SetCurrentLevel(GameplayTest::kFoam);  // in its foam pass
    Hold({0.0f, 0.0f}, 30);
    EXPECT_FALSE(cleaner->listBubblePos.empty());
    for (const glm::vec3& bubble : cleaner->listBubblePos) {
        EXPECT_NEAR(bubble.z, -0.25f, 1e-3f) << "on the item's face";
    }
    // Onto the wall: the gun turns there within a few frames, then no more bubbles.
    MoveTo(middle + glm::vec2(4.0f * kPixelsPerAimUnit, 0.0f));
    test.Step(5);
    // Taken only after the gun has had 5 frames to turn, as the stream may still leave bubbles
    // while it sweeps across the item.
    const std::size_t count = cleaner->listBubblePos.size();
    test.Step(30);
    EXPECT_EQ(cleaner->listBubblePos.size(), count);
}

// The hint is switched on again before every press, so levels 1 and 2 show that the press leaves
// it alone, not merely that it was already hidden.
TEST_F(PlayerControllerTest, APressHidesTheFirstLevelHintOnTheFirstLevelOnly) {
    test.Step();
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        data->SetCurrentLevel(level);
        flow->tutContent->SetActive(true);
        Hold({0.0f, 0.0f});
        EXPECT_EQ(flow->tutContent->activeSelf(), level != 0);
        Lift(middle);
    }
}

// The selection is saved before the first frame, so the first half tests the skin chosen at
// start-up. The second half changes it while running, where the posted event is what makes the
// controller read it again, at once and without a frame.
TEST_F(PlayerControllerTest, TheSelectedSkinShowsAndFollowsTheShop) {
    data->SetGunSelectedID(2);
    test.Step();
    EXPECT_FALSE(gun.skins[0]->activeSelf());
    EXPECT_FALSE(gun.skins[1]->activeSelf());
    EXPECT_TRUE(gun.skins[2]->activeSelf());

    data->SetGunSelectedID(1);
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateShopSkin);
    EXPECT_TRUE(gun.skins[1]->activeSelf());
    EXPECT_FALSE(gun.skins[2]->activeSelf());

    // Disabled, it takes every listener of the refresh with it.
    Halvek::EventDispatcher::RegisterListener(Halvek::EventID::UpdateShopSkin,
                                              Halvek::EventCallback([](auto*, const auto&) {}));
    // The empty listener above does not belong to the controller, yet the count still drops to 0:
    // disabling clears the whole event. Any other component listening to it would have to register
    // again afterwards.
    controller->SetEnabled(false);
    test.Step();
    EXPECT_EQ(Halvek::EventDispatcher::ListenerCount(Halvek::EventID::UpdateShopSkin), 0u);
}

}  // namespace
