#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Render/Texture.h"

namespace Engine {

// A picture for the interface: a region of a texture with an optional 9-slice border.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Normalised texture region: (u0, v0, u1, v1), v0 at the bottom.
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    // Size of the region in pixels.
    glm::vec2 size{0.0f};
    // 9-slice border in pixels of the region: left, bottom, right, top. All 0: not sliceable.
    glm::vec4 border{0.0f};

    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace Engine
