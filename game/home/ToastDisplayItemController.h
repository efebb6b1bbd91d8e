#pragma once

#include <string>

#include "engine/Core/Ref.h"
#include "game/Pooling/BasePooling.h"

namespace Engine::UI {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Engine::UI

// A pooled toast: a short message that fades in while rising, stays 2 s and fades out, then goes
// back to its pool. Every step runs on game time. Main thread only.
class ToastDisplayItemController : public Halvek::ObjectPool::BasePooling {
public:
    static constexpr float kFadeInSeconds = 0.5f;
    static constexpr float kRiseSeconds = 0.75f;
    static constexpr float kRiseHeight = 200.0f;  // local units above its spawn point
    static constexpr float kStaySeconds = 2.0f;
    static constexpr float kFadeOutSeconds = 1.0f;

    Engine::Ref<Engine::UI::RectTransform> rectTransform;
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::UI::Text> toastText;

    // Shows `text` from the start of the sequence (a toast still running starts over).
    void ShowToast(const std::string& text);
    void SetToastText(const std::string& text);

protected:
    // A toast taken back early (by the pool before a scene load) stops where it is.
    void OnDisable() override;

private:
    void FadeOut();
    void Done();
};
