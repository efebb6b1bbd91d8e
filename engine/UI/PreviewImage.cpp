/*
 * Drives a dedicated camera whose rendered texture is displayed by this element, redoing the
 * costly parts only when something changed. Each LateUpdate runs FitTexture and then Frame; the
 * order matters because a new texture size makes Frame start over. framedCenter_ and
 * framedExtents_ remember the last framing, and extents of -1, which a measured box cannot have,
 * force the next Frame to run in full. Camera, image and target are held as handles and tested
 * before use, since each can be destroyed independently.
 */
#include "engine/UI/PreviewImage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Render/Camera.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Texture.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RawImage.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {
namespace {

void SetLayerRecursively(GameObject* object, int layer) {
    object->SetLayer(layer);
    for (int i = 0; i < object->childObjectCount(); ++i) {
        SetLayerRecursively(object->childObject(i), layer);
    }
}

// The box around every enabled renderer of the subtree in the target's own space, so a target
// that turns keeps the same box; false when there is none.
bool SubtreeBounds(const GameObject* object, const glm::mat4& toTarget, Bounds* bounds, bool* any) {
    for (const MeshRenderer* renderer : object->GetComponents<MeshRenderer>()) {
        const Mesh* mesh = renderer->mesh();
        if (!renderer->isActiveAndEnabled() || !mesh) {
            continue;
        }
        // Goes from mesh space through world space into the target's space, which cancels the
        // target's own rotation.
        const Bounds b =
            TransformBounds(mesh->bounds(), toTarget * renderer->transform()->localToWorldMatrix());
        if (!*any) {
            *bounds = b;
            *any = true;
        } else {
            bounds->Encapsulate(b.min());
            bounds->Encapsulate(b.max());
        }
    }
    for (int i = 0; i < object->childObjectCount(); ++i) {
        const GameObject* child = object->childObject(i);
        if (child->activeSelf()) {
            SubtreeBounds(child, toTarget, bounds, any);
        }
    }
    return *any;
}

}  // namespace

void PreviewImage::SetTarget(GameObject* target) {
    target_ = target;
    framedExtents_ = glm::vec3(-1.0f);
    ApplyLayer();
}

void PreviewImage::SetLayer(int layer) {
    // The layer becomes a shift count for a 32-bit mask, and shifting by 32 or more, or by a
    // negative count, is undefined.
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("a preview layer must be between 0 and 31");
    }
    layer_ = layer;
    // Before Awake there is no camera yet; Awake then builds the mask from layer_.
    if (Camera* cam = camera_.Get()) {
        cam->cullingMask = 1u << static_cast<unsigned>(layer_);
    }
    ApplyLayer();
}

void PreviewImage::ApplyLayer() {
    if (GameObject* target = target_.Get()) {
        SetLayerRecursively(target, layer_);
    }
}

void PreviewImage::Awake() {
    RawImage* image = GetComponent<RawImage>();
    if (!image) {
        image = gameObject()->AddComponent<RawImage>();
    }
    // The picture must not take pointer presses meant for elements behind it.
    image->SetRaycastTarget(false);
    image_ = image;
    // The camera lives in the 3D world, not under the interface element.
    GameObject* cameraObject = GameObject::Create(name() + " Preview Camera");
    auto* cam = cameraObject->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->cullingMask = 1u << static_cast<unsigned>(layer_);
    camera_ = cam;
}

void PreviewImage::OnEnable() {
    UiBehaviour::OnEnable();
    if (Camera* cam = camera_.Get()) {
        cam->gameObject()->SetActive(true);
    }
    framedExtents_ = glm::vec3(-1.0f);
}

void PreviewImage::OnDisable() {
    UiBehaviour::OnDisable();
    if (Camera* cam = camera_.Get()) {
        cam->gameObject()->SetActive(false);
    }
}

void PreviewImage::OnDestroy() {
    // The camera object is not a child of this element, so it would outlive it unless destroyed
    // here.
    if (Camera* cam = camera_.Get()) {
        Destroy(cam->gameObject());
    }
}

void PreviewImage::FitTexture() {
    const auto* rt = dynamic_cast<const RectTransform*>(transform());
    const Canvas* canvas = GetComponentInParent<Canvas>();
    if (!rt) {
        return;
    }
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Converts canvas units to pixels: 150.4 units at scale 2 give 301. The lower bound keeps a
    // collapsed rect from asking for an empty texture.
    const int width = std::clamp(static_cast<int>(std::lround(rt->rect().width * scale)), 1, 2048);
    const int height =
        std::clamp(static_cast<int>(std::lround(rt->rect().height * scale)), 1, 2048);
    if (!texture_ || texture_->width() != width || texture_->height() != height) {
        texture_ = Texture::CreateRenderTarget(width, height);
        framedExtents_ = glm::vec3(-1.0f);  // the aspect may have changed
        texture_->name = name() + " preview";
        if (Camera* cam = camera_.Get()) {
            cam->targetTexture = texture_;
        }
        if (RawImage* image = image_.Get()) {
            image->SetTexture(texture_);
        }
    }
}

void PreviewImage::Frame() {
    Camera* cam = camera_.Get();
    GameObject* target = target_.Get();
    if (!cam || !target) {
        return;
    }
    Transform* t = target->transform();
    Bounds local;
    bool any = false;
    if (!SubtreeBounds(target, t->worldToLocalMatrix(), &local, &any)) {
        // With nothing to measure, half-unit extents still give a usable camera distance.
        local.extents = glm::vec3(0.5f);
    }
    const glm::vec3 center = t->TransformPoint(local.center);
    // The extents are scaled but not rotated. Only their length matters below, as a sphere radius,
    // and rotation does not alter that.
    const glm::vec3 extents = local.extents * glm::abs(t->lossyScale());
    // Only the box is compared, so after changing viewDirection, fieldOfView or margin call
    // Refresh() to see the effect.
    if (center == framedCenter_ && extents == framedExtents_) {
        return;
    }
    framedCenter_ = center;
    framedExtents_ = extents;
    Bounds bounds;
    bounds.center = center;
    bounds.extents = extents;
    const float radius = std::max(glm::length(bounds.extents), 0.01f);
    const float halfFov = glm::radians(std::clamp(fieldOfView, 1.0f, 170.0f)) * 0.5f;
    // Fit the bounding sphere in the narrower of the two view angles.
    const float aspect = cam->aspect();
    const float halfNarrow =
        aspect < 1.0f ? std::atan(std::tan(halfFov) * std::max(aspect, 0.01f)) : halfFov;
    // The view's edge rays touch a sphere at radius / sin(half angle). For radius 1, margin 1.1
    // and 30 degrees that is 1.1 / 0.259, about 4.25; at aspect 0.5 the half angle drops to about
    // 7.6 degrees and the distance grows to about 8.3.
    const float distance = radius * margin / std::sin(halfNarrow);
    glm::vec3 direction = viewDirection;
    // Normalising a vector of almost no length would divide by nearly zero, so look along +z
    // instead.
    if (glm::dot(direction, direction) < 1e-8f) {
        direction = glm::vec3(0.0f, 0.0f, 1.0f);
    }
    direction = glm::normalize(direction);
    cam->fieldOfView = fieldOfView;
    cam->nearClipPlane = std::max(0.01f, distance - radius * 2.0f);
    cam->farClipPlane = distance + radius * 2.0f;
    // Steps back against the view direction. With the default direction and distance 4 the camera
    // sits about 1.32 above the centre and 3.78 towards -z.
    cam->transform()->SetPosition(bounds.center - direction * distance);
    cam->transform()->LookAt(bounds.center);
}

void PreviewImage::Refresh() {
    framedExtents_ = glm::vec3(-1.0f);
    FitTexture();
    Frame();
}

void PreviewImage::LateUpdate() {
    Camera* cam = camera_.Get();
    if (!cam) {
        return;
    }
    cam->backgroundColor = backgroundColor;
    FitTexture();
    Frame();
    // Keep the preview layer out of the cameras that draw the screen.
    const std::uint32_t bit = 1u << static_cast<unsigned>(layer_);
    // Repeated every frame so that cameras created later are covered too. Cameras with a target
    // texture, other previews among them, keep their masks.
    for (Camera* other : Camera::allCameras()) {
        if (other != cam && !other->targetTexture) {
            other->cullingMask &= ~bit;
        }
    }
}

}  // namespace Engine::UI
