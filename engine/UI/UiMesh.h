#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Render/UiDrawList.h"

namespace Engine::UI {

// Geometry of one graphic in its element's own space (canvas units, origin at the pivot), built
// when the graphic changes and reused every frame until then.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    std::uint32_t AddVertex(const glm::vec2& position, const glm::vec2& uv,
                            const glm::vec4& color) {
        vertices.push_back({position, uv, color});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
    // A quad from its bottom-left and top-right corners with the matching texture corners.
    // Vertices go bottom-left, top-left, top-right, bottom-right; triangles are
    // counter-clockwise, as is all interface geometry.
    void AddQuad(const glm::vec2& lo, const glm::vec2& hi, const glm::vec2& uvLo,
                 const glm::vec2& uvHi, const glm::vec4& color) {
        const std::uint32_t i = AddVertex(lo, uvLo, color);
        AddVertex({lo.x, hi.y}, {uvLo.x, uvHi.y}, color);
        AddVertex(hi, uvHi, color);
        AddVertex({hi.x, lo.y}, {uvHi.x, uvLo.y}, color);
        AddTriangle(i, i + 3, i + 2);
        AddTriangle(i + 2, i + 1, i);
    }
};

}  // namespace Engine::UI
