/*
 * Runs the hammer phase of a rock level, from finding a piece to handing the freed item back.
 * While armed and idle, Update casts two probe rays and raises the animator's bool; the clip then
 * calls EventOnSmash, which breaks one piece, and EventOnEndSmash, which starts the cool-down that
 * makes Update live again. The strike that reaches kStrikesToFree starts a chain of tweens:
 * FreeItem spins the item, ReturnItem moves it to the turntable, and the last callback brings back
 * the gun and the menu before EndSmashing disables this object.
 */
#include "game/gameplay/HammerController.h"

#include <glm/glm.hpp>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Tween/Tween.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/PoolingManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerMovement.h"
#include "game/home/CameraManager.h"
#include "game/home/HomeManager.h"

namespace {

constexpr const char* kSmashParameter = "smash";
constexpr const char* kCooldownRoutine = "cooldown";

// The first live piece the ray from `start` to `end` meets on `layers`.
bool Probe(const Engine::Transform* start, const Engine::Transform* end, Engine::LayerMask layers,
           Engine::RaycastHit& hit) {
    if (!start || !end) {
        return false;
    }
    const glm::vec3 from = start->position();
    const glm::vec3 along = end->position() - from;
    const float length = glm::length(along);
    // Two points in the same place give no direction to cast along, so this counts as a miss.
    if (length <= 1e-6f) {
        return false;
    }
    if (auto found = Engine::Physics::Raycast(from, along, length, layers)) {
        hit = *found;
        return true;
    }
    return false;
}

GameplayMenu* Menu() {
    return GameplayMenu::TryInstance();
}

}  // namespace

void HammerController::Awake() {
    SingletonComponent::Awake();
    if (Engine::Animator* machine = animator.Get()) {
        machine->AddEventHandler("EventOnSmash",
                                 Engine::Action::Bind(this, &HammerController::EventOnSmash));
        machine->AddEventHandler("EventOnEndSmash",
                                 Engine::Action::Bind(this, &HammerController::EventOnEndSmash));
    }
}

void HammerController::OnEnable() {
    ++activation_;
    canCheck = false;
    currCrackCount = 0;
    isHitUp = false;
    isHitDown = false;
    // Starts as busy: Update looks for nothing until Cooldown clears this flag, even if a touch
    // arms the hammer at once.
    isSmashing = true;
    if (Engine::Animator* machine = animator.Get()) {
        machine->SetBool(kSmashParameter, false);
    }
    ShowSelectedSkin();
    // A cool-down still waiting from before would clear isSmashing too early, so it is stopped by
    // name before a new one starts.
    StopRoutine(kCooldownRoutine);
    StartRoutine(Cooldown(), kCooldownRoutine);
}

void HammerController::ShowSelectedSkin() {
    if (listSkinHammer.empty()) {
        return;
    }
    int selected = GameData::IsInstanceValid() ? GameData::Instance()->HammerSelectedID() : 0;
    // An id without a model falls back to the first one: with 3 models, id 5 shows model 0, so the
    // hammer is not left without a model for a bad id.
    if (selected < 0 || selected >= static_cast<int>(listSkinHammer.size())) {
        selected = 0;
    }
    for (std::size_t i = 0; i < listSkinHammer.size(); ++i) {
        if (Engine::GameObject* model = listSkinHammer[i].Get()) {
            model->SetActive(static_cast<int>(i) == selected);
        }
    }
}

void HammerController::Update() {
    if (isSmashing || !canCheck || CameraManager::IsPointerOverUIElement()) {
        return;
    }
    isHitUp = Probe(startPosUp.Get(), endPosUp.Get(), crackObjectLayer, hitUp);
    isHitDown = Probe(startPosDown.Get(), endPosDown.Get(), crackObjectLayer, hitDown);
    pieceUp_ = isHitUp ? hitUp.gameObject() : nullptr;
    pieceDown_ = isHitDown ? hitDown.gameObject() : nullptr;
    if (isHitUp || isHitDown) {
        // Set before the clip starts, so the next frames do not probe again. The hits and pieces
        // found here then stay unchanged until EventOnSmash uses them.
        isSmashing = true;
        if (Engine::Animator* machine = animator.Get()) {
            machine->SetBool(kSmashParameter, true);
        }
    }
}

void HammerController::EventOnSmash() {
    // At most one piece breaks per strike; the up ray wins.
    CrackFragment* piece = nullptr;
    glm::vec3 origin(0.0f);
    glm::vec3 point(0.0f);
    if (isHitUp) {
        isHitUp = false;
        piece = pieceUp_ ? pieceUp_->GetComponent<CrackFragment>() : nullptr;
        origin = startPosUp ? startPosUp->position() : glm::vec3(0.0f);
        point = hitUp.point;
    } else if (isHitDown) {
        isHitDown = false;
        piece = pieceDown_ ? pieceDown_->GetComponent<CrackFragment>() : nullptr;
        origin = startPosDown ? startPosDown->position() : glm::vec3(0.0f);
        point = hitDown.point;
    }
    // A piece that is gone by the impact, or an object without a CrackFragment, makes the strike a
    // miss: no effects and no count.
    if (!piece) {
        return;
    }
    piece->Crack(origin);
    StrikeEffects(point);
    ++currCrackCount;
    // Equality, not >=: the hammer stays enabled while the item spins, and a 12th strike must not
    // start a second FreeItem.
    if (currCrackCount == kStrikesToFree) {
        Engine::Log::Error("Done Smash Egg");
        FreeItem();
    }
}

void HammerController::StrikeEffects(const glm::vec3& point) {
    if (Engine::ParticleSystem* chips = crackVFX.Get()) {
        chips->transform()->SetPosition(point);
        chips->Play();
    }
    if (Halvek::ObjectPool::PoolingManager::IsInstanceValid()) {
        Halvek::ObjectPool::PoolingManager::Instance()->GetObject(
            Halvek::ObjectPool::ePrefabPool::SmokeExplosion, nullptr, point);
    }
}

void HammerController::EventOnEndSmash() {
    if (Engine::Animator* machine = animator.Get()) {
        machine->SetBool(kSmashParameter, false);
    }
    StopRoutine(kCooldownRoutine);
    StartRoutine(Cooldown(), kCooldownRoutine);
}

Engine::Routine HammerController::Cooldown() {
    co_await GameData::WaitForHammerCooldown();
    isSmashing = false;
}

void HammerController::FreeItem() {
    GameManager* level = GameManager::Instance();
    Engine::Transform* holder = level ? level->itemHolder.Get() : nullptr;
    Engine::Transform* item = holder && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
    if (!item) {
        Engine::Log::Warning("HammerController: the rock's item holder holds no item");
        return;
    }
    // Read while the item is still under its holder; ReturnItem changes the parent and then scales
    // the item back to this value.
    itemScale_ = item->localScale();
    const Engine::Ref<HammerController> self(this);
    // The tween can outlast this phase. If 4 is captured here and the hammer is enabled again,
    // activation_ is 5 and the callback does nothing.
    const int activation = activation_;
    // A relative turn of 360 degrees ends in the pose it began with, so FullTurns is needed for
    // the item to be seen turning.
    Engine::Tween::LocalRotate(item, glm::vec3(0.0f, 360.0f, 0.0f), kSpinSeconds,
                               Engine::RotateMode::FullTurns)
        .SetRelative()
        .SetEase(Engine::Ease::Linear)
        .OnComplete([self, activation, item = Engine::Ref<Engine::Transform>(item)] {
            if (self && item && self->activation_ == activation) {
                self->ReturnItem(item.Get());
            }
        });
}

void HammerController::ReturnItem(Engine::Transform* item) {
    GameManager* level = GameManager::Instance();
    if (!level) {
        return;
    }
    level->ClearAllCrack();
    PlayerMovement* podium = level->Podium();
    // The item changes parent before the tweens start, because LocalMove to zero aims at the
    // origin of whatever parent it has then. With no turntable it stays under the holder and the
    // rest still runs.
    if (Engine::Transform* table = podium ? podium->rotateObject.Get() : nullptr) {
        item->SetParent(table, true);
    }
    ReturnCamera();
    const Engine::Ref<HammerController> self(this);
    const int activation = activation_;
    const Engine::Ref<PlayerMovement> table(podium);
    // Made under the holder at its own scale, it stands on the turntable at that scale again.
    Engine::Tween::Scale(item, itemScale_, kReturnSeconds).SetEase(Engine::Ease::Linear);
    // Only this tween carries the callback; the scale tween has the same length, so one completion
    // stands for both.
    Engine::Tween::LocalMove(item, glm::vec3(0.0f), kReturnSeconds)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([self, activation, table] {
            if (!self || self->activation_ != activation) {
                return;  // another level has started meanwhile
            }
            if (PlayerMovement* turntable = table.Get()) {
                turntable->AutoRotate(AutoRotateStatus::On);
            }
            if (PlayerController::IsInstanceValid()) {
                PlayerController::Instance()->ShowGun();
            }
            if (GameplayMenu* menu = Menu()) {
                menu->OpenBonusContent(false, true);
            }
            // Comes last because it disables this object, after the turntable, gun and menu have
            // been given back.
            self->EndSmashing();
        });
}

void HammerController::ReturnCamera() {
    if (HomeManager::IsInstanceValid()) {
        HomeManager::Instance()->SmashEggSetup(false);
    }
}

void HammerController::EndSmashing() {
    // The washing drag must not swing the hammer: the hammer phase is over and it is put away
    // (enabled again, for the next rock level, it starts over).
    if (GameManager* level = GameManager::TryInstance()) {
        level->EndSmashingEgg();
    }
    gameObject()->SetActive(false);
}
