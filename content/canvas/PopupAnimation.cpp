/*
 * Builds the animator controllers that make a popup grow in and shrink away, and fits one to a
 * popup's root. Each of the two variants is built once, on first request, and then shared by every
 * popup that asks for it, so it must hold nothing that belongs to a single popup.
 * AddPopupAnimation picks the variant, puts the Animator and the PopupAnimatorController on the
 * root and connects them.
 */
#include "content/canvas/PopupAnimation.h"

#include "engine/Animation/AnimationClip.h"
#include "engine/Animation/Animator.h"
#include "engine/Animation/AnimatorController.h"
#include "engine/Core/GameObject.h"
#include "engine/UI/CanvasGroup.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/PopupAnimatorController.h"

namespace Content {

using Engine::AnimationClip;

namespace {

std::shared_ptr<const Engine::AnimatorController> BuildPopupAnimator(bool screenEvent) {
    auto open = std::make_shared<AnimationClip>("PopupOpen");
    // The middle key gives the overshoot: the content grows from 0.7 to 1.06 of its size in 0.2 s
    // and settles to 1 at 0.3 s, while the fade has already finished at 0.15 s.
    open->Scale("Content", {{0.0f, glm::vec3(0.7f)},
                            {0.2f, glm::vec3(1.06f)},
                            {kPopupOpenSeconds, glm::vec3(1.0f)}})
        .Float("", "CanvasGroup.alpha", {{0.0f, 0.0f}, {0.15f, 1.0f}})
        .Event(0.0f, "StartEventAnimOpenPopup")
        .Event(kPopupOpenSeconds, "EndEventAnimOpenPopup");
    auto close = std::make_shared<AnimationClip>("PopupClose");
    close
        ->Scale("Content", {{0.0f, glm::vec3(1.0f)},
                            {0.07f, glm::vec3(1.05f)},
                            {kPopupCloseSeconds, glm::vec3(0.7f)}})
        .Float("", "CanvasGroup.alpha", {{0.0f, 1.0f}, {kPopupCloseSeconds, 0.0f}})
        .Event(0.0f, "StartEventAnimClosePopup")
        .Event(kPopupCloseSeconds, "EndEventAnimClosePopup");
    // This extra event falls at the same time as EndEventAnimClosePopup and is the only difference
    // between the two variants.
    if (screenEvent) {
        close->Event(kPopupCloseSeconds, "EventEndAnimClosePopup");
    }

    auto c = std::make_shared<Engine::AnimatorController>("Popup");
    c->AddBool("open").AddBool("close");
    c->AddState("Idle");
    c->AddState("Open", open);
    c->AddState("Close", close);
    c->AddTransition("Idle", "Open").If("open");
    c->AddTransition("Idle", "Close").If("close");
    // Nothing leads back to Idle or from Close to Open; Close is entered from Open or straight
    // from Idle.
    c->AddTransition("Open", "Close").If("close");
    return c;
}

}  // namespace

std::shared_ptr<const Engine::AnimatorController> SharedPopupAnimator() {
    static const auto controller = BuildPopupAnimator(true);
    return controller;
}

std::shared_ptr<const Engine::AnimatorController> ControllerClosedPopupAnimator() {
    static const auto controller = BuildPopupAnimator(false);
    return controller;
}

PopupAnimatorController* AddPopupAnimation(Engine::GameObject& root, Engine::GameObject* blocker,
                                           PopupCloseEvent closeEvent) {
    if (!root.GetComponent<Engine::UI::CanvasGroup>()) {
        root.AddComponent<Engine::UI::CanvasGroup>();
    }
    auto* animator = root.AddComponent<Engine::Animator>();
    animator->SetController(closeEvent == PopupCloseEvent::Screen
                                ? SharedPopupAnimator()
                                : ControllerClosedPopupAnimator());
    // Real time keeps the clips and their events running while the game's time scale is zero.
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    auto* popup = root.AddComponent<PopupAnimatorController>();
    popup->animator = Engine::Ref<Engine::Animator>(animator);
    if (blocker) {
        // Callers may pass a blocker that is still active; it is hidden here either way.
        blocker->SetActive(false);
        popup->blockClickObj = Engine::Ref<Engine::GameObject>(blocker);
    }
    if (Engine::Transform* content = root.transform()->Find("Content")) {
        popup->mainContentRect = Engine::Ref<Engine::UI::RectTransform>(
            dynamic_cast<Engine::UI::RectTransform*>(content));
    }
    return popup;
}

}  // namespace Content
