#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Ray.h"

namespace Engine {

class Texture;

// What a camera does to its target before drawing.
enum class CameraClearFlags {
    SolidColor,  // fill with backgroundColor
    Gradient,    // a sky: backgroundColor at the horizon to backgroundTopColor straight up
    Depth,       // keep the colour, clear depth (draw over an earlier camera)
    Nothing,     // keep colour and depth
};

// Draws the objects on its culling mask as seen from its transform: it looks along forward (+Z)
// with up (+Y) up. Coordinates it converts between:
//   world     world units;
//   viewport  (0,0) bottom-left to (1,1) top-right of the camera's view; z = distance in front
//             of the camera along forward, in world units;
//   screen    pixels of the target (the screen, or targetTexture), origin bottom-left, y up; z as
//             in viewport.
// Cameras draw in ascending `depth`; cameras with a target texture draw before the screen's.
class Camera : public Component {
public:
    ~Camera() override;

    // --- Projection ---
    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees (perspective)
    float orthographicSize = 5.0f;  // half the view's height, world units (orthographic)
    float nearClipPlane = 0.3f;     // world units in front of the camera
    float farClipPlane = 1000.0f;
    // Drawing to the screen, frame the scene in Screen::safeArea(): the field of view (or the
    // orthographic size) spans the safe part of the view's height, centred on it, and the view
    // goes on under the insets at the same scale (a notch shows sky, not the middle of the item).
    bool followSafeArea = false;

    // --- Output ---
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.80f, 0.90f, 0.98f, 1.0f};
    glm::vec4 backgroundTopColor{0.36f, 0.62f, 0.93f, 1.0f};
    float depth = 0.0f;
    // Bit n set: objects on layer n are drawn.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Draw into this render target (Texture::CreateRenderTarget) instead of the screen.
    std::shared_ptr<Texture> targetTexture;
    // Normalised part of the target drawn into: x, y, width, height.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    // Width over height of the view in pixels.
    float aspect() const;
    // The view in target pixels.
    PixelRect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // The view's edges one unit in front of the camera (perspective) or in world units
    // (orthographic), in view space: symmetric unless the view follows the safe area.
    struct Extents {
        float left, right, bottom, top;
    };
    Extents viewExtents() const;

    // World to the camera's view space (left-handed: +X right, +Y up, +Z forward).
    glm::mat4 worldToCameraMatrix() const;
    // View space to GL clip space (depth -1 at the near plane, 1 at the far plane).
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // The ray from the near plane through a point (perspective: away from the camera's
    // position; orthographic: along forward).
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // The first enabled camera (in creation order) whose object is tagged "MainCamera".
    static Camera* main();
    // Every enabled camera in creation order.
    static const std::vector<Camera*>& allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
