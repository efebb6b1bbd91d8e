/*
 * Resolves a material's draw queue: a renderQueue of 0 or more overrides the kind's default.
 */
#include "engine/Render/Material.h"

namespace Engine {

Material::Material(MaterialKind kind, glm::vec4 color) : kind(kind), color(color) {}

int Material::queue() const {
    if (renderQueue >= 0) {
        return renderQueue;
    }
    return kind == MaterialKind::Transparent ? RenderQueue::kTransparent : RenderQueue::kOpaque;
}

}  // namespace Engine
