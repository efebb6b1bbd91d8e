#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/Core/Ref.h"
#include "engine/Render/Camera.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI {

// Shows a 3D object inside the interface: the object (and everything under it) is moved to
// `layer`, a camera of its own that sees only that layer renders it into a texture as big as
// the element's rect in screen pixels, and a RawImage on this element shows that texture. The
// camera frames the object's bounds from `viewDirection` and follows when they change. Every
// other camera drawing to the screen stops seeing the layer, which is kept for previews.
class PreviewImage : public UiBehaviour {
public:
    GameObject* target() const { return target_.Get(); }
    void SetTarget(GameObject* target);
    // 0..31; default 30.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // The direction the camera looks along at the object (world space).
    glm::vec3 viewDirection{0.0f, -0.35f, 1.0f};
    float fieldOfView = 30.0f;
    // How much room is left around the object (1 fits its bounding sphere exactly).
    float margin = 1.1f;
    // Behind the object; transparent lets the element's parent show through.
    glm::vec4 backgroundColor{0.0f};

    Camera* camera() const { return camera_.Get(); }
    RawImage* rawImage() const { return image_.Get(); }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Frames the object again now (it is also done whenever its bounds change).
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ApplyLayer();
    void FitTexture();
    void Frame();

    Ref<GameObject> target_;
    int layer_ = 30;
    Ref<Camera> camera_;
    Ref<RawImage> image_;
    std::shared_ptr<Texture> texture_;
    glm::vec3 framedCenter_{0.0f};
    glm::vec3 framedExtents_{-1.0f};
};

}  // namespace Engine::UI
