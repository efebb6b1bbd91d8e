/*
 * Runs one pooled bubble's life with two tweens started on enable: one grows the visual child, the
 * other fades the material and, on completion, sends the bubble back to the pool. Enabling and
 * disabling both stop the running tweens, so each use starts afresh.
 */
#include "game/gameplay/BubbleController.h"

#include <memory>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Tween/Tween.h"

void BubbleController::Awake() {
    BasePooling::Awake();
    if (Engine::MeshRenderer* renderer = meshRenderer.Get()) {
        if (const std::shared_ptr<Engine::Material> shared = renderer->material()) {
            renderer->SetMaterial(std::make_shared<Engine::Material>(*shared));
        }
    }
}

void BubbleController::OnEnable() {
    BasePooling::OnEnable();
    StopTweens();
    if (Engine::GameObject* visual = bubble.Get()) {
        visual->transform()->SetLocalScale(glm::vec3(0.0f));
        Engine::Tween::Scale(visual->transform(), 1.0f, kGrowSeconds).SetEase(Engine::Ease::Linear);
    }
    Engine::MeshRenderer* renderer = meshRenderer.Get();
    std::shared_ptr<Engine::Material> material = renderer ? renderer->material() : nullptr;
    if (material) {
        // The previous use may have left the alpha at 0, and the fade starts only after its delay.
        // It then falls linearly, to 0.5 at 0.95 s and 0 at 1.2 s.
        material->color.a = 1.0f;
    }
    // The fade also times the bubble's life, so a bubble without a material still goes back.
    Engine::Tween::Value(1.0f, 0.0f, kFadeSeconds,
                         [material](float alpha) {
                             if (material) {
                                 material->color.a = alpha;
                             }
                         })
        .SetTarget(this)
        .SetDelay(kFadeDelaySeconds)
        .SetEase(Engine::Ease::Linear)
        .OnComplete(Engine::Action::WithTarget(this, [this] { BackToPool(); }));
}

void BubbleController::OnDisable() {
    BasePooling::OnDisable();
    StopTweens();
}

// Two kills are needed: the growth tween belongs to the child's transform, the fade to this
// component.
void BubbleController::StopTweens() {
    if (Engine::GameObject* visual = bubble.Get()) {
        Engine::Tween::Kill(visual->transform());
    }
    Engine::Tween::Kill(this);
}

void BubbleController::BackToPool() {
    ResetToParrent();
    Disable();
}
