/*
 * Breaks a struck piece of rock into chips and sorts each new fragment by its body's simulation
 * type. Crack makes the piece Dynamic and demolishes it. OnFragmentCreated then parents each new
 * object, makes sure it carries this component, and either leaves it where the hammer can strike
 * it or hands it to AddForceCrack to be thrown off.
 */
#include "game/gameplay/CrackFragment.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Fracture/FractureBody.h"
#include "engine/Physics/Rigidbody.h"
#include "game/Audio/AudioManager.h"
#include "game/gameplay/HammerController.h"

using Engine::FractureBody;

namespace {

constexpr float kChipDrag = 1.5f;

}  // namespace
using Engine::FractureSimulation;

void CrackFragment::Start() {
    Body();
}

FractureBody* CrackFragment::Body() {
    if (!fractureBody) {
        fractureBody = GetComponent<FractureBody>();
    }
    return fractureBody.Get();
}

void CrackFragment::Crack(const glm::vec3& origin) {
    tempPressPos = origin;
    if (FractureBody* body = Body()) {
        // The type is set before Demolish because the fragment hook throws only Dynamic pieces and
        // leaves the others in place.
        body->SetSimulationType(FractureSimulation::Dynamic);
        body->Demolish();
    }
    if (Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->Shot(
            Halvek::Audio::eSoundName::AuctionEggCrackling);
    }
}

void CrackFragment::AddForceCrack(const glm::vec3& target) {
    if (auto* body = GetComponent<Engine::Rigidbody>()) {
        // The piece's world position dominates the impulse: with target (0, 0, 2) and a piece at
        // (1, 1, 0) it is (20, 20, 2).
        body->AddForce(target + 20.0f * transform()->position(), Engine::ForceMode::Impulse);
        // Chips settle on the work table rather than rolling on off it.
        body->SetDrag(kChipDrag);
        body->SetAngularDrag(kChipDrag);
    }
    gameObject()->SetLayer(kFlyingPieceLayer);
}

void CrackFragment::OnFragmentCreated(Engine::GameObject& piece, Engine::Transform* holder) {
    if (holder && piece.transform()->parent() != holder) {
        piece.transform()->SetParent(holder, true);
    }
    auto* fragment = piece.GetComponent<CrackFragment>();
    if (!fragment) {
        fragment = piece.AddComponent<CrackFragment>();
    }
    const FractureBody* body = piece.GetComponent<FractureBody>();
    if (!body || body->simulationType() != FractureSimulation::Dynamic) {
        piece.SetLayer(kCrackPieceLayer);
        return;
    }
    // Without a hammer or its push point this stays zero, so the chip is thrown by its position
    // term alone.
    glm::vec3 target(0.0f);
    if (HammerController::IsInstanceValid()) {
        if (Engine::Transform* push = HammerController::Instance()->dirAddForcePos.Get()) {
            target = push->position();
        }
    }
    fragment->AddForceCrack(target);
}
