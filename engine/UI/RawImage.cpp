/*
 * Draws one quad over the element's rect, and both setters mark the vertices dirty because the
 * quad depends on their values.
 */
#include "engine/UI/RawImage.h"

#include "engine/UI/RectTransform.h"

namespace Engine::UI {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& uv) {
    uvRect_ = uv;
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(UiMesh& mesh, float /*scaleFactor*/) {
    // Without a RectTransform the mesh gets no quad.
    if (const RectTransform* rt = rectTransform()) {
        const Rect& r = rt->rect();
        mesh.AddQuad(r.min(), r.max(), uvRect_.min(), uvRect_.max(), color());
    }
}

}  // namespace Engine::UI
