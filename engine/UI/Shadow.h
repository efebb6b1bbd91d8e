#pragma once

#include <glm/glm.hpp>

#include "engine/UI/Graphic.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

// Draws a copy of the graphic on its object, offset by `effectDistance` (canvas units) in
// `effectColor`, beneath it. Change the fields through the setters so the mesh is rebuilt.
class Shadow : public UiBehaviour, public IMeshModifier {
public:
    const glm::vec4& effectColor() const { return color_; }
    void SetEffectColor(const glm::vec4& color);
    const glm::vec2& effectDistance() const { return distance_; }
    void SetEffectDistance(const glm::vec2& distance);
    // The copies take the graphic's own alpha times the effect's.
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool use);

    void ModifyMesh(UiMesh& mesh) override;

protected:
    void OnEnable() override {
        UiBehaviour::OnEnable();
        Touch();
    }
    void OnDisable() override {
        UiBehaviour::OnDisable();
        Touch();
    }
    // Appends a copy of the first `count` vertices (and their triangles) offset and recoloured.
    void AddCopy(UiMesh& mesh, std::size_t vertexCount, std::size_t indexCount,
                 const glm::vec2& offset) const;
    void Touch();

private:
    glm::vec4 color_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 distance_{2.0f, -2.0f};
    bool useGraphicAlpha_ = true;
};

// A shadow in four diagonal directions: an outline around text and icons.
class Outline : public Shadow {
public:
    void ModifyMesh(UiMesh& mesh) override;
};

}  // namespace Engine::UI
