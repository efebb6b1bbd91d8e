/*
 * Runs the remaining-dirt hint as a cycle of waiting and glowing, and writes the outcome to the
 * target's materials each frame. HintAllowed gates the cycle, LateUpdate advances idle_ or
 * glowing_, and Apply hands grain and glow to the renderers.
 */
#include "game/gameplay/DirtHighlight.h"

#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Time.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "game/gameplay/Cleaner.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/PlayerController.h"
#include "game/rewards/PlayerOptions.h"

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

bool DirtHighlight::HintAllowed() const {
    if (!PlayerOptions::ShowRemainingDirt() || !cleaner || !cleaner->taregtObject) {
        return false;
    }
    const GameManager* level = GameManager::TryInstance();
    if (!level || level->gameplayStatus != GameManager::GamePlayState::playing ||
        level->IsGameOver()) {
        return false;
    }
    if (const PlayerController* gun = PlayerController::TryInstance(); gun && gun->isPressing) {
        return false;
    }
    return Cleaner::CleanLevel() >= kNearEndLevel;
}

void DirtHighlight::LateUpdate() {
    // Losing permission for a single frame resets both timers, so the full wait starts again.
    if (!HintAllowed()) {
        idle_ = 0.0f;
        glowing_ = -1.0f;
    } else if (glowing_ >= 0.0f) {
        glowing_ += Engine::Time::deltaTime();
        if (glowing_ >= kGlowSeconds) {
            glowing_ = -1.0f;
            idle_ = 0.0f;
        }
    } else {
        idle_ += Engine::Time::deltaTime();
        if (idle_ >= kIdleSeconds) {
            glowing_ = 0.0f;
        }
    }
    // Half a sine wave over the glow: 0 at the start, 1 at 0.75 s, back to 0 at 1.5 s.
    glow_ = glowing_ >= 0.0f ? std::sin(kPi * glowing_ / kGlowSeconds) : 0.0f;
    Apply(PlayerOptions::DirtTexture() ? 1.0f : 0.0f, glow_);
}

void DirtHighlight::Apply(float grain, float glow) const {
    const Cleaner* washer = cleaner.Get();
    Engine::GameObject* target = washer ? washer->taregtObject.Get() : nullptr;
    if (!target) {
        return;
    }
    // Looked up anew each frame, so a target replaced during the level needs no registration here.
    for (Engine::MeshRenderer* renderer : target->GetComponentsInChildren<Engine::MeshRenderer>()) {
        for (const auto& material : renderer->materials()) {
            if (material && material->kind == Engine::MaterialKind::Washable) {
                material->grimeGrain = grain;
                material->grimeGlow = glow;
            }
        }
    }
}
