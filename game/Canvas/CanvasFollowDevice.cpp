/*
 * Keeps the canvas scaler and the camera matched to the screen's shape. Start runs the whole fit
 * once, and LateUpdate repeats it when the stored sizes or aspect no longer agree with what it
 * sees. Fit first sets a general scaler match, then FitCamera may replace it with the one from a
 * table row.
 */
#include "game/Canvas/CanvasFollowDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "game/core/EventDispatcher.h"

using Engine::UI::CanvasScaler;
using Engine::UI::RectTransform;

void CanvasFollowDevice::Start() {
    Fit();
}

void CanvasFollowDevice::LateUpdate() {
    RectTransform* rect = mainRect.Get();
    const bool resized =
        rect && (rect->rect().width != lastWidth_ || rect->rect().height != lastHeight_);
    Engine::Camera* camera = cam.Get();
    // A missing camera forces a fit each frame, since Fit is also where the main camera is looked
    // up again.
    if (resized || !camera || std::abs(camera->aspect() - aspect) > 0.01f) {
        Fit();
    }
}

void CanvasFollowDevice::Fit() {
    if (!mainRect) {
        mainRect = Engine::Ref<RectTransform>(dynamic_cast<RectTransform*>(transform()));
    }
    if (!scaler) {
        scaler = Engine::Ref<CanvasScaler>(GetComponent<CanvasScaler>());
    }
    if (!cam) {
        cam = Engine::Ref<Engine::Camera>(Engine::Camera::main());
    }
    // Remembered for LateUpdate's comparison; the initial -1 differs from a real size.
    if (RectTransform* rect = mainRect.Get()) {
        lastWidth_ = rect->rect().width;
        lastHeight_ = rect->rect().height;
    }
    const int height = Engine::Screen::height();
    aspect = height > 0 ? static_cast<float>(Engine::Screen::width()) / height : 1.0f;
    IsInvert = aspect < 1.0f;
    if (CanvasScaler* canvasScaler = scaler.Get()) {
        canvasScaler->SetUiScaleMode(Engine::UI::ScaleMode::ScaleWithScreenSize);
        const glm::vec2 reference = IsInvert ? glm::vec2(1080, 1920) : glm::vec2(1920, 1080);
        canvasScaler->SetReferenceResolution(reference);
        refAspect = reference.x / reference.y;
        ChangeScaler();
    }
    FitCamera();
}

void CanvasFollowDevice::ChangeScaler() {
    if (CanvasScaler* canvasScaler = scaler.Get()) {
        // A screen narrower than the reference matches width, others height. At 1080x2400 the
        // aspect is 0.45 against 0.5625, so the match is 0.
        canvasScaler->SetMatchWidthOrHeight(aspect < refAspect ? 0.0f : 1.0f);
    }
}

void CanvasFollowDevice::FitCamera() {
    Engine::Camera* camera = cam.Get();
    if (!isActiveAndEnabled() || !camera) {
        return;
    }
    const float cameraAspect = camera->aspect();
    // Portrait is inverted so one table serves both orientations: 0.45 becomes about 2.22.
    AspectCam = IsInvert && cameraAspect > 0.0f ? 1.0f / cameraAspect : cameraAspect;
    CanvasScaler* canvasScaler = scaler.Get();
    const auto setSize = [&](float orthographic, float perspective) {
        if (!changeCamSize) {
            return;
        }
        if (camera->orthographic) {
            camera->orthographicSize = orthographic;
        } else {
            camera->fieldOfView = perspective;
        }
    };
    const std::size_t count = Resolutions.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ResolutionInfor& row = Resolutions[i];
        // The last row is paired with itself, so the strict range test below fails for it and the
        // division by zero is not reached.
        const ResolutionInfor& next = Resolutions[std::min(i + 1, count - 1)];
        // Close to a row, its values are used unblended.
        if (std::abs(AspectCam - row.AspectCam) < 0.05f) {
            setSize(row.CamSize, row.PerspectiveSize);
            if (canvasScaler) {
                canvasScaler->SetMatchWidthOrHeight(row.Match);
            }
            return;
        }
        if (row.AspectCam < AspectCam && AspectCam < next.AspectCam) {
            // With rows at 1.8 (size 5) and 2.2 (size 6), an aspect of 2.0 gives t = 0.5 and size
            // 5.5. Match is not blended; it comes from the lower row.
            const float t = (AspectCam - row.AspectCam) / (next.AspectCam - row.AspectCam);
            setSize(row.CamSize + t * (next.CamSize - row.CamSize),
                    row.PerspectiveSize + t * (next.PerspectiveSize - row.PerspectiveSize));
            if (canvasScaler) {
                canvasScaler->SetMatchWidthOrHeight(row.Match);
            }
        }
    }
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::ChangeCamera, this);
}
