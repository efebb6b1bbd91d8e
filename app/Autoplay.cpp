/*
 * Plays the game as a bot with one simulated finger: BeforeFrame makes a decision, the world runs
 * the frame, and AfterFrame counts it and polls the log and the screens. Control moves from
 * waiting for a level to playing it (hammering a rock, washing dirt), then through the popups
 * after the victory and on to the next level, until the phase is Done. Meanwhile a ledger notes
 * what the bot won and was paid, and the save files are compared with it. Finish comes last: it
 * checks the whole run, prints the summary and gives the exit code.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <fmt/core.h>

#include "app/PopupChoice.h"
#include "app/UiTargets.h"
#include "app/WallClock.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Platform/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/UI/Button.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Text.h"
#include "game/Canvas/BaseUI.h"
#include "game/ads/AdsFake.h"
#include "game/config/GameConfig.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/config/RemoteConfigManager.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerInput.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/gameplay/Smashing.h"
#include "game/home/AuctionPopup.h"
#include "game/promotion/MoreGameFullManager.h"
#include "game/rewards/GiftBoxController.h"
#include "game/rewards/GiftBoxPopup.h"
#include "game/rewards/RareRelicPopup.h"
#include "game/rewards/RewardPopupBase.h"
#include "game/rewards/VictoryPopup.h"

namespace Shinebox {
namespace {

using GamePlayState = GameManager::GamePlayState;

// The pointer id that the hand's events carry; the hand's down flag and position describe this one
// pointer.
constexpr int kFinger = 0;
// The strike that frees the item from its rock.
constexpr int kStrikesToFree = 11;
// The stream's reach, as the gun casts it.
constexpr float kStreamLength = 100.0f;
// Pixels the finger keeps from the touch panel's edges before it lifts and presses again.
constexpr float kPanelMargin = 30.0f;
// Frames a popup is given to open before its buttons are pressed, and between two presses.
constexpr long kPopupSettle = 36;
// Frames between two taps on shells in TapShell; at 60 frames a second, 20 frames are a third of a
// second.
constexpr long kBetweenTaps = 20;
// Frames between two reads of the save files while AfterVictory waits for the saved level to
// change; at 60 frames a second that is four reads a second.
constexpr long kSaveReadEvery = 15;
// Seconds the hammer stays on one side of the rock, and of that the swing there.
constexpr double kHammerSideSeconds = 20.0;
// At 4 pixels a frame and 60 frames a second, 3 s of swing ask for 720 pixels of drag; where the
// screen is narrower, Hammer lifts at the edge and presses again to go on.
constexpr double kHammerSwingSeconds = 3.0;
// Seconds of washing without progress after which every patch of the item is looked at.
constexpr double kStallSeconds = 15.0;
// Seconds after a victory with no popup and no missing one before the bot taps shells.
constexpr double kTapAfter = 6.0;
// Seconds the bot waits, after a popup it needs went missing, for the flow to advance anyway.
constexpr double kMissingGrace = 2.0;

// Looked up anew on each call, because a scene load can replace the flow; callers compare the
// result with flow_ to notice a new scene.
GameManager* LiveFlow() {
    return LiveObjectOfType<GameManager>();
}

GameplayMenu* ShownMenu() {
    return LiveObjectOfType<GameplayMenu>();
}

// Gives no point for anything at or behind the camera plane, where x and y would not be a place
// the player sees.
std::optional<glm::vec2> Project(const Engine::Camera& camera, const glm::vec3& world) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // Written as a negated comparison so that a depth that is not a number is turned away too.
    if (!(screen.z > 0.0f)) {
        return std::nullopt;
    }
    return glm::vec2(screen);
}

// The far edges are outside: on a screen 1080 wide, x = 1079.5 is on it and x = 1080 is not.
bool OnScreen(const glm::vec2& point) {
    return point.x >= 0.0f && point.y >= 0.0f &&
           point.x < static_cast<float>(Engine::Screen::width()) &&
           point.y < static_cast<float>(Engine::Screen::height());
}

// Zero when no remote configuration manager is live; StartLevel passes the count to FactsOf.
std::size_t RemoteSkinCount() {
    const auto* remote = LiveObjectOfType<Halvek::RemoteService::RemoteConfigManager>();
    return remote ? remote->GetSkinConfig()->ListTotalSkin.size() : 0;
}

// What a stream from `from` along `direction` meets first, as the gun casts it: triggers, bubbles
// and the gun's own parts are passed over.
std::optional<Engine::RaycastHit> StreamHit(const glm::vec3& from, const glm::vec3& direction,
                                            float length, Engine::LayerMask bubbles,
                                            const Engine::Transform* gun) {
    // The first hit that passes is returned without sorting, so the answer is the nearest one only
    // as long as RaycastAll lists its hits from near to far.
    for (const Engine::RaycastHit& hit :
         Engine::Physics::RaycastAll(from, direction, length, Engine::Physics::kAllLayers)) {
        const Engine::Collider* collider = hit.collider;
        // The layer is an index and the mask a set of bits, hence the shift: layer 5 tests the bit
        // of value 32.
        if (collider->isTrigger() || (bubbles & (1u << collider->gameObject()->layer())) != 0 ||
            (gun && collider->transform()->IsChildOf(gun))) {
            continue;
        }
        return hit;
    }
    return std::nullopt;
}

// The transform of the item's mesh that the cleaner paints.
Engine::Transform* PaintedMeshTransform(Engine::GameObject* item,
                                        const std::shared_ptr<Engine::Mesh>& mesh) {
    if (!item || !mesh) {
        return nullptr;
    }
    for (Engine::MeshFilter* filter : item->GetComponentsInChildren<Engine::MeshFilter>(true)) {
        // Compares the pointers, not the geometry, so two parts of an item with equal shapes are
        // not mixed up. The mesh's vertices are in the space of the transform found here.
        if (filter->mesh() == mesh) {
            return filter->transform();
        }
    }
    return nullptr;
}

// Where the stream from the muzzle goes towards the dirt left (a sample of the dirty vertices):
// how many it reaches, and what it meets first instead, for the message of a level not won.
std::string DirtReachReport(GameManager& flow) {
    // Casts one ray from the muzzle to each sampled dirty vertex and sorts the results into
    // reached, nothing met, or the name of the object in the way. Play adds the text to its time
    // limit message, so a level that stalls shows whether the dirt is hidden or the aim is off.
    PlayerController* gun = LiveObjectOfType<PlayerController>();
    Cleaner* cleaner = LiveObjectOfType<Cleaner>();
    Engine::Transform* muzzle = gun ? gun->shootPoint.Get() : nullptr;
    const std::shared_ptr<Engine::Mesh>& mesh =
        cleaner ? cleaner->paint().mesh() : std::shared_ptr<Engine::Mesh>();
    Engine::Transform* item = PaintedMeshTransform(flow.targetObject.Get(), mesh);
    if (!muzzle || !item) {
        return "no gun or no painted item";
    }
    const glm::vec3 from = muzzle->position();
    const glm::mat4& toWorld = item->localToWorldMatrix();
    const std::vector<glm::vec4>& colors = mesh->colors();
    const std::vector<glm::vec3>& vertices = mesh->vertices();
    std::vector<std::size_t> dirty;
    // Bounded by both arrays, since a mesh may hold fewer colours than vertices.
    for (std::size_t i = 0; i < colors.size() && i < vertices.size(); ++i) {
        if (DirtPicker::IsDirty(colors[i])) {
            dirty.push_back(i);
        }
    }
    std::map<std::string, int> met;
    int reached = 0;
    int tried = 0;
    // Thins the rays out to a few hundred: 1500 dirty vertices give a step of 5 and 300 rays.
    // Below 600 the step stays 1, so the most that can be cast is 599.
    const std::size_t step = std::max<std::size_t>(1, dirty.size() / 300);
    for (std::size_t k = 0; k < dirty.size(); k += step) {
        ++tried;
        const glm::vec3 point = glm::vec3(toWorld * glm::vec4(vertices[dirty[k]], 1.0f));
        const glm::vec3 toPoint = point - from;
        const float distance = glm::length(toPoint);
        // A vertex at the muzzle has no direction to cast along and is counted under "nothing".
        // The ray runs one cleaning radius past the vertex, so a surface lying slightly behind it
        // is still met.
        const auto hit = distance > 1e-4f
                             ? StreamHit(from, toPoint, distance + cleaner->cleaningRadius,
                                         cleaner->bubbleLayer, gun->waterGun.Get())
                             : std::nullopt;
        // Must come before the tag test, which needs a hit with an object.
        if (!hit || !hit->gameObject()) {
            ++met["nothing"];
        } else if (hit->gameObject()->CompareTag("ToClean") &&
                   glm::distance(hit->point, point) < 0.5f * cleaner->cleaningRadius) {
            // Only a hit within half a cleaning radius of the vertex counts. A hit farther off is
            // on another side of the item that hides the vertex, and it is counted under that
            // object's name below.
            ++reached;
        } else {
            ++met[hit->gameObject()->name()];
        }
    }
    std::string others;
    for (const auto& [name, count] : met) {
        others += fmt::format("{}{} {}", others.empty() ? "" : ", ", name, count);
    }
    std::string turntables;
    for (const PlayerMovement* podium : LiveObjectsOfType<PlayerMovement>(true)) {
        // The turning part may be a child of the podium; without one the podium's own transform
        // gives the angle.
        const Engine::Transform* part =
            podium->rotateObject ? podium->rotateObject.Get() : podium->transform();
        turntables += fmt::format(
            "{}{} {}{} at {:.0f} degrees{}", turntables.empty() ? "" : ", ",
            podium->gameObject()->name(), podium->GetAutoRotate() ? "turning" : "still",
            podium->isActiveAndEnabled() ? "" : " (inactive)", part->localEulerAngles().y,
            podium == flow.Podium() ? " (the level's)" : "");
    }
    return fmt::format("{} dirty vertices; of {} tried the stream reaches {}{}; turntables: {}",
                       dirty.size(), tried, reached,
                       others.empty() ? "" : ", and meets first: " + others, turntables);
}

// A point of the screen where the finger meets no interface element (3D objects only).
std::optional<glm::vec2> FreePoint() {
    // Searches outwards from the middle in square rings, each step 3 % of the width and 4 % of the
    // height. On a screen of 1000 by 2000 the first ring lies 30 pixels to the sides and 80 up and
    // down; the last, ring 5, reaches 150 and 400. No point is returned when interface elements
    // cover all of them.
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    for (int ring = 0; ring < 6; ++ring) {
        for (int i = -ring; i <= ring; ++i) {
            for (const glm::vec2 step : {glm::vec2(i, -ring), glm::vec2(i, ring),
                                         glm::vec2(-ring, i), glm::vec2(ring, i)}) {
                const glm::vec2 point(w * 0.5f + step.x * w * 0.03f, h * 0.5f + step.y * h * 0.04f);
                if (OnScreen(point) && !Engine::UI::EventSystem::RaycastTop(point)) {
                    return point;
                }
            }
        }
    }
    return std::nullopt;
}

// Names a control by its object and its label, for choosing among a popup's buttons.
std::string ControlName(const Engine::UI::Selectable& control) {
    // The label is added only when it differs from the object's name: an object Open labelled OPEN
    // becomes Open "OPEN". ContinuePress chooses by these names and NoteGrantedSkin searches the
    // press text made from them, so a change of format reaches both.
    std::string name = control.gameObject()->name();
    if (const auto* label = control.gameObject()->GetComponentInChildren<Engine::UI::Text>();
        label && label->text() != name) {
        name += " \"" + label->text() + "\"";
    }
    return name;
}

// Levels are counted from 0 in the code and from 1 for the reader: index 0 is "level 1 (index 0)".
std::string LevelName(int index) {
    return fmt::format("level {} (index {})", index + 1, index);
}

// The screens shown besides the level screen, with their pressable controls, for a message.
std::string DescribePopups() {
    // A control belongs to a screen when it hangs below it in the hierarchy; a control outside
    // each screen listed here is left out of the text.
    std::string text;
    const std::vector<Pressable> pressables = VisiblePressables();
    for (Halvek::UIManager::BaseUI* screen : LiveObjectsOfType<Halvek::UIManager::BaseUI>()) {
        if (dynamic_cast<GameplayMenu*>(screen)) {
            continue;
        }
        std::string controls;
        for (const Pressable& pressable : pressables) {
            if (pressable.control->transform()->IsChildOf(screen->transform())) {
                controls += (controls.empty() ? "" : ", ") + ControlName(*pressable.control);
            }
        }
        text += fmt::format("; {} is shown (controls: {})", screen->gameObject()->name(),
                            controls.empty() ? "none" : controls);
    }
    return text;
}

}  // namespace

// Does not lift a finger that is already down: callers release first, as Click does. The point is
// kept because Release lifts the finger where it last was.
void Autoplay::Hand::Press(glm::vec2 point) {
    Engine::Input::PointerDown(kFinger, point);
    down = true;
    at = point;
}

void Autoplay::Hand::Move(glm::vec2 point) {
    Engine::Input::PointerMove(kFinger, point);
    at = point;
}

// Does nothing when the finger is up, so the steps can call it freely whenever they need the
// finger off the screen.
void Autoplay::Hand::Release() {
    if (down) {
        Engine::Input::PointerUp(kFinger, at);
        down = false;
    }
}

// Only presses now; the next BeforeFrame lifts the finger through releaseNext. The world thus runs
// one frame with the finger down in between, and sees a press and a release in separate frames.
void Autoplay::Hand::Click(glm::vec2 point) {
    Release();
    Press(point);
    releaseNext = true;
}

// The hooks hold this object's address, so the bot must stay where it was built: a copy or a move
// would leave them steering the old one. The helper bots' initialisers read settings_, which
// therefore has to be declared before them.
Autoplay::Autoplay(Settings settings)
    : settings_(std::move(settings)),
      home_(settings_.seed,
            HomeBot::Hooks{[this](glm::vec2 p) { hand_.Click(p); },
                           [this](glm::vec2 p) { hand_.Press(p); },
                           [this](glm::vec2 p) { hand_.Move(p); }, [this] { hand_.Release(); },
                           [this] { return TryReadProgress(); },
                           [this](std::string why) { Fail(std::move(why)); }}),
      extras_(ExtrasBot::Hooks{[this](glm::vec2 p) { hand_.Click(p); }, [this] { hand_.Release(); },
                               [this] {
                                   return std::optional<SaveFiles>(
                                       SaveFiles(settings_.dataFolder, settings_.deviceId));
                               },
                               [this](std::string why) { Fail(std::move(why)); }},
              settings_.seed),
      tour_(settings_.seed, TourBot::Hooks{[this](glm::vec2 p) { hand_.Click(p); }}) {
    // The seed also decides which way the aim's first probes go.
    AimSteer::Settings aim;
    // Bit 2 turns the probe's direction round and bits 3 and 4 set the pace. With bits = 20
    // (binary 10100), bit 2 is set, so the probe is negated, and (20 >> 3) & 3 is 2, which gives a
    // pick every 12 frames.
    const std::uint32_t bits = SeedBits(settings_.seed);
    aim.probe = (bits & 4u) != 0 ? -aim.probe : aim.probe;
    // ... and how often the bot picks where to wash next (10 to 13 frames).
    pickEvery_ = 10 + static_cast<long>((bits >> 3) & 3u);
    steer_ = AimSteer(aim);
    // Where the run starts, before the game has written anything of it.
    if (std::optional<SavedProgress> progress = TryReadProgress()) {
        runStart_ = *progress;
    }
    // Marks the last analytics event before this run, so that CheckRunAtEnd counts only later
    // ones. This needs the bot to be built before the first scene is loaded, as RunApp does.
    runStartEvent_ = LastEventLine(settings_.dataFolder);
    const SaveFiles saves(settings_.dataFolder, settings_.deviceId);
    try {
        // Read now because the run itself may change the flag. The check at the end uses it to
        // decide which screens the bot should have visited.
        consentAsked_ = !saves.Exists("GDPRShowed") || !saves.Bool("GDPRShowed");
    } catch (const std::exception&) {
        consentAsked_ = true;  // unreadable: the game starts from its defaults
    }
}

Autoplay::~Autoplay() = default;

// An empty result has two meanings: no save exists yet, which is quiet, or the files could not be
// read, which has already called Fail and set the phase to Done. Callers that go on working
// afterwards must look at the phase.
std::optional<SavedProgress> Autoplay::TryReadProgress() {
    const SaveFiles saves(settings_.dataFolder, settings_.deviceId);
    if (!saves.Exists("CurrentLevel")) {
        return std::nullopt;
    }
    try {
        return ReadProgress(saves);
    } catch (const std::exception& error) {
        Fail(fmt::format("the save files cannot be read: {}", error.what()));
        return std::nullopt;
    }
}

// Ends the run with a failure: the phase becomes Done, the loop sees Finished after this frame,
// and Finish returns 1 because failures_ is not empty. It returns to its caller like any other
// method, so the caller has to leave by itself.
void Autoplay::Fail(std::string why) {
    std::printf("autoplay: FAILED: %s\n", why.c_str());
    std::fflush(stdout);
    failures_.push_back(std::move(why));
    hand_.Release();
    phase_ = Phase::Done;
}

// Ends the run early without a failure, when the game asks for a screen that is not built. Finish
// then skips the checks of the whole run, and still returns 0 if nothing else failed.
void Autoplay::Stop(std::string why) {
    std::printf("autoplay: stopping: %s\n", why.c_str());
    std::fflush(stdout);
    stoppedAt_ = std::move(why);
    hand_.Release();
    phase_ = Phase::Done;
}

// The order matters: a pending lift goes first, then ads, which cover the game, and only then the
// step of the current phase. Each of the first two uses up the frame, so the finger has one user
// at a time.
void Autoplay::BeforeFrame(Engine::World& /*world*/) {
    if (!haveBefore_) {
        // The saved state the run starts from (a first run has no files yet: the defaults).
        if (std::optional<SavedProgress> progress = TryReadProgress()) {
            before_ = *progress;
        }
        haveBefore_ = true;
    }
    // Stamped before the pending release below, so that the frame a click was held in counts as a
    // press. AfterVictory measures its patience from here.
    if (hand_.down) {
        lastPress_ = frame_;
    }
    // The second half of a Click. The frame does nothing else, which keeps a new press from
    // following the lift at once.
    if (hand_.releaseNext) {
        hand_.releaseNext = false;
        hand_.Release();
        return;
    }
    // While an ad is up the phase's step does not run, but frame_ goes on counting, so ads use up
    // the time limits of the phases too.
    if (phase_ == Phase::Done || CloseAd()) {
        return;
    }
    switch (phase_) {
        case Phase::WaitLevel:
            WaitLevel();
            break;
        case Phase::Play:
            if (GameManager* flow = flow_.Get()) {
                Play(*flow);
            } else {
                Fail(fmt::format("{}: the level flow went away during play",
                                 LevelName(level_.index)));
            }
            break;
        case Phase::AfterVictory:
            // The flow may be null here, unlike in play: the scene may have been replaced since
            // the victory, and AfterVictory looks up the live flow itself.
            AfterVictory(flow_.Get());
            break;
        case Phase::Done:
            break;
    }
}

// Runs after the world's frame, so frame_ is already the number of the next decision. The log is
// polled before the missing screens are taken, so that those asked for in this frame are among
// them.
void Autoplay::AfterFrame(Engine::World& /*world*/) {
    ++frame_;
    watch_.Poll();
    visits_.Sample();
    const GameManager* flow = flow_.Get();
    // The flow can reach victory in the frame just run while the phase still says Play until the
    // next BeforeFrame. Without the second test, a screen asked for in that very frame would be
    // lost.
    const bool won =
        phase_ == Phase::AfterVictory ||
        (phase_ == Phase::Play && flow && flow->gameplayStatus == GamePlayState::victory);
    // The list is emptied even when no level is won, so that a screen asked for earlier is not
    // taken for the way on after a later victory.
    for (std::string& screen : watch_.TakeMissingPushes()) {
        if (won) {
            missingAfterVictory_.push_back(std::move(screen));
            // Keeps the frame of the first missing screen, from which the grace time runs; later
            // ones do not prolong it.
            if (missingSince_ < 0) {
                missingSince_ = frame_;
            }
        }
    }
}

bool Autoplay::Finished() const {
    return phase_ == Phase::Done;
}

// Returns true as long as an ad or promotion is up, whether or not it could be closed in this
// frame, so that the caller leaves the game beneath alone.
bool Autoplay::CloseAd() {
    bool adUp = false;
    for (AdsFake* ad : LiveObjectsOfType<AdsFake>()) {
        // Banners are told apart by their object's name and do not hold up the bot.
        if (ad->gameObject()->name().find("Banner") != std::string::npos) {
            continue;
        }
        adUp = true;
        Engine::UI::Button* close = ad->closeButton.Get();
        // The close button may still be waiting for the countdown; adUp is set already, so the
        // result is true even if nothing can be pressed.
        if (!ad->closeButtonShown() || !close) {
            continue;
        }
        if (std::optional<glm::vec2> point = PressPointOf(close->gameObject())) {
            hand_.Click(*point);
            return true;
        }
    }
    // The full-screen promotion of the operator's other games closes like an ad.
    for (MoreGameFullManager* promotion : LiveObjectsOfType<MoreGameFullManager>()) {
        adUp = true;
        Engine::UI::Button* close = promotion->closeBtn.Get();
        if (!close || !close->gameObject()->activeInHierarchy()) {
            continue;
        }
        if (std::optional<glm::vec2> point = PressPointOf(close->gameObject())) {
            hand_.Click(*point);
            return true;
        }
    }
    if (adUp) {
        // Wait for the ad's countdown with the finger lifted.
        hand_.Release();
    }
    return adUp;
}

// Returns true when a popup was pressed or is being waited for, and false when none is open or
// none has a button the bot would press. On false the callers may try something else.
bool Autoplay::PressPopupButton() {
    std::vector<Halvek::UIManager::BaseUI*> popups;
    for (Halvek::UIManager::BaseUI* screen : LiveObjectsOfType<Halvek::UIManager::BaseUI>()) {
        if (!dynamic_cast<GameplayMenu*>(screen)) {
            popups.push_back(screen);
        }
    }
    // With no popup open the settling time starts afresh for the next one.
    if (popups.empty()) {
        popupSeen_ = -1;
        return false;
    }
    if (popupSeen_ < 0) {
        popupSeen_ = frame_;
    }
    // A popup first seen at frame 100 gets its first press at frame 136 at the earliest. The same
    // wait follows each press, because popupSeen_ is set again below.
    if (frame_ - popupSeen_ < kPopupSettle) {
        hand_.Release();
        return true;
    }
    // The top one first: the last in creation order of the highest layer.
    std::stable_sort(popups.begin(), popups.end(), [](const auto* a, const auto* b) {
        // Equal layers compare as neither before the other, so the stable sort leaves them in the
        // order in which LiveObjectsOfType listed them.
        return static_cast<int>(a->uiType) > static_cast<int>(b->uiType);
    });
    const std::vector<Pressable> pressables = VisiblePressables();
    for (Halvek::UIManager::BaseUI* popup : popups) {
        std::vector<Pressable> controls;
        for (const Pressable& pressable : pressables) {
            if (pressable.control->transform()->IsChildOf(popup->transform())) {
                controls.push_back(pressable);
            }
        }
        PopupPress press;
        // The popups with rules of their own come first; the rest get the general choice by button
        // name in ContinuePress.
        if (auto* victory = dynamic_cast<VictoryPopup*>(popup)) {
            press = VictoryPress(*victory, controls);
        } else if (auto* gift = dynamic_cast<GiftBoxPopup*>(popup)) {
            press = GiftPress(*gift, controls);
        } else if (auto* relic = dynamic_cast<RareRelicPopup*>(popup)) {
            press = RelicPress(*relic, controls);
        } else if (auto* auction = dynamic_cast<AuctionPopup*>(popup)) {
            press = AuctionPress(*auction, controls);
        } else {
            press = ContinuePress(controls);
        }
        // A popup that asks to wait also holds back those below it. One that neither waits nor has
        // a press lets the loop go on to the next popup.
        if (press.kind == PopupPress::Kind::Wait) {
            return true;
        }
        if (press.kind == PopupPress::Kind::Press) {
            std::printf("autoplay: %s: %s\n", popup->gameObject()->name().c_str(),
                        press.what.c_str());
            // Before the click, while the popup surely still holds the reward it is about to give.
            NoteGrantedSkin(*popup, press.what);
            hand_.Click(press.point);
            // Give the popup time to close before looking again.
            popupSeen_ = frame_;
            return true;
        }
    }
    return false;
}

namespace {

// Matches the object's exact name, not its label. The result points into the list passed in and is
// good only as long as that list lives unchanged.
const Pressable* ControlNamed(const std::vector<Pressable>& controls, std::string_view name) {
    for (const Pressable& control : controls) {
        if (control.control->gameObject()->name() == name) {
            return &control;
        }
    }
    return nullptr;
}

}  // namespace

// Works in two stages. The first call that finds the chosen button notes the saves, marks the
// victory as paid and presses. From then on it waits for the popup to close, unless the rewarded
// ad did not play, when it takes the plain coins instead.
Autoplay::PopupPress Autoplay::VictoryPress(VictoryPopup& popup,
                                            const std::vector<Pressable>& controls) {
    if (rewards_.victoryPaid) {
        // A rewarded ad that did not play (none was ready) leaves the offer up and the popup
        // open to taps again: the coins are then taken plainly.
        const Engine::GameObject* blocker = popup.blockClickObj.Get();
        // Three signs together mean the ad was refused: the triple offer was chosen, its button is
        // still there, and nothing blocks clicks. While the blocker is active the payment may
        // still be under way.
        const bool adRefused = rewards_.tripled && ControlNamed(controls, "RewardCoin") &&
                               !(blocker && blocker->activeInHierarchy());
        const Pressable* plain = adRefused ? ControlNamed(controls, "NoThanks") : nullptr;
        if (!plain) {
            return {PopupPress::Kind::Wait, {}, {}};  // the coins fly, then it closes
        }
        // FinishLevel then books the coins once and not three times. It also makes adRefused false
        // from now on, so this press happens once.
        rewards_.tripled = false;
        return {PopupPress::Kind::Press, plain->point,
                "pressing \"No thanks\" (the rewarded ad did not play)"};
    }
    // victories_ rises only with a press, so the choice is made from the same numbers in each
    // frame the bot waits for the button.
    const VictoryPick pick = ChooseVictory(victories_, settings_.seed);
    const Pressable* button =
        ControlNamed(controls, pick == VictoryPick::Triple ? "RewardCoin" : "NoThanks");
    if (!button) {
        return {PopupPress::Kind::Wait, {}, {}};  // "no thanks" comes after 3 s
    }
    // Read before the click, so that the difference between the two records is what this popup
    // pays. Both start equal; CloseVictoryWindow later moves the second one on.
    if (std::optional<SavedProgress> progress = TryReadProgress()) {
        victoryBefore_ = *progress;
        victoryAfter_ = *progress;
        victoryWindowOpen_ = true;
    }
    ++victories_;
    rewards_.victoryPaid = true;
    rewards_.tripled = pick == VictoryPick::Triple;
    return {
        PopupPress::Kind::Press, button->point,
        pick == VictoryPick::Triple ? "pressing \"x3\" (a rewarded ad)" : "pressing \"No thanks\""};
}

// Presses Collect when it is there, else opens the box by the button or by a tap on the box
// itself, as the seed and the number of gifts so far decide.
Autoplay::PopupPress Autoplay::GiftPress(GiftBoxPopup& popup,
                                         const std::vector<Pressable>& controls) {
    // Noted in each frame the popup is handled. FinishLevel books it as a gift gun when it is not
    // 0.
    if (const GameManager* flow = GameManager::TryInstance()) {
        rewards_.giftGun = flow->SkinId();
    }
    if (const Pressable* collect = ControlNamed(controls, "Collect")) {
        return {PopupPress::Kind::Press, collect->point, "pressing \"COLLECT\""};
    }
    const Pressable* open = ControlNamed(controls, "Open");
    const GiftBoxController* opening = GiftBoxController::TryInstance();
    // Pressing again while the box opens would do the same step twice.
    if (!open || (opening && opening->Opening())) {
        return {PopupPress::Kind::Wait, {}, {}};  // the box is opening
    }
    if (ChooseGift(gifts_, settings_.seed) == GiftPick::TapBox) {
        // A tap where the player sees the box: the popup's own backdrop must be on top there.
        const GiftBoxController* box = GiftBoxController::TryInstance();
        const Engine::Camera* camera = Engine::Camera::main();
        if (box && box->IsShown() && camera) {
            const std::optional<glm::vec2> point =
                Project(*camera, box->box->transform()->position());
            // A tap lands on whatever interface element is on top at that point. It is made only
            // if that element belongs to this popup and the box really lies under the point;
            // otherwise the bot waits and tests again in the next frame.
            const Engine::GameObject* top =
                point ? Engine::UI::EventSystem::RaycastTop(*point) : nullptr;
            if (point && top && top->transform()->IsChildOf(popup.transform()) &&
                box->IsUnder(*point)) {
                // Counted only when the tap is made, so waiting does not move the bot on to the
                // choice for the next gift.
                ++gifts_;
                return {PopupPress::Kind::Press, *point, "tapping the gift box"};
            }
        }
        return {PopupPress::Kind::Wait, {}, {}};
    }
    ++gifts_;
    return {PopupPress::Kind::Press, open->point, "pressing \"OPEN\""};
}

// The names are listed in the order of the controls, so the index chosen among the names also
// finds the button's point.
Autoplay::PopupPress Autoplay::ContinuePress(const std::vector<Pressable>& controls) {
    std::vector<std::string> names;
    for (const Pressable& control : controls) {
        names.push_back(ControlName(*control.control));
    }
    const int choice = ChooseContinueButton(names);
    if (choice < 0) {
        return {};
    }
    const auto index = static_cast<std::size_t>(choice);
    return {PopupPress::Kind::Press, controls[index].point,
            fmt::format("pressing \"{}\"", names[index])};
}

// Taps the first shell that accepts a tap and is in plain view, and returns whether it did. Tries
// that find no shell do not start the pause between taps.
bool Autoplay::TapShell() {
    if (frame_ < nextTap_) {
        return false;
    }
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        return false;
    }
    for (CrackObjectController* shell : LiveObjectsOfType<CrackObjectController>()) {
        if (!shell->canTap) {
            continue;
        }
        const std::optional<glm::vec2> point = Project(*camera, shell->transform()->position());
        // With an interface element on top, the tap would reach that element and not the shell.
        if (point && OnScreen(*point) && !Engine::UI::EventSystem::RaycastTop(*point)) {
            hand_.Click(*point);
            nextTap_ = frame_ + kBetweenTaps;
            return true;
        }
    }
    return false;
}

// Starts the level only after a flow was seen that is new or not playing. Otherwise, just after a
// press on replay, the old level's flow, which may still say playing, would be taken for the next
// level. In the very first wait flow_ is empty, so any flow counts as new.
void Autoplay::WaitLevel() {
    GameManager* flow = LiveFlow();
    if (flow && flow != flow_.Get()) {
        sawNotPlaying_ = true;  // a new scene's level flow
    }
    if (flow && flow->gameplayStatus != GamePlayState::playing) {
        sawNotPlaying_ = true;
    }
    // The record is tested here because StartLevel uses it without a test of its own.
    if (flow && sawNotPlaying_ && flow->gameplayStatus == GamePlayState::playing &&
        flow->LevelRecord()) {
        StartLevel(*flow);
        return;
    }
    if (Seconds(frame_ - phaseStart_) > settings_.waitLimit) {
        std::string missing;
        for (const std::string& name : watch_.missingScreens()) {
            missing += (missing.empty() ? "" : ", ") + name;
        }
        // No flow at all and a screen known to be missing explain the halt, so the run only stops.
        // Any other wait without a level is a failure, reported with the screens that are open.
        if (!flow && !missing.empty()) {
            Stop(
                fmt::format("no level started within {:.0f} s; the game asked for {}, not built "
                            "yet",
                            settings_.waitLimit, missing));
        } else {
            Fail(fmt::format("no level started within {:.0f} s{}", settings_.waitLimit,
                             DescribePopups()));
        }
        return;
    }
    // The first helper that acts ends the frame, and the later ones and the popups are not tried;
    // this keeps two of them from moving the one finger in the same frame.
    if (tour_.Step(frame_) || extras_.Step(frame_) || home_.Step(frame_)) {
        return;
    }
    PressPopupButton();
}

// Clears what belongs to a single level. A per-level field left out here would carry the last
// level's value into the next one's checks. The flow must have a level record.
void Autoplay::StartLevel(GameManager& flow) {
    flow_ = Engine::Ref<GameManager>(&flow);
    sawNotPlaying_ = false;
    const ItemCollectionInfo& record = *flow.LevelRecord();
    level_ = LevelResult{};
    level_.index = flow.currentLevel;
    level_.kind = KindOf(record);
    facts_ = FactsOf(record, flow.currentLevel, RemoteSkinCount());
    // The level enters the ledger when it begins, not when it is won; FinishLevel marks the last
    // entry as won.
    ledger_.plays.push_back({flow.currentLevel});
    levelStart_ = frame_;
    levelStartTime_ = Engine::Time::timeAsDouble();
    target_.reset();
    pickerMesh_.reset();
    steer_.Forget();
    hammerTime_ = 0.0;
    bestClean_ = 0.0f;
    washFramesSinceProgress_ = 0;
    stalled_ = false;
    missingAfterVictory_.clear();
    missingSince_ = -1;
    popupSeen_ = -1;
    advanced_ = false;
    rewards_ = RewardFacts{};
    auction_ = AuctionFacts{};
    victoryWindowOpen_ = false;
    // Has to follow the reset of rewards_ above, which would wipe the value. Without a remote
    // configuration manager the default stays.
    if (const auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance()) {
        rewards_.bonusDiamonds = remote->GetGameRemote()->BonusDiamondRewardAds;
    }
    phase_ = Phase::Play;
    phaseStart_ = frame_;
}

// The checks run from the most final to the most ordinary: time limit, victory, input held back by
// the game, the hammer phase of a rock, and last the washing.
void Autoplay::Play(GameManager& flow) {
    if (Seconds(frame_ - levelStart_) > settings_.levelTimeLimit) {
        std::string state =
            fmt::format("clean {:.3f} of {:.3f}", Cleaner::clean,
                        flow.LevelRecord() ? flow.LevelRecord()->cleanPercent : 0.0f);
        if (level_.kind == LevelKind::Rock) {
            // Hidden hammers are looked for as well, so that the message can tell a hidden one
            // from none at all, which shows as -1 strikes.
            const HammerController* hammer = LiveObjectOfType<HammerController>(true);
            state += fmt::format(", smashing {}, hammer {}, strikes {}", flow.isSmashingEgg,
                                 hammer && hammer->isActiveAndEnabled() ? "shown" : "hidden",
                                 hammer ? hammer->currCrackCount : -1);
        }
        const GameplayMenu* menu = ShownMenu();
        const bool panelShown =
            menu && menu->playerInput && menu->playerInput->isActiveAndEnabled();
        // "Covered" means that the panel is active but PressPointOf finds no point on it to press,
        // so something lies over it.
        state += fmt::format(
            ", touch panel {}{}, input {}", panelShown ? "shown" : "hidden",
            panelShown && !PressPointOf(menu->playerInput->gameObject()) ? " but covered" : "",
            flow.IsGameOver() ? "held" : "taken");
        Fail(fmt::format("{} ({}) ran past {:.0f} s without a victory ({}; {})",
                         LevelName(level_.index), ToString(level_.kind), settings_.levelTimeLimit,
                         state, DirtReachReport(flow)));
        return;
    }
    // The figures are copied now, while this level's flow holds them; a new scene may replace it
    // before FinishLevel reports them. Setting nextSaveRead_ to this frame makes the first save
    // read due at once.
    if (flow.gameplayStatus == GamePlayState::victory) {
        level_.frames = frame_ - levelStart_;
        level_.gameSeconds = Engine::Time::timeAsDouble() - levelStartTime_;
        level_.stars = flow.starCollected;
        rewards_.stars = flow.starCollected;
        level_.clean = Cleaner::clean;
        hand_.Release();
        phase_ = Phase::AfterVictory;
        phaseStart_ = frame_;
        nextSaveRead_ = frame_;
        return;
    }
    if (flow.IsGameOver()) {
        // The end of a pass or a gun switch: input is ignored now.
        hand_.Release();
        return;
    }
    if (level_.kind == LevelKind::Rock && flow.isSmashingEgg) {
        const HammerController* hammer = LiveObjectOfType<HammerController>();
        // From the eleventh strike on the item is free, so the bot goes on to Wash even if the
        // flow still says it is smashing; there the finger stays up until the touch panel is
        // shown.
        if (hammer && hammer->currCrackCount < kStrikesToFree) {
            Hammer();
            return;
        }
    }
    if (GameplayMenu* menu = ShownMenu()) {
        Wash(flow, *menu);
    } else {
        hand_.Release();
    }
}

// Drags one finger over a free part of the screen, changing its speed with the time spent
// hammering. That time grows only in frames with the finger already down, so presses and lifts do
// not shorten a swing.
void Autoplay::Hammer() {
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    // The hammer needs a press away from the interface. A finger left on the touch panel is lifted
    // in this frame and put down on a free point in the next.
    if (!hand_.down || onPanel_) {
        if (hand_.down) {
            hand_.Release();
            return;
        }
        const std::optional<glm::vec2> point = FreePoint();
        if (!point) {
            return;
        }
        hand_.Press(*point);
        onPanel_ = false;
        return;
    }
    // The hammer turns with the drag, within its limits, and while the finger is down the rock
    // turns under it the further the hammer stands to a side. So: swing the hammer to one side
    // and hold it there, nodding it up and down, and the rock brings its pieces under the probes
    // in turn; now and then swing to the other side. Pixels per frame.
    hammerTime_ += settings_.fixedDt;
    // One cycle is 40 s. At 21 s the right side has lasted 1 s, so the finger moves 4 pixels a
    // frame to the right; at 25 s that side has lasted 5 s, the swing is over, and only the nod
    // remains.
    const double cycle = std::fmod(hammerTime_, 2.0 * kHammerSideSeconds);
    const bool left = cycle < kHammerSideSeconds;
    const double onSide = left ? cycle : cycle - kHammerSideSeconds;
    const float sideways = onSide < kHammerSwingSeconds ? (left ? -4.0f : 4.0f) : 0.0f;
    // Up to 3 pixels a frame either way, with a period of about 7 s (2 pi / 0.9).
    const float nod = 3.0f * std::sin(0.9f * static_cast<float>(hammerTime_));
    const glm::vec2 next = hand_.at + glm::vec2(sideways, nod);
    if (next.x < kPanelMargin || next.y < kPanelMargin || next.x > w - kPanelMargin ||
        next.y > h - kPanelMargin) {
        hand_.Release();  // and press again where the finger is free: the hammer stays put
        return;
    }
    hand_.Move(next);
}

// A closed loop: choose a dirty spot the stream can reach, compare on the screen where the stream
// lands with where the spot is, and let steer_ turn the difference into the next drag. Nothing is
// assumed about how far the gun turns per pixel of drag.
void Autoplay::Wash(GameManager& flow, GameplayMenu& menu) {
    PlayerController* gun = LiveObjectOfType<PlayerController>();
    Cleaner* cleaner = LiveObjectOfType<Cleaner>();
    PlayerInput* input = menu.playerInput.Get();
    Engine::Camera* camera =
        gun && gun->mainCamera ? gun->mainCamera.Get() : Engine::Camera::main();
    Engine::Transform* muzzle = gun ? gun->shootPoint.Get() : nullptr;
    const std::shared_ptr<Engine::Mesh>& mesh =
        cleaner ? cleaner->paint().mesh() : std::shared_ptr<Engine::Mesh>();
    Engine::Transform* item = PaintedMeshTransform(flow.targetObject.Get(), mesh);
    if (!input || !input->isActiveAndEnabled() || !camera || !muzzle || !item) {
        // The touch panel is hidden or the item is not ready to wash (rock phases, set-up).
        hand_.Release();
        return;
    }
    // A new mesh means a new item or stage, and the old target's vertex index would mean nothing
    // in it. The picker works in the mesh's own space, so the radius is divided by the scale: 0.5
    // in the world at scale 2 becomes 0.25. Only the x scale is read, which takes a uniform scale
    // for granted, and the floor avoids a division by zero.
    if (mesh != pickerMesh_) {
        const float scale = std::max(item->lossyScale().x, 1e-6f);
        picker_.Setup(mesh->vertices(), mesh->normals(), cleaner->cleaningRadius / scale);
        pickerMesh_ = mesh;
        target_.reset();
    }
    const Engine::LayerMask bubbles = cleaner->bubbleLayer;
    const Engine::Transform* gunPivot = gun->waterGun.Get();
    const glm::vec3 from = muzzle->position();
    const float radius = cleaner->cleaningRadius;
    const glm::mat4& toWorld = item->localToWorldMatrix();
    // The same test as in DirtReachReport: the first thing met must be the item, within half a
    // cleaning radius of the point. Change both together, or the report will no longer describe
    // what the bot could see.
    const auto reaches = [&](const glm::vec3& point) {
        const glm::vec3 toPoint = point - from;
        const float distance = glm::length(toPoint);
        if (distance < 1e-4f) {
            return false;
        }
        const auto hit = StreamHit(from, toPoint, distance + radius, bubbles, gunPivot);
        return hit && hit->gameObject() && hit->gameObject()->CompareTag("ToClean") &&
               glm::distance(hit->point, point) < 0.5f * radius;
    };
    const std::vector<glm::vec4>& colors = mesh->colors();
    // An index beyond the colours counts as washed, which forces a new pick before the index is
    // used again.
    const bool targetWashed =
        target_ && (static_cast<std::size_t>(target_->vertex) >= colors.size() ||
                    !DirtPicker::IsDirty(colors[static_cast<std::size_t>(target_->vertex)]));
    // Progress must beat the best so far by more than 0.002: from a best of 0.500, 0.501 does not
    // reset the stall count and 0.503 does. Smaller gains still add up, since the best stays where
    // it was.
    if (Cleaner::clean > bestClean_ + 0.002f) {
        bestClean_ = Cleaner::clean;
        washFramesSinceProgress_ = 0;
        // Counts only frames that get this far, so time with the panel hidden or an ad up is not a
        // stall. At 60 frames a second it takes a little over 900 such frames.
        stalled_ = false;
    } else if (!stalled_ && Seconds(++washFramesSinceProgress_) > kStallSeconds) {
        // The patches ranked first may all be out of the stream's reach (hidden behind the
        // item's other parts): from now on until it washes again, every patch is ray-tested.
        stalled_ = true;
        target_.reset();
        std::printf("autoplay: %s: no progress for %.0f s at clean %.3f; looking at every part\n",
                    LevelName(level_.index).c_str(), kStallSeconds,
                    static_cast<double>(Cleaner::clean));
    }
    if (!target_ || targetWashed || frame_ >= nextPick_) {
        // The usual pick passes on the patch being washed, or -1 for none. The stalled one passes
        // -1, so the patch that brought no progress gets no say, and puts the number of all
        // patches in place of the default limit.
        target_ = stalled_
                      ? picker_.Pick(colors, toWorld, from, reaches, -1, 0.6f, picker_.patchCount())
                      : picker_.Pick(colors, toWorld, from, reaches, target_ ? target_->patch : -1);
        nextPick_ = frame_ + pickEvery_;
    } else {
        // The item turns on its turntable.
        target_->world = glm::vec3(
            toWorld * glm::vec4(mesh->vertices()[static_cast<std::size_t>(target_->vertex)], 1.0f));
    }

    Engine::GameObject* panel = input->gameObject();
    // The finger may still be down from the hammer, outside the panel. It is then lifted in this
    // frame and pressed on the panel in the next, and steer_ is told that a new drag begins.
    if (!hand_.down || !onPanel_) {
        if (hand_.down) {
            hand_.Release();
            return;
        }
        if (const std::optional<glm::vec2> point = PressPointOf(panel)) {
            hand_.Press(*point);
            onPanel_ = true;
            steer_.OnPress();
        }
        return;
    }
    if (!target_) {
        return;  // nothing dirty in reach: keep the stream where it is while the item turns
    }
    const glm::vec3 forward = muzzle->forward();
    const auto hit = StreamHit(from, forward, kStreamLength, bubbles, gunPivot);
    // When the stream meets nothing, the point on its line as far away as the target stands in for
    // the hit, so the aim can still be compared on the screen.
    const glm::vec3 aim = hit ? hit->point : from + forward * glm::distance(from, target_->world);
    const std::optional<glm::vec2> measured = Project(*camera, aim);
    const std::optional<glm::vec2> wanted = Project(*camera, target_->world);
    if (!measured || !wanted) {
        return;
    }
    const glm::vec2 next = steer_.Step(hand_.at, *measured, *wanted);
    // The finger has to keep its margin on both sides, so a panel 60 pixels wide or less, or one
    // without a rectangle, has no inside and the finger lifts each time.
    const auto* rect = dynamic_cast<const Engine::UI::RectTransform*>(panel->transform());
    const Engine::UI::Rect area = rect ? rect->worldRect() : Engine::UI::Rect{};
    const bool inside = next.x > area.x + kPanelMargin && next.x < area.xMax() - kPanelMargin &&
                        next.y > area.y + kPanelMargin && next.y < area.yMax() - kPanelMargin;
    if (!inside || !OnScreen(next)) {
        // Lift and press again in the middle: the next drag goes on from the aim reached.
        hand_.Release();
        return;
    }
    hand_.Move(next);
}

// Waits until the saves show the next level and the game plays it, handling visits and popups on
// the way. With a wait limit of 60 s, it fails once more than 60 s have passed since both the
// victory and the last press, or more than 240 s since the victory.
void Autoplay::AfterVictory(GameManager* flow) {
    // The visits at home take their time (ads among them): the game must go on within the wait
    // of the victory or of the bot's last press, and within four waits in all.
    if (Seconds(frame_ - std::max(phaseStart_, lastPress_)) > settings_.waitLimit ||
        Seconds(frame_ - phaseStart_) > 4.0 * settings_.waitLimit) {
        Fail(fmt::format("{} was won, but the game did not go on within {:.0f} s",
                         LevelName(level_.index), Seconds(frame_ - phaseStart_)));
        return;
    }
    if (frame_ >= nextSaveRead_ && !advanced_) {
        nextSaveRead_ = frame_ + kSaveReadEvery;
        if (std::optional<SavedProgress> progress = TryReadProgress()) {
            // The first read that shows another level than the one won is kept as the state after
            // the victory. Reading then stops, so what later popups pay does not get into it.
            if (progress->currentLevel != level_.index) {
                advanced_ = true;
                after_ = *progress;
            }
        }
        // An unreadable save has ended the run inside TryReadProgress; going on would act for a
        // run that is over.
        if (phase_ == Phase::Done) {
            return;
        }
    }
    CloseVictoryWindow(false);
    // The flow went on by itself (a popup's way back): the next level is being played.
    GameManager* live = LiveFlow();
    if (live && (live != flow || live->gameplayStatus != GamePlayState::playing)) {
        sawNotPlaying_ = true;
    }
    // The saved progress must have moved as well, because FinishLevel compares after_, which is
    // only filled then.
    if (live && sawNotPlaying_ && live->gameplayStatus == GamePlayState::playing && advanced_) {
        FinishLevel(true);
        if (phase_ != Phase::Done) {
            StartLevel(*live);
        } else {
            // The game has already begun this level although the bot will not play it, so the
            // ledger has to list the play for its counts to match at the end.
            ledger_.plays.push_back({live->currentLevel});  // the next level has begun
        }
        return;
    }
    // The same order as in WaitLevel: the first one that acts has the finger for this frame. A
    // popup being waited for also ends the frame here.
    if (tour_.Step(frame_) || extras_.Step(frame_) || home_.Step(frame_) || PressPopupButton()) {
        return;
    }
    if (missingAfterVictory_.empty()) {
        // Nothing asked for after a while: the flow may wait for a tap on a shell that cracks.
        if (Seconds(frame_ - phaseStart_) > kTapAfter) {
            TapShell();
        }
        return;
    }
    const std::string& missing = missingAfterVictory_.front();
    if (advanced_) {
        // As the level screen's replay button does: the scene again, with the next level.
        GameplayMenu* menu = ShownMenu();
        Engine::UI::Button* replay = menu ? menu->replayButton.Get() : nullptr;
        if (!replay || !replay->isActiveAndEnabled()) {
            if (Seconds(frame_ - missingSince_) > kMissingGrace) {
                FinishLevel(true);
                Stop(
                    fmt::format("after {} the game asked for {}, not built yet, and the level "
                                "screen has no replay button shown",
                                LevelName(level_.index), missing));
            }
            return;
        }
        // The won level is booked and checked before the press that leaves it. If the check fails,
        // or this was the last level asked for, replay is not pressed.
        FinishLevel(true);
        if (phase_ == Phase::Done) {
            return;
        }
        // The next level has not begun yet at this point, so a fresh read replaces the whole
        // starting state that FinishLevel left.
        if (std::optional<SavedProgress> progress = TryReadProgress()) {
            before_ = *progress;
        }
        // Only as a player could: not through the level screen's overlay.
        const std::optional<glm::vec2> point = PressPointOf(replay->gameObject());
        if (!point) {
            Stop(
                fmt::format("after {} the game asked for {}, not built yet, and the level "
                            "screen's replay button is covered",
                            LevelName(level_.index), missing));
            return;
        }
        std::printf("autoplay: %s is not built yet: pressing replay for the next level\n",
                    missing.c_str());
        hand_.Click(*point);
        // FinishLevel has cleared sawNotPlaying_, so WaitLevel will not take the old flow for the
        // next level while the scene changes.
        phase_ = Phase::WaitLevel;
        phaseStart_ = frame_;
        return;
    }
    if (Seconds(frame_ - missingSince_) > kMissingGrace) {
        // The saved level did not move on, so there is no state after the victory to compare, and
        // the saves are left unchecked.
        FinishLevel(false);
        Stop(fmt::format("{} ({}) was won; the game goes on through {}, which is not built yet",
                         LevelName(level_.index), ToString(level_.kind), missing));
    }
}

// Ends the span in which changes of coins and diamonds are put down to the victory popup. Without
// force it waits until no victory popup is showing; with it the span ends at once. Later calls do
// nothing until VictoryPress opens a new span.
void Autoplay::CloseVictoryWindow(bool now) {
    if (!victoryWindowOpen_) {
        return;
    }
    const bool shown =
        std::ranges::any_of(Engine::World::Current().FindObjectsOfType<VictoryPopup>(),
                            [](const VictoryPopup* popup) { return popup->isShowing(); });
    if (shown && !now) {
        return;
    }
    // If nothing can be read, the state noted at the press stays and the popup counts as having
    // paid nothing.
    if (std::optional<SavedProgress> progress = TryReadProgress()) {
        victoryAfter_ = *progress;
    }
    victoryWindowOpen_ = false;
}

// Books the level just won in the results and the ledger, may let a day pass, and on request
// compares the saves. It can end the run, by a broken rule or because enough levels are won, so
// callers must look at the phase before they start another level.
void Autoplay::FinishLevel(bool checkSaves) {
    results_.push_back(level_);
    if (!ledger_.plays.empty()) {
        RunLedger::Play& play = ledger_.plays.back();
        play.won = true;
        play.relic = facts_.rock;
        play.auctioned = facts_.auctioned;
    }
    if (rewards_.victoryPaid) {
        // Widened to 64 bits before multiplying. If the stars are worth 50 coins, a tripled offer
        // books 150; if the ad was refused, VictoryPress has cleared tripled and 50 are booked.
        ledger_.victoryCoins +=
            static_cast<std::int64_t>(VictoryPopup::CoinsForStars(rewards_.stars)) *
            (rewards_.tripled ? 3 : 1);
    }
    // An item that was put up but not sold brings no coins and does not count as a sale.
    if (auction_.auctioned && auction_.sold) {
        ledger_.auctionCoins += auction_.price;
        ++ledger_.auctionSales;
    }
    if (rewards_.giftGun != 0) {
        ledger_.grantedGuns.push_back(rewards_.giftGun);
    }
    if (facts_.decor) {
        visits_.Add("DecorationArrival");
    }
    const std::string paid = !rewards_.victoryPaid ? "no coins"
                             : rewards_.tripled    ? "coins x3"
                                                   : "coins";
    const std::string gift =
        rewards_.giftGun != 0 ? fmt::format(", gift gun {}", rewards_.giftGun) : std::string();
    std::printf(
        "level %d (index %d) %s: victory, %ld frames, %.1f s of game time, %d stars, "
        "clean %.3f, %s%s\n",
        level_.index + 1, level_.index, ToString(level_.kind), level_.frames, level_.gameSeconds,
        level_.stars, static_cast<double>(level_.clean), paid.c_str(), gift.c_str());
    std::fflush(stdout);
    sawNotPlaying_ = false;
    // The level just won is already in the results, so the count passed is 1 after the first
    // level.
    if (DayPassesAfter(static_cast<int>(results_.size()), settings_.seed)) {
        // On the way home a day goes by: the daily reward and the free spin come round.
        WallClock::PassDays(1);
        std::printf("autoplay: a day passes (%d in the run)\n", WallClock::passedDays());
    }
    if (checkSaves) {
        // Everything the level's popups paid is saved by now (and the next level's first play).
        paid_ = after_;
        if (std::optional<SavedProgress> progress = TryReadProgress()) {
            paid_ = *progress;
        }
        if (phase_ == Phase::Done) {
            return;
        }
        // An item is new if its id is in the saves after the win but was not there before. These
        // ids later tell CheckRunAtEnd which sell values it needs.
        for (std::int32_t id : after_.collected) {
            if (std::find(before_.collected.begin(), before_.collected.end(), id) ==
                before_.collected.end()) {
                ledger_.collectedByWins.push_back(id);
            }
        }
        std::vector<std::string> broken = CheckVictorySaves(facts_, before_, after_);
        for (std::string& rule : CheckAuctionSaves(auction_)) {
            broken.push_back(std::move(rule));
        }
        // Forced, because the popup may still be showing and victoryAfter_ is needed just below.
        CloseVictoryWindow(true);
        // The coins and diamonds the victory popup paid, the gift gun as saved now.
        SavedProgress rewardsBefore = before_;
        SavedProgress rewardsAfter = paid_;
        if (rewards_.victoryPaid) {
            rewardsBefore.coins = victoryBefore_.coins;
            rewardsBefore.diamonds = victoryBefore_.diamonds;
            rewardsAfter.coins = victoryAfter_.coins;
            rewardsAfter.diamonds = victoryAfter_.diamonds;
        } else {
            // Making both sides equal leaves a difference of zero: if another popup raised the
            // coins from 100 to 180, both sides read 180 and the reward check sees no unexplained
            // payment.
            rewardsBefore.coins = rewardsAfter.coins;  // other popups may pay on the way
            rewardsBefore.diamonds = rewardsAfter.diamonds;
        }
        for (std::string& rule : CheckRewardSaves(rewards_, rewardsBefore, rewardsAfter)) {
            broken.push_back(std::move(rule));
        }
        // The next level starts from what was paid, with the level counts from before it began.
        before_ = paid_;
        before_.levels = after_.levels;
        if (!broken.empty()) {
            std::string all;
            for (const std::string& rule : broken) {
                all += (all.empty() ? "" : "; ") + rule;
            }
            Fail(fmt::format("{}: the saves break the rules: {}", LevelName(level_.index), all));
            return;
        }
    }
    if (static_cast<int>(results_.size()) >= settings_.levels) {
        hand_.Release();
        phase_ = Phase::Done;
    }
}

// Books skins taken from a reward popup by the text of the press. The case matters: the "COLLECT"
// of GiftPress does not match, and the gift gun is booked through rewards_.giftGun in FinishLevel
// instead, so it is not counted twice here.
void Autoplay::NoteGrantedSkin(const Halvek::UIManager::BaseUI& popup, const std::string& pressed) {
    const auto* reward = dynamic_cast<const RewardPopupBase*>(&popup);
    if (!reward || pressed.find("Collect") == std::string::npos) {
        return;
    }
    // A gun is identified by its skin id, a knife or a hammer by the popup's value field.
    switch (reward->itemResourceType) {
        case ItemResourceType::Gun:
            ledger_.grantedGuns.push_back(reward->skinId);
            break;
        case ItemResourceType::Knife:
            ledger_.grantedKnives.push_back(reward->value);
            break;
        case ItemResourceType::Hammer:
            ledger_.grantedHammers.push_back(reward->value);
            break;
        default:
            break;
    }
}

// Checks the run as a whole: the screens visited, then the saves at the start and at the end
// against the logged events and the ledger. Each broken rule becomes a failure of its own, so one
// does not hide the others.
void Autoplay::CheckRunAtEnd() {
    std::vector<std::string> broken;
    if (settings_.everyScreen) {
        const auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
        // Whether the ad break is among the screens to expect depends on the live remote settings;
        // without a manager it is not expected.
        const bool adBreak = remote && remote->GetGameRemote()->ShowAdsOnStarCollect;
        const std::vector<std::string> missing =
            visits_.Missing(ScreenVisits::ScreensOfTheGame(adBreak, consentAsked_));
        if (!missing.empty()) {
            std::string names;
            for (const std::string& name : missing) {
                names += (names.empty() ? "" : ", ") + name;
            }
            broken.push_back("screens never visited: " + names);
        }
    }
    const std::optional<SavedProgress> end = TryReadProgress();
    const std::optional<std::vector<LoggedEvent>> events =
        EventsAfter(settings_.dataFolder, runStartEvent_);
    if (!end) {
        broken.push_back("the saves cannot be read at the end of the run");
    } else if (!events) {
        broken.push_back("the analytics files no longer hold the start of the run (rotated away)");
    } else {
        ledger_.itemSales = home_.sales();
        if (const GameConfig* config = GameConfig::TryInstance()) {
            // Anything sold in the run was either owned at its start or won during it, so sell
            // values are gathered for both groups. An id the configuration does not know is passed
            // over and gets no value.
            std::vector<std::int32_t> ids = runStart_.collected;
            ids.insert(ids.end(), ledger_.collectedByWins.begin(), ledger_.collectedByWins.end());
            for (std::int32_t id : ids) {
                try {
                    ledger_.sellValues[id] = config->GetLevel(id).sellValue;
                } catch (const std::out_of_range&) {
                }
            }
        }
        for (std::string& rule : CheckRun(runStart_, *end, *events, ledger_)) {
            broken.push_back(std::move(rule));
        }
        // Says that the comparison took place, not that it succeeded; Finish adds its closing
        // words only if no failure was recorded either.
        ledgerChecked_ = true;
    }
    for (std::string& rule : broken) {
        std::printf("autoplay: FAILED at the end: %s\n", rule.c_str());
        failures_.push_back("at the end: " + rule);
    }
    std::fflush(stdout);
}

// Gathers what went wrong, runs the final checks only if nothing did, and then prints the summary.
// The exit code is 0 only with an empty failure list.
int Autoplay::Finish(const End& end) {
    hand_.Release();
    // Catches log lines written since the last AfterFrame, which is not called when a frame
    // throws.
    watch_.Poll();
    if (!end.exception.empty()) {
        failures_.push_back("a frame threw: " + end.exception);
    }
    // A frame that threw outside the Done phase gets this second entry as well, because the levels
    // were not all played.
    if (phase_ != Phase::Done) {
        failures_.push_back(end.quit ? "the game quit before the levels were played"
                                     : "the frame budget ran out before the levels were played");
    }
    for (const std::string& fault : watch_.faults()) {
        failures_.push_back("the game logged: " + fault);
    }
    long frames = 0;
    double seconds = 0.0;
    for (const LevelResult& result : results_) {
        frames += result.frames;
        seconds += result.gameSeconds;
    }
    // Has to come after the failures above are collected, as it depends on there being none, and
    // before the result is printed, as it can add some. A run stopped early has not reached the
    // state these checks expect.
    if (failures_.empty() && stoppedAt_.empty() && phase_ == Phase::Done) {
        CheckRunAtEnd();
    }
    std::printf(
        "autoplay: %zu of %d levels won (seed %u), %ld frames and %.1f s of game time "
        "in levels, %ld frames in all, %d days passed\n",
        results_.size(), settings_.levels, settings_.seed, frames, seconds, frame_,
        WallClock::passedDays());
    std::printf("autoplay: screens visited: %s\n", visits_.Summary().c_str());
    if (!watch_.missingScreens().empty()) {
        std::string names;
        for (const std::string& name : watch_.missingScreens()) {
            names += (names.empty() ? "" : ", ") + name;
        }
        std::printf("autoplay: screens not built yet, asked for: %s\n", names.c_str());
    }
    if (!stoppedAt_.empty()) {
        std::printf("autoplay: stopped early: %s\n", stoppedAt_.c_str());
    }
    // A run that was stopped early also ends here with 0, but without the words about the ledger,
    // since the final checks did not run.
    if (failures_.empty()) {
        std::printf("autoplay: every level played was won, the saves follow the rules%s\n",
                    ledgerChecked_
                        ? "; at the end the saves, the analytics and the bot's ledger agree"
                        : "");
        std::fflush(stdout);
        return 0;
    }
    std::printf("autoplay: FAILED (%zu)\n", failures_.size());
    for (const std::string& failure : failures_) {
        std::printf("  %s\n", failure.c_str());
    }
    std::fflush(stdout);
    return 1;
}

}  // namespace Shinebox
