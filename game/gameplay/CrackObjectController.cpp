/*
 * Counts taps on a pooled shell: the first two change its look, the third blows it up and leaves
 * an instance of the level's itemWash behind. Init resets the shell for each hand-out, TapsOpen
 * gates both pointer handlers, and OnPointerUp picks the stage from tapCount. EndDie then does the
 * break and leaves the popup to a timed sequence. canTap closes with an accepted tap and opens
 * again when its pulse ends, so taps cannot overlap.
 */
#include "game/gameplay/CrackObjectController.h"

#include <glm/glm.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Fracture/MeshExploder.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/home/VibrationManager.h"

namespace {

using Halvek::Audio::AudioManager;

// Where the freed item appears (world).
constexpr glm::vec3 kFreedItemPosition(0.0f, 1.0f, 0.0f);

void Shot(Halvek::Audio::eSoundName sound) {
    if (AudioManager::IsInstanceValid()) {
        AudioManager::Instance()->Shot(sound);
    }
}

// A light pulse for a tap, a heavy one for the break; none when the player turned vibration off.
void Vibrate(bool light) {
    Halvek::VibrationManager::Vibrate(light ? Halvek::ImpactFeedbackStyle::Light
                                            : Halvek::ImpactFeedbackStyle::Heavy);
}

GameplayMenu* Menu() {
    return GameplayMenu::TryInstance();
}

}  // namespace

void CrackObjectController::Start() {
    FindExplosionKit();
}

// The list is emptied before the search, so no object of an earlier kit stays in it. With no kit
// in the scene explosionKit stays null and Init searches again at the next hand-out.
void CrackObjectController::FindExplosionKit() {
    explosionKit = Engine::FindObjectOfType<Engine::MeshExploder>();
    DestroyableObjects.clear();
    if (const Engine::MeshExploder* kit = explosionKit.Get()) {
        for (Engine::GameObject* object : kit->FindExplodables()) {
            DestroyableObjects.emplace_back(object);
        }
    }
}

void CrackObjectController::Init(const std::vector<std::any>& args) {
    BasePooling::Init(args);
    // The pool outlives the scene: after a reload the kit is the new scene's.
    if (!explosionKit) {
        FindExplosionKit();
    }
    // A broken shell comes back with tapCount at 3, and canTap can still be false because only the
    // end of a pulse sets it.
    tapCount = 0;
    canTap = true;
    SetLook(matDefault);
}

bool CrackObjectController::TapsOpen() const {
    return canTap && GameManager::IsInstanceValid() &&
           GameManager::Instance()->gameplayStatus == GameManager::GamePlayState::victory;
}

void CrackObjectController::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    if (TapsOpen()) {
        tempPressPos = eventData.position;
    }
}

void CrackObjectController::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    // The limit itself is refused: a press at (100, 100) released at (130, 140) is exactly 50
    // pixels away and does not count.
    if (!TapsOpen() || glm::distance(eventData.position, tempPressPos) >= kTapSlop) {
        return;
    }
    // Closed before the pulse starts and opened by its completion. Two loops of 0.02 s take a
    // shell of scale 3.5 to 3.6 and back in 0.04 s.
    canTap = false;
    const Engine::Ref<CrackObjectController> self(this);
    Engine::Tween::Scale(transform(), transform()->localScale().x + 0.1f, 0.02f)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(2, Engine::LoopType::Yoyo)
        .OnComplete([self] {
            if (self) {
                self->canTap = true;
            }
        });
    // tapCount still holds the taps before this one, so 0 means the first. From 3 on the look no
    // longer changes, though the sound below still plays.
    switch (tapCount) {
        case 0:
            SetLook(mat1);
            Vibrate(true);
            break;
        case 1:
            SetLook(mat2);
            Vibrate(true);
            break;
        case 2:
            if (GameplayMenu* menu = Menu()) {
                menu->ActiveBlockClick(true);
            }
            EndDie();
            Vibrate(false);
            break;
        default:
            break;
    }
    Shot(Halvek::Audio::eSoundName::AuctionEggCrackling);
    ++tapCount;
}

// A missing level or record only means that no item appears; the shell still breaks. Deactivation
// comes last, after everything that uses this object.
void CrackObjectController::EndDie() {
    const GameManager* level = GameManager::Instance();
    const ItemCollectionInfo* record = level ? level->LevelRecord() : nullptr;
    if (record && record->itemWash) {
        Engine::Instantiate(*record->itemWash, kFreedItemPosition, glm::quat(1.0f, 0, 0, 0));
    }
    Shot(Halvek::Audio::eSoundName::AuctionEggCracklingCrunch);
    if (GameplayMenu* menu = Menu()) {
        menu->OpenBonusContent(false, false);
    }
    // A timeline of its own: this object's routines stop when it is deactivated below.
    const Engine::Ref<CrackObjectController> self(this);
    Engine::Sequence::Create()
        .AppendInterval(RelicDelay())
        .AppendCallback([self] {
            if (self) {
                self->ShowRareRelicPopup();
            }
        })
        .SetTarget(this);
    // Without a kit or an eggObj there is no explosion and the shell is simply hidden.
    if (Engine::MeshExploder* kit = explosionKit.Get(); kit && eggObj) {
        kit->Explode(eggObj.Get());
    }
    gameObject()->SetActive(false);
}

void CrackObjectController::ShowRareRelicPopup() {
    if (auto* canvas = Halvek::UIManager::CanvasManager::Instance()) {
        canvas->Push(eUIName::RareRelicPopup);
    }
}

// Works on a copy of the material list and swaps only its first entry, so other sub-meshes keep
// theirs. An unset look leaves the shell as it is.
void CrackObjectController::SetLook(const std::shared_ptr<Engine::Material>& look) {
    Engine::MeshRenderer* renderer = meshRenderer.Get();
    if (!renderer || !look) {
        return;
    }
    std::vector<std::shared_ptr<Engine::Material>> looks = renderer->materials();
    if (looks.empty()) {
        looks.push_back(look);
    } else {
        looks.front() = look;
    }
    renderer->SetMaterials(std::move(looks));
}
