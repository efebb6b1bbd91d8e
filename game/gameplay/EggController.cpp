/*
 * Keeps a pooled rock reusable after the level has taken it apart. Awake records the item holder's
 * local pose before the level can move it, and Init restores that pose on a later hand-out if the
 * holder has left. The fragment hook looks up the crack holder for each piece as it is made, so it
 * holds no pointer to an earlier level manager.
 */
#include "game/gameplay/EggController.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Fracture/FractureBody.h"
#include "game/gameplay/CrackFragment.h"
#include "game/gameplay/GameManager.h"

namespace {

Engine::Transform* CrackHolder() {
    return GameManager::IsInstanceValid() ? GameManager::Instance()->crackHolder.Get() : nullptr;
}

}  // namespace

void EggController::Awake() {
    CrackObjectController::Awake();
    if (const Engine::Transform* holder = itemHolder.Get()) {
        holderPosition_ = holder->localPosition();
        holderRotation_ = holder->localRotation();
        holderScale_ = holder->localScale();
    }
    HookFractureBody();
}

void EggController::HookFractureBody() {
    Engine::FractureBody* body = fractureBody.Get();
    // Awake and SetActiveRigid both come here, and hooked_ keeps the handler from being added
    // twice. A missing body leaves it false, so a later call can still connect one.
    if (hooked_ || !body) {
        return;
    }
    hooked_ = true;
    // Fragments copy the hook into their own bodies, so every later demolition runs it too.
    body->onFragmentCreated +=
        [](Engine::GameObject& piece) { CrackFragment::OnFragmentCreated(piece, CrackHolder()); };
}

void EggController::Init(const std::vector<std::any>& args) {
    CrackObjectController::Init(args);
    if (Engine::Transform* holder = itemHolder.Get(); holder && holder->parent() != transform()) {
        holder->SetParent(transform(), false);
        holder->SetLocalPosition(holderPosition_);
        holder->SetLocalRotation(holderRotation_);
        holder->SetLocalScale(holderScale_);
    }
    SetActiveRigid(false);
}

void EggController::SetActiveRigid(bool active) {
    HookFractureBody();
    if (Engine::FractureBody* body = fractureBody.Get()) {
        body->SetEnabled(active);
    }
}
