// The drawing half of ParticleSystem: camera-facing quads on a mesh drawn by a MeshRenderer.

#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Particles/ParticleSystem.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/Render/Texture.h"

namespace Engine {
namespace {

// White with alpha falling off smoothly from the centre: the look of a particle without art.
std::shared_ptr<Texture> SoftDot() {
    // Built on the first call and then shared, so systems without a texture use one dot.
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int kSize = 64;
        std::vector<std::uint8_t> pixels;
        pixels.reserve(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Texel centres are mapped to -1..1, so x = 0 gives 0.5 / 64 * 2 - 1 = -0.984.
                const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Reaches zero at r = 1 so the square's corners stay invisible; at r = 0.5,
                // 0.75^1.5 is about 0.65, stored as alpha 165. The test also keeps pow from a
                // negative base.
                const float a = r >= 1.0f ? 0.0f : std::pow(1.0f - r * r, 1.5f);
                pixels.insert(pixels.end(), {255, 255, 255, static_cast<std::uint8_t>(a * 255)});
            }
        }
        auto texture = std::make_shared<Texture>(kSize, kSize, std::move(pixels));
        texture->name = "particle dot";
        return texture;
    }();
    return dot;
}

}  // namespace

void ParticleSystem::HideDrawing() {
    // Disables the renderer but keeps the object, mesh and material, so UpdateDrawing can show
    // them again without rebuilding.
    if (GameObject* object = drawing_.object.Get(); object && !object->isDestroying()) {
        if (auto* meshRenderer = object->GetComponent<MeshRenderer>()) {
            meshRenderer->SetEnabled(false);
        }
    }
}

void ParticleSystem::OnDestroy() {
    // The quads live on an object of their own, created by UpdateDrawing, so it has to be
    // destroyed along with the system.
    if (GameObject* object = drawing_.object.Get(); object && !object->isDestroying()) {
        World::Current().Destroy(object);
    }
}

void ParticleSystem::UpdateDrawing(const Camera* camera) {
    if (!camera || !renderer.enabled || !isActiveAndEnabled() || particles_.empty()) {
        HideDrawing();
        return;
    }
    GameObject* object = drawing_.object.Get();
    // Made on the first frame with something to draw, and again if the object was destroyed from
    // elsewhere.
    if (!object || object->isDestroying()) {
        object = GameObject::Create(gameObject()->name() + " particles");
        drawing_.object = object;
        drawing_.mesh = std::make_shared<Mesh>();
        drawing_.mesh->name = object->name();
        object->AddComponent<MeshFilter>()->SetMesh(drawing_.mesh);
        object->AddComponent<MeshRenderer>();
    }
    // The look is rebuilt when the texture name changes, not per frame. The name is stored before
    // the lookup, so an unknown one is not looked up again every frame.
    if (!drawing_.material || drawing_.texture != renderer.texture) {
        drawing_.texture = renderer.texture;
        drawing_.material = std::make_shared<Material>(MaterialKind::Unlit);
        drawing_.material->name = "particles";
        drawing_.material->vertexColorTint = true;
        drawing_.material->doubleSided = true;
        drawing_.material->renderQueue = RenderQueue::kTransparent;
        drawing_.material->texture = SoftDot();
        drawing_.uvRect = glm::vec4(0, 0, 1, 1);
        if (!renderer.texture.empty()) {
            // Unknown names fall back to the dot (warned once, when the look is made).
            if (const SpriteRef sprite = SpriteLibrary::Get(renderer.texture);
                sprite && sprite->texture) {
                drawing_.material->texture = sprite->texture;
                // A sprite may cover part of its texture, so its rectangle goes along to the
                // quads' uvs.
                drawing_.uvRect = sprite->uv;
            }
        }
    }
    auto* meshRenderer = object->GetComponent<MeshRenderer>();
    const std::shared_ptr<Material>& look =
        renderer.material ? renderer.material : drawing_.material;
    // Reassigned only on a change, such as renderer.material being set or cleared.
    if (meshRenderer->materials().size() != 1 || meshRenderer->materials().front() != look) {
        meshRenderer->SetMaterials({look});
    }
    object->SetLayer(gameObject()->layer());
    const Transform& view = *camera->transform();
    // Rebuilt every frame because both the particles and the camera's axes may have moved.
    // Enabling the renderer afterwards undoes an earlier HideDrawing.
    BuildBillboards(*drawing_.mesh, view.right(), view.up(), view.forward(), drawing_.uvRect);
    meshRenderer->SetEnabled(true);
}

}  // namespace Engine
