#pragma once

#include <any>

#include <glm/vec2.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"

namespace Engine {
class Component;
}
namespace Engine::UI {
class RectTransform;
}

// Keeps an interface panel clear of the banner: while a banner is up the panel moves to its
// banner position (useForAnchor) or gives up `bottom` and `top` units of its height. When the
// banner goes, a moving panel moves back; a shrunk panel keeps the space reserved. Follows the
// BannerShowing event while active. Main thread.
class CanvasDetechBanner : public Engine::Component {
public:
    static constexpr float kKeepPositionSeconds = 0.5f;  // game time

    Engine::Ref<Engine::UI::RectTransform> rectTransform;  // the panel (its own rect if unset)
    float top = 0.0f;
    float bottom = 0.0f;
    glm::vec2 anchorPosBanner{0.0f};
    glm::vec2 anchorPosNormal{0.0f};
    bool useForAnchor = false;
    bool keepPosition = false;
    // A banner is on screen (shared by every panel).
    static inline bool isShowBanner = false;

    void CheckBanner(bool isShow);
    // The panel without banner: offsets are left as they are, so the banner's space stays.
    void BackToNormal();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBannerShowing(Engine::Component* sender, const std::any& payload);
    Engine::Routine BackToNormalLater();
    Engine::UI::RectTransform* Rect();
    bool subscribed_ = false;
};
