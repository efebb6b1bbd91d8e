// The interface and render shortcuts of Tween: thin wrappers that bind a component's property to
// the generic value and shake tweens, with the component as the target.
#include "engine/Tween/UiTweens.h"

namespace Engine {
namespace {

// The wrappers capture raw component pointers and own nothing, so the target set here is what ends
// the tween once the component is destroyed. Without it the functions would go on using a dangling
// pointer.
template <TweenValue T>
Tween Bound(Object* target, std::function<T()> getter, std::function<void(T)> setter, T end,
            float duration) {
    return Tween::To<T>(std::move(getter), std::move(setter), end, duration).SetTarget(target);
}

}  // namespace

// Reads the whole colour again at each step and replaces only alpha, so red, green and blue
// changed elsewhere meanwhile are kept.
Tween Tween::Fade(UI::Graphic* g, float endAlpha, float duration) {
    return Bound<float>(
        g, [g] { return g->color().a; },
        [g](float a) {
            glm::vec4 c = g->color();
            c.a = a;
            g->SetColor(c);
        },
        endAlpha, duration);
}

Tween Tween::Fade(UI::CanvasGroup* group, float endAlpha, float duration) {
    return Bound<float>(
        group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); },
        endAlpha, duration);
}

// Animates all four channels, alpha included, so it competes with a Fade on the same graphic:
// whichever is stepped later in a frame wins.
Tween Tween::Color(UI::Graphic* g, const glm::vec4& endColor, float duration) {
    return Bound<glm::vec4>(
        g, [g] { return g->color(); }, [g](glm::vec4 c) { g->SetColor(c); }, endColor, duration);
}

// Alpha is written into the material itself, so everything that shares the material fades
// together. The owner only serves as the tween's target, deciding when it dies and what a kill by
// target matches.
Tween Tween::FadeMaterial(std::shared_ptr<Material> material, float endAlpha, float duration,
                          Object* owner) {
    // The tween shares the material, so it lives as long as the tween whatever its holders do.
    return Bound<float>(
        owner, [material] { return material->color.a; },
        [material](float a) { material->color.a = a; }, endAlpha, duration);
}

// Nothing here clamps the value, so an ease that overshoots passes the end. Going from 60 to 45, a
// progress of 1.1 writes 60 - 15 × 1.1 = 43.5.
Tween Tween::FieldOfView(Camera* camera, float endFov, float duration) {
    return Bound<float>(
        camera, [camera] { return camera->fieldOfView; },
        [camera](float fov) { camera->fieldOfView = fov; }, endFov, duration);
}

// Writes both axes at every step, overwriting what an AnchorPosX or AnchorPosY tween set earlier
// in the same frame.
Tween Tween::AnchorPos(UI::RectTransform* r, const glm::vec2& end, float duration) {
    return Bound<glm::vec2>(
        r, [r] { return r->anchoredPosition(); }, [r](glm::vec2 p) { r->SetAnchoredPosition(p); },
        end, duration);
}

// Takes y fresh from the rect at each step, so this can run beside an AnchorPosY tween with its
// own ease and duration.
Tween Tween::AnchorPosX(UI::RectTransform* r, float end, float duration) {
    return Bound<float>(
        r, [r] { return r->anchoredPosition().x; },
        [r](float x) {
            r->SetAnchoredPosition({x, r->anchoredPosition().y});
        },
        end, duration);
}

Tween Tween::AnchorPosY(UI::RectTransform* r, float end, float duration) {
    return Bound<float>(
        r, [r] { return r->anchoredPosition().y; },
        [r](float y) {
            r->SetAnchoredPosition({r->anchoredPosition().x, y});
        },
        end, duration);
}

Tween Tween::SizeDelta(UI::RectTransform* r, const glm::vec2& end, float duration) {
    return Bound<glm::vec2>(
        r, [r] { return r->sizeDelta(); }, [r](glm::vec2 s) { r->SetSizeDelta(s); }, end, duration);
}

// Goes to Shake directly instead of through Bound, so it has to set the target itself. Strength is
// given per axis, in the units of the anchored position.
Tween Tween::ShakeAnchorPos(UI::RectTransform* r, float duration, const glm::vec2& strength,
                            int vibrato, float randomness, bool fadeOut) {
    return Shake([r] { return r->anchoredPosition(); },
                 [r](glm::vec2 p) { r->SetAnchoredPosition(p); }, duration, strength, vibrato,
                 randomness, fadeOut)
        .SetTarget(r);
}

}  // namespace Engine
