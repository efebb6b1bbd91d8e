#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/Render/Mesh.h"

namespace Engine {

enum class RockShape { Square, Tall, Wide };

struct RockShellOptions {
    glm::vec3 outerSize{2.0f};   // size of the box the rock's outside rounds (local units)
    glm::vec3 cavitySize{0.9f};  // size of the box-shaped hole in the middle (for an item)
    float lumpiness = 0.12f;     // height of the lumps, as a share of the smallest half-size
    int subdivisions = 10;       // grid cells along each side of the rounded box
    std::uint32_t seed = 1;
    bool flatShaded = true;  // faceted look: each triangle has its own vertices
};

struct EggShellOptions {
    float height = 1.4f;
    float width = 1.0f;
    float thickness = 0.06f;  // wall thickness: the inside is a smaller egg, facing in
    int segments = 32;        // around
    int rings = 24;           // from bottom to top
};

// Closed shell meshes for content that breaks: a lumpy rock around a box-shaped cavity, and an
// egg with a hollow inside. Both are centred on the origin, wound outward, and deterministic.
class ShellBuilder {
public:
    // Square: about as tall as wide; Tall: upright; Wide: lying.
    static RockShellOptions RockPreset(RockShape shape, std::uint32_t seed = 1);
    static std::shared_ptr<Mesh> Rock(const RockShellOptions& options);
    static std::shared_ptr<Mesh> Egg(const EggShellOptions& options);
};

}  // namespace Engine
