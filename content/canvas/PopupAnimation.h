#pragma once

#include <memory>

namespace Engine {
class AnimatorController;
class GameObject;
class Transform;
}  // namespace Engine

class PopupAnimatorController;

namespace Content {

// The pop-in / pop-out pair every popup uses unless it has its own: a quick scale of the content
// panel with a slight overshoot and a fade of the whole popup (its CanvasGroup). States "Idle",
// "Open" (bool "open") and "Close" (bool "close"); the clips raise the four start and end events,
// and the closing clip also the screen's "EventEndAnimClosePopup". Shared by every popup.
std::shared_ptr<const Engine::AnimatorController> SharedPopupAnimator();
// The same pair for a screen that hears of the end of its close through the controller's
// callback (`SetEventEndAnimClosePopup`) alone: its closing clip raises no screen event, so no
// event goes unheard.
std::shared_ptr<const Engine::AnimatorController> ControllerClosedPopupAnimator();

// Who hears that a popup's closing clip has ended: the screen's own "EventEndAnimClosePopup"
// handler on its animator, or only the controller's callback.
enum class PopupCloseEvent { Screen, ControllerOnly };

// Seconds of the two clips.
inline constexpr float kPopupOpenSeconds = 0.3f;
inline constexpr float kPopupCloseSeconds = 0.22f;

// Gives a popup root its animation: a CanvasGroup (if missing), an Animator on real time with the
// shared controller animating the child named "Content", and the controller component wired to
// `blocker` (a full-screen tap catcher, kept inactive). Call inside a build scope.
PopupAnimatorController* AddPopupAnimation(Engine::GameObject& root, Engine::GameObject* blocker,
                                           PopupCloseEvent closeEvent = PopupCloseEvent::Screen);

}  // namespace Content
