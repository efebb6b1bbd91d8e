#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Easing/Ease.h"
#include "engine/Easing/EaseCurve.h"
#include "engine/Tween/TweenTypes.h"

namespace Engine {

class Camera;
class GameObject;
class Material;
class Object;
class Sequence;
class Transform;

namespace UI {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace UI

namespace detail {
class TweenCore;
}

// A handle to a running tween: a value moved from where it is to an end value over a duration,
// stepped once per frame by the world's TweenSystem (after Update). Handles are cheap and weak:
// once the tween has completed or been killed, the handle is inactive and its calls do nothing.
//
//   Tween::Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(cb);
//
// Options are set right after creation, before the first step: the start value is read when the
// delay has passed. Durations and delays are seconds of game time (Time::timeScale applies), or
// of real time with SetRealTime(). A tween with a target (every shortcut sets one) is killed with
// Tween::Kill(target) and dies quietly, without callbacks, when its target is destroyed. New
// tweens take their ease (OutQuad), loop type and clock from TweenDefaults. Main thread only.
class Tween {
public:
    Tween() = default;

    // --- Options (return this handle for chaining) ---
    Tween& SetEase(Ease ease);
    Tween& SetEase(EaseCurve curve);
    Tween& SetDelay(float seconds);
    // `count` passes (-1: endless); Yoyo passes alternate direction.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Real time: runs while Time::timeScale is 0.
    Tween& SetRealTime(bool realTime = true);
    // The end value is an offset from the start value (for rotations: Euler degrees added).
    Tween& SetRelative(bool relative = true);
    // The duration given is a speed in units per second (degrees per second for rotations); the
    // duration becomes distance / speed when the tween starts. Not inside sequences.
    Tween& SetSpeedBased(bool speedBased = true);
    Tween& SetId(std::string id);
    Tween& SetTarget(Object* target);
    Tween& Pause();
    Tween& Play();

    // --- Callbacks (one each; a later call replaces) ---
    // When the delay has passed, before the first value is applied.
    Tween& OnStart(Action callback);
    // After each step's value is applied.
    Tween& OnUpdate(Action callback);
    // At the end of every pass (loop), the last one included.
    Tween& OnStepComplete(Action callback);
    // Once, when the last pass ends (also through Complete or Kill(true)).
    Tween& OnComplete(Action callback);
    // Once, when the tween stops for good: completed or killed (not when its target died).
    Tween& OnKill(Action callback);

    // --- Control ---
    // Stops now; with `complete` the end value is applied and OnComplete runs first.
    void Kill(bool complete = false);
    // Jumps to the end (the end of the current pass for endless loops) and completes.
    void Complete();

    // Running (not yet completed or killed).
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds of one pass (0 for speed-based tweens before they start).
    float Duration() const;
    // Seconds since the first step, delay included.
    float Elapsed() const;
    explicit operator bool() const { return IsActive(); }

    // --- Generic value tweens ---
    // Moves a value reached through `getter` and `setter` to `endValue` over `duration` seconds.
    // T is float, glm::vec2, glm::vec3, glm::vec4 (colours) or glm::quat (slerp).
    template <TweenValue T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue,
                    float duration);
    // Calls `setter` with a value moving from `from` to `to`.
    template <TweenValue T>
    static Tween Value(T from, T to, float duration,
                       std::type_identity_t<std::function<void(T)>> setter);

    // --- Transform shortcuts (target: the transform) ---
    static Tween Move(Transform* transform, const glm::vec3& end, float duration);
    static Tween MoveX(Transform* transform, float end, float duration);
    static Tween MoveY(Transform* transform, float end, float duration);
    static Tween LocalMove(Transform* transform, const glm::vec3& end, float duration);
    static Tween LocalMoveX(Transform* transform, float end, float duration);
    static Tween LocalMoveY(Transform* transform, float end, float duration);
    // Euler degrees (applied Z, X, Y as Transform does).
    static Tween Rotate(Transform* transform, const glm::vec3& endEuler, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform* transform, const glm::vec3& endEuler, float duration,
                             RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Transform* transform, const glm::quat& end, float duration);
    static Tween LocalRotate(Transform* transform, const glm::quat& end, float duration);
    static Tween Scale(Transform* transform, const glm::vec3& end, float duration);
    static Tween Scale(Transform* transform, float end, float duration);
    // Moves through `points` (world space), starting from the current position (a first point
    // equal to it is not repeated). Catmull-Rom curves are sampled `resolution` points per
    // segment (0: TweenDefaults) and travelled at a speed even along the samples.
    static Tween Path(Transform* transform, std::vector<glm::vec3> points, float duration,
                      PathType type = PathType::CatmullRom, int resolution = 0);
    static Tween LocalPath(Transform* transform, std::vector<glm::vec3> points, float duration,
                           PathType type = PathType::CatmullRom, int resolution = 0);
    // Shakes around the current (local) position and ends there. `strength` is the largest
    // offset per axis (z = 0: shakes in the XY plane); `vibrato` moves per second; `randomness`
    // in degrees (0: straight back and forth, 180: any direction); with `fadeOut` the moves
    // shrink to nothing towards the end.
    static Tween ShakePosition(Transform* transform, float duration, const glm::vec3& strength,
                               int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // The same shake for any vector value.
    static Tween Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       float duration, const glm::vec3& strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true);
    static Tween Shake(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                       float duration, const glm::vec2& strength, int vibrato = 10,
                       float randomness = 90.0f, bool fadeOut = true);

    // --- Interface and render shortcuts (defined in UiTweens.cpp; see UiTweens.h) ---
    // Declared here with the other shortcuts so they are called as Tween::Fade(...); only
    // forward declarations are needed, so this header pulls in no interface or render headers.
    // The target is the component (the material's `owner` for FadeMaterial).
    // The colour's alpha of any graphic (Image, RawImage, Text).
    static Tween Fade(UI::Graphic* graphic, float endAlpha, float duration);
    static Tween Fade(UI::CanvasGroup* group, float endAlpha, float duration);
    // The whole colour (straight alpha).
    static Tween Color(UI::Graphic* graphic, const glm::vec4& endColor, float duration);
    // The alpha of a material's colour. The tween keeps the material alive; `owner` (e.g. its
    // MeshRenderer) is the target, so the tween dies with it and Kill(owner) stops it.
    static Tween FadeMaterial(std::shared_ptr<Material> material, float endAlpha, float duration,
                              Object* owner = nullptr);
    // Vertical field of view, degrees.
    static Tween FieldOfView(Camera* camera, float endFov, float duration);
    static Tween AnchorPos(UI::RectTransform* rect, const glm::vec2& end, float duration);
    static Tween AnchorPosX(UI::RectTransform* rect, float end, float duration);
    static Tween AnchorPosY(UI::RectTransform* rect, float end, float duration);
    static Tween SizeDelta(UI::RectTransform* rect, const glm::vec2& end, float duration);
    // Shake (as ShakePosition, in the element's plane) of the anchored position; ends where it
    // started.
    static Tween ShakeAnchorPos(UI::RectTransform* rect, float duration, const glm::vec2& strength,
                                int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

    // --- By target, id, or all (tweens of the current world, paused ones included) ---
    // Kills every tween whose target is `target`, and every sequence without a target of its
    // own that animates it; with `complete`, each jumps to its end first. Returns how many.
    static int Kill(const Object* target, bool complete = false);
    // The same for `object` and every one of its components as targets.
    static int KillObject(const GameObject* object, bool complete = false);
    static int KillById(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    // Kill(target, true).
    static int Complete(const Object* target);
    static bool IsTweening(const Object* target);
    static bool IsTweeningId(std::string_view id);
    // Live tweens in the current world (a sequence counts once).
    static int ActiveCount();

    // Wraps a core made elsewhere and hands it to the current world's tween system.
    static Tween Launch(std::shared_ptr<detail::TweenCore> core);
    const std::weak_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> Lock() const { return core_.lock(); }

private:
    std::weak_ptr<detail::TweenCore> core_;
};

extern template Tween Tween::To<float>(std::function<float()>, std::function<void(float)>, float,
                                       float);
extern template Tween Tween::To<glm::vec2>(std::function<glm::vec2()>,
                                           std::function<void(glm::vec2)>, glm::vec2, float);
extern template Tween Tween::To<glm::vec3>(std::function<glm::vec3()>,
                                           std::function<void(glm::vec3)>, glm::vec3, float);
extern template Tween Tween::To<glm::vec4>(std::function<glm::vec4()>,
                                           std::function<void(glm::vec4)>, glm::vec4, float);
extern template Tween Tween::To<glm::quat>(std::function<glm::quat()>,
                                           std::function<void(glm::quat)>, glm::quat, float);
extern template Tween Tween::Value<float>(float, float, float, std::function<void(float)>);
extern template Tween Tween::Value<glm::vec2>(glm::vec2, glm::vec2, float,
                                              std::function<void(glm::vec2)>);
extern template Tween Tween::Value<glm::vec3>(glm::vec3, glm::vec3, float,
                                              std::function<void(glm::vec3)>);
extern template Tween Tween::Value<glm::vec4>(glm::vec4, glm::vec4, float,
                                              std::function<void(glm::vec4)>);
extern template Tween Tween::Value<glm::quat>(glm::quat, glm::quat, float,
                                              std::function<void(glm::quat)>);

}  // namespace Engine
