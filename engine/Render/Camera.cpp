/*
 * Turns a camera's public settings into a pixel rectangle, view edges and matrices, and converts
 * points between world, viewport and screen with them. Nothing is cached: each query starts again
 * from the fields, the transform and the current target size, so a change shows at the next call.
 * viewExtents is the shared centre: the projection matrix and the viewport-to-world path both read
 * it, which keeps them inverse to each other even when the view is off-centre. Enabled cameras
 * also sit in one static list, sorted by instance id, that main and allCameras read.
 */
#include "engine/Render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Render/Texture.h"

namespace Engine {
namespace {

// Holds plain pointers without owning them; a camera must leave before its memory goes.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Does nothing when the camera is absent, so OnDisable and the destructor can both call it.
void Unregister(Camera* camera) {
    auto& cameras = Registry();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

}  // namespace

Camera::~Camera() {
    Unregister(this);
}

void Camera::OnEnable() {
    auto& cameras = Registry();
    // Kept in creation order (instance ids rise with creation).
    const auto at = std::lower_bound(
        cameras.begin(), cameras.end(), this,
        [](const Camera* a, const Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    // A second enable finds the camera at this position and adds no duplicate.
    if (at == cameras.end() || *at != this) {
        cameras.insert(at, this);
    }
}

void Camera::OnDisable() {
    Unregister(this);
}

Camera* Camera::main() {
    for (Camera* camera : Registry()) {
        if (camera->CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

// Hands out the live list: enabling or disabling a camera while looping over it invalidates the
// loop's iterators.
const std::vector<Camera*>& Camera::allCameras() {
    return Registry();
}

PixelRect Camera::pixelRect() const {
    const float width =
        static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float height =
        static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f);
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // Both edges are clamped, not the size: rect x 0.5 with width 1 on a 540 pixel target gives
    // edges 0.5 and 1, so 270 pixels.
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return PixelRect{x0 * width, y0 * height, (x1 - x0) * width, (y1 - y0) * height};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const PixelRect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The transform's scale is left out, so scaling the object does not stretch the view.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(cameraToWorld);
}

Camera::Extents Camera::viewExtents() const {
    const float half = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView) * 0.5f);
    const PixelRect r = pixelRect();
    float top = 0.0f, bottom = 0.0f;  // pixels of the view under the insets
    if (followSafeArea && !targetTexture) {
        const PixelRect safe = Screen::safeArea();
        top = std::clamp(r.yMax() - safe.yMax(), 0.0f, r.height);
        bottom = std::clamp(safe.y - r.y, 0.0f, r.height);
        // Insets that leave less than one pixel are ignored, which keeps the divisor below
        // positive.
        if (r.height - top - bottom < 1.0f) {
            top = bottom = 0.0f;
        }
    }
    if (r.height <= 0.0f) {
        return {-half, half, -half, half};
    }
    // Orthographic size 5, height 960 and a 60 pixel top inset: 10 / 900 = 0.0111 units a pixel,
    // so top is 5.667 and bottom stays -5.
    const float perPixel = 2.0f * half / (r.height - top - bottom);
    const float halfWidth = 0.5f * r.width * perPixel;
    return {-halfWidth, halfWidth, -half - bottom * perPixel, half + top * perPixel};
}

glm::mat4 Camera::projectionMatrix() const {
    const Extents e = viewExtents();
    if (orthographic) {
        return glm::orthoLH_NO(e.left, e.right, e.bottom, e.top, nearClipPlane, farClipPlane);
    }
    // Left-handed (w = +z), depth -1 at the near plane; an off-centre view shifts x and y by
    // the middle of its edges.
    const float n = nearClipPlane;
    const float f = farClipPlane;
    glm::mat4 m(0.0f);
    m[0][0] = 2.0f / (e.right - e.left);
    m[1][1] = 2.0f / (e.top - e.bottom);
    m[2][0] = -(e.right + e.left) / (e.right - e.left);
    m[2][1] = -(e.top + e.bottom) / (e.top - e.bottom);
    m[2][2] = (f + n) / (f - n);
    m[2][3] = 1.0f;
    m[3][2] = -2.0f * f * n / (f - n);
    return m;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // Keeps a point in the camera's plane from dividing by zero; one behind has negative w and
    // comes out mirrored, so callers check z.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Extents e = viewExtents();
    // Perspective extents are measured one unit ahead, so they grow with z; at z = 0 the result is
    // the camera position for every viewport point.
    const float scale = orthographic ? 1.0f : viewport.z;
    const glm::vec3 view{(e.left + viewport.x * (e.right - e.left)) * scale,
                         (e.bottom + viewport.y * (e.top - e.bottom)) * scale, viewport.z};
    const Transform* t = transform();
    return t->position() + t->rotation() * view;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const PixelRect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const PixelRect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 origin = ViewportToWorldPoint({viewport, nearClipPlane});
    if (orthographic) {
        return Ray{origin, transform()->forward()};
    }
    // Needs a nonzero near plane: at 0 the origin equals the camera position and there is no
    // direction to normalise.
    return Ray{origin, glm::normalize(origin - transform()->position())};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 viewport = ScreenToViewportPoint({screen, 0.0f});
    return ViewportPointToRay({viewport.x, viewport.y});
}

}  // namespace Engine
