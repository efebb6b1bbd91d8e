#include "game/gameplay/DirtHighlight.h"

#include "engine/Core/GameObject.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshRenderer.h"
#include "game/gameplay/Cleaner.h"
#include "game/rewards/PlayerOptions.h"

void DirtHighlight::LateUpdate() {
    Apply(PlayerOptions::DirtTexture() ? 1.0f : 0.0f);
}

void DirtHighlight::Apply(float grain) const {
    const Cleaner* washer = cleaner.Get();
    Engine::GameObject* target = washer ? washer->taregtObject.Get() : nullptr;
    if (!target) {
        return;
    }
    for (Engine::MeshRenderer* renderer : target->GetComponentsInChildren<Engine::MeshRenderer>()) {
        for (const auto& material : renderer->materials()) {
            if (material && material->kind == Engine::MaterialKind::Washable) {
                material->grimeGrain = grain;
            }
        }
    }
}
