/*
 * Draws a particle system as quads in a graphic's mesh. Awake turns off the system's own renderer,
 * LateUpdate marks the mesh for rebuilding while particles live, and OnPopulateMesh writes one
 * quad per particle. The drewParticles_ flag links the last two: it stays set after the last
 * particle dies, which causes one more rebuild that adds nothing and clears it.
 */
#include "engine/UI/UiParticles.h"

#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Particles/ParticleSystem.h"

namespace Engine::UI {

UiParticles::UiParticles() {
    SetRaycastTarget(false);
}

void UiParticles::SetSprite(SpriteRef sprite) {
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}

const Texture* UiParticles::mainTexture() const {
    return sprite_ ? sprite_->texture.get() : nullptr;
}

void UiParticles::Awake() {
    Graphic::Awake();
    if (auto* system = GetComponent<ParticleSystem>()) {
        system->renderer.enabled = false;
    }
}

void UiParticles::LateUpdate() {
    // Particles move every frame they live; once the last has gone the mesh is emptied once.
    const auto* system = GetComponent<ParticleSystem>();
    const bool alive = system && system->particleCount() > 0;
    if (alive || drewParticles_) {
        SetVerticesDirty();
    }
}

void UiParticles::OnPopulateMesh(UiMesh& mesh, float /*scaleFactor*/) {
    const auto* system = GetComponent<ParticleSystem>();
    drewParticles_ = system && system->particleCount() > 0;
    if (!drewParticles_) {
        return;
    }
    // The sprite's uv holds the low corner in xy and the high corner in zw; without a sprite the
    // full 0 to 1 range is used.
    const glm::vec4 uv = sprite_ ? sprite_->uv : glm::vec4(0, 0, 1, 1);
    const glm::vec2 uvCorners[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    for (const Particle& particle : system->particles()) {
        const float half = particle.size * 0.5f;
        const float radians = glm::radians(particle.rotation);
        const glm::vec2 right = glm::vec2(std::cos(radians), std::sin(radians)) * half;
        // Right turned by 90 degrees, so the quad stays square. Size 2 at rotation 0 gives right
        // (1, 0), up (0, 1) and corners from (-1, -1) to (1, 1).
        const glm::vec2 up(-right.y, right.x);
        const glm::vec2 center(particle.position.x, particle.position.y);
        const glm::vec4 tint = particle.color * color();
        const glm::vec2 corners[4] = {center - right - up, center - right + up, center + right + up,
                                      center + right - up};
        const std::uint32_t first = mesh.AddVertex(corners[0], uvCorners[0], tint);
        for (int i = 1; i < 4; ++i) {
            mesh.AddVertex(corners[i], uvCorners[i], tint);
        }
        // Same corner order and counter-clockwise winding as UiMesh::AddQuad.
        mesh.AddTriangle(first, first + 3, first + 2);
        mesh.AddTriangle(first + 2, first + 1, first);
    }
}

}  // namespace Engine::UI
