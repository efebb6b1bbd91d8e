#pragma once

#include <string>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class Camera;
namespace UI {
class CanvasScaler;
class RectTransform;
}  // namespace UI
}  // namespace Engine

// One row of the resolution table, tuned for one screen shape.
struct ResolutionInfor {
    std::string Name;
    float AspectCam = 16.0f / 9.0f;  // long side over short side
    float CamSize = 5.0f;            // orthographic camera size
    float PerspectiveSize = 60.0f;   // perspective field of view, degrees
    float Match = 0.0f;              // the canvas scaler's width (0) or height (1) match
};

// Fits the canvas and the camera to the device's screen shape: the scaler's reference
// resolution and match from portrait or landscape, then the camera size (when changeCamSize) and
// the match from the row of `Resolutions` for the camera's aspect, or between two rows.
// Refits when the canvas rect changes size, the camera is missing, or its aspect moved by more
// than 0.01. Main thread only.
class CanvasFollowDevice : public Engine::Component {
public:
    Engine::Ref<Engine::UI::RectTransform> mainRect;
    Engine::Ref<Engine::UI::CanvasScaler> scaler;
    // The scene's main camera when unset.
    Engine::Ref<Engine::Camera> cam;
    float aspect = 1.0f;     // screen width / height
    float refAspect = 1.0f;  // reference width / height
    float AspectCam = 1.0f;  // the camera's aspect, long side over short side
    bool changeCamSize = false;
    bool IsInvert = false;  // portrait
    // Ascending by AspectCam.
    std::vector<ResolutionInfor> Resolutions;

    // The whole fit, now.
    void Fit();
    // Sets the scaler's match alone from aspect and refAspect.
    void ChangeScaler();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void FitCamera();
    float lastWidth_ = -1.0f;
    float lastHeight_ = -1.0f;
};
