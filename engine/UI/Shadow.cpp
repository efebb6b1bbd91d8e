/*
 * Adds recoloured, shifted copies of a graphic's geometry to its mesh, for a single shadow or a
 * four-way outline. Setters and enabling or disabling go through Touch(), which marks the
 * graphic's vertices dirty; ModifyMesh() then works on the mesh it is handed. AddCopy() only
 * appends, and the caller reorders the indices afterwards.
 */
#include "engine/UI/Shadow.h"

#include <algorithm>

namespace Engine::UI {

void Shadow::SetEffectColor(const glm::vec4& color) {
    color_ = color;
    Touch();
}

void Shadow::SetEffectDistance(const glm::vec2& distance) {
    distance_ = distance;
    Touch();
}

void Shadow::SetUseGraphicAlpha(bool use) {
    useGraphicAlpha_ = use;
    Touch();
}

void Shadow::Touch() {
    if (gameObject()) {
        if (Graphic* graphic = GetComponent<Graphic>()) {
            graphic->SetVerticesDirty();
        }
    }
}

// The counts are taken before any copy is added, so Outline's later copies repeat the original and
// not earlier copies. For a four-vertex quad, index 2 becomes 6 in the first copy and 10 in the
// second.
void Shadow::AddCopy(UiMesh& mesh, std::size_t vertexCount, std::size_t indexCount,
                     const glm::vec2& offset) const {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (std::size_t i = 0; i < vertexCount; ++i) {
        UiVertex v = mesh.vertices[i];
        v.position += offset;
        const float alpha = useGraphicAlpha_ ? v.color.a * color_.a : color_.a;
        v.color = glm::vec4(glm::vec3(color_), alpha);
        mesh.vertices.push_back(v);
    }
    for (std::size_t i = 0; i < indexCount; ++i) {
        mesh.indices.push_back(base + mesh.indices[i]);
    }
}

// The copies go first so the graphic draws over them: build them after the original, then
// rotate the index list so their triangles come first.
void Shadow::ModifyMesh(UiMesh& mesh) {
    const std::size_t indexCount = mesh.indices.size();
    AddCopy(mesh, mesh.vertices.size(), indexCount, distance_);
    std::rotate(mesh.indices.begin(), mesh.indices.begin() + static_cast<long>(indexCount),
                mesh.indices.end());
}

void Outline::ModifyMesh(UiMesh& mesh) {
    const std::size_t vertexCount = mesh.vertices.size();
    const std::size_t indexCount = mesh.indices.size();
    const glm::vec2 d = effectDistance();
    for (const glm::vec2& offset :
         {glm::vec2(d.x, d.y), glm::vec2(-d.x, d.y), glm::vec2(d.x, -d.y), glm::vec2(-d.x, -d.y)}) {
        AddCopy(mesh, vertexCount, indexCount, offset);
    }
    // One rotation serves all four copies: a quad's 6 indices have grown to 30, and the 24 added
    // ones move to the front.
    std::rotate(mesh.indices.begin(), mesh.indices.begin() + static_cast<long>(indexCount),
                mesh.indices.end());
}

}  // namespace Engine::UI
