#pragma once

#include <memory>

#include "engine/Render/Texture.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Rect.h"

namespace Engine::UI {

// A whole texture (a render target, a downloaded picture) drawn over the element's rect.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    // The part of the texture shown, in normalised coordinates (v0 at the bottom).
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& uv);

    const Texture* mainTexture() const override { return texture_.get(); }

protected:
    void OnPopulateMesh(UiMesh& mesh, float scaleFactor) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Engine::UI
