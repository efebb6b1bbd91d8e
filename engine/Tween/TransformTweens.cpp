// The Transform shortcuts of Tween: thin wrappers that bind a transform's pose to the generic
// value, path and shake tweens, with the transform as the target.
#include "engine/Core/Transform.h"
#include "engine/Tween/PathTween.h"
#include "engine/Tween/ShakeTween.h"
#include "engine/Tween/Tween.h"
#include "engine/Tween/TweenDefaults.h"
#include "engine/Tween/ValueTween.h"

namespace Engine {
namespace {

// The closures passed in hold a bare Transform pointer, so the target set here is what ties the
// tween's life to the transform and lets Kill(target) find it.
template <TweenValue T>
Tween Bound(Transform* transform, std::function<T()> getter, std::function<void(T)> setter, T end,
            float duration) {
    return Tween::To<T>(std::move(getter), std::move(setter), end, duration).SetTarget(transform);
}

// FullTurns interpolates the three Euler angles as plain numbers, so an end 360 degrees past the
// start on one axis sweeps through a whole turn. As quaternions those two ends are the same
// orientation, and the slerp used for the other mode would show no such turn.
Tween RotateEuler(Transform* t, const glm::vec3& end, float duration, RotateMode mode, bool local) {
    if (mode == RotateMode::FullTurns) {
        return Bound<glm::vec3>(
            t, [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
            [t, local](glm::vec3 e) { local ? t->SetLocalEulerAngles(e) : t->SetEulerAngles(e); },
            end, duration);
    }
    // Shortest: slerp to the end orientation; a relative end is added in Euler degrees.
    auto core = std::make_shared<detail::ValueTween<glm::quat>>();
    // A negative duration becomes zero, which the core treats as a single pass that is over at
    // once with the end value applied.
    core->duration = std::max(0.0f, duration);
    core->getter = [t, local] { return local ? t->localRotation() : t->rotation(); };
    core->setter = [t, local](glm::quat q) { local ? t->SetLocalRotation(q) : t->SetRotation(q); };
    const glm::vec3 euler = end;
    // Taken before the move below, which leaves core empty; the resolver is attached through this
    // pointer once the tween has been launched.
    auto* raw = core.get();
    // The end is resolved at the start, when relative is known.
    core->endValue = Transform::EulerToQuaternion(euler);
    Tween tween = Tween::Launch(std::move(core)).SetTarget(t);
    // The quaternion argument is ignored because the sum is made in degrees: a start of (0, 30, 0)
    // with euler (0, 90, 0) resolves to the orientation of (0, 120, 0). The angles are read when
    // the resolver runs, not when the tween is created.
    raw->relativeResolver = [t, local, euler](const glm::quat&) {
        const glm::vec3 start = local ? t->localEulerAngles() : t->eulerAngles();
        return Transform::EulerToQuaternion(start + euler);
    };
    return tween;
}

// Shared by Path and LocalPath. The local flag picks the position that is both read and written,
// so the points must be given in that same space.
Tween MakePath(Transform* t, std::vector<glm::vec3> points, float duration, PathType type,
               int resolution, bool local) {
    auto core = std::make_shared<detail::PathTween>();
    core->duration = std::max(0.0f, duration);
    core->getter = [t, local] { return local ? t->localPosition() : t->position(); };
    core->setter = [t, local](glm::vec3 p) { local ? t->SetLocalPosition(p) : t->SetPosition(p); };
    core->waypoints = std::move(points);
    core->type = type;
    // Zero or a negative resolution falls back to the default, read here once, so later changes to
    // the defaults do not affect this path.
    core->resolution = resolution > 0 ? resolution : TweenDefaults::Get().pathResolution;
    return Tween::Launch(std::move(core)).SetTarget(t);
}

}  // namespace

Tween Tween::Move(Transform* t, const glm::vec3& end, float duration) {
    return Bound<glm::vec3>(
        t, [t] { return t->position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, end, duration);
}

Tween Tween::MoveX(Transform* t, float end, float duration) {
    return Bound<float>(
        t, [t] { return t->position().x; },
        [t](float x) {
            // The position is read again on each step and only x is replaced. Changes to y and z
            // made meanwhile are kept, so MoveX and MoveY can run on one transform together,
            // whereas Move writes all three components.
            glm::vec3 p = t->position();
            p.x = x;
            t->SetPosition(p);
        },
        end, duration);
}

Tween Tween::MoveY(Transform* t, float end, float duration) {
    return Bound<float>(
        t, [t] { return t->position().y; },
        [t](float y) {
            glm::vec3 p = t->position();
            p.y = y;
            t->SetPosition(p);
        },
        end, duration);
}

Tween Tween::LocalMove(Transform* t, const glm::vec3& end, float duration) {
    return Bound<glm::vec3>(
        t, [t] { return t->localPosition(); }, [t](glm::vec3 p) { t->SetLocalPosition(p); }, end,
        duration);
}

Tween Tween::LocalMoveX(Transform* t, float end, float duration) {
    return Bound<float>(
        t, [t] { return t->localPosition().x; },
        [t](float x) {
            // As in MoveX, the current y and z are carried over, here from the local position, so
            // a LocalMoveY may run alongside.
            glm::vec3 p = t->localPosition();
            p.x = x;
            t->SetLocalPosition(p);
        },
        end, duration);
}

Tween Tween::LocalMoveY(Transform* t, float end, float duration) {
    return Bound<float>(
        t, [t] { return t->localPosition().y; },
        [t](float y) {
            // Only y comes from the tween; x and z are whatever the transform holds at this step.
            glm::vec3 p = t->localPosition();
            p.y = y;
            t->SetLocalPosition(p);
        },
        end, duration);
}

Tween Tween::Rotate(Transform* t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return RotateEuler(t, endEuler, duration, mode, false);
}

Tween Tween::LocalRotate(Transform* t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return RotateEuler(t, endEuler, duration, mode, true);
}

// This overload takes a finished orientation, so there is no rotation mode: it goes through the
// generic quaternion tween instead of RotateEuler.
Tween Tween::Rotate(Transform* t, const glm::quat& end, float duration) {
    return Bound<glm::quat>(
        t, [t] { return t->rotation(); }, [t](glm::quat q) { t->SetRotation(q); }, end, duration);
}

Tween Tween::LocalRotate(Transform* t, const glm::quat& end, float duration) {
    return Bound<glm::quat>(
        t, [t] { return t->localRotation(); }, [t](glm::quat q) { t->SetLocalRotation(q); }, end,
        duration);
}

Tween Tween::Scale(Transform* t, const glm::vec3& end, float duration) {
    return Bound<glm::vec3>(
        t, [t] { return t->localScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); }, end,
        duration);
}

// The single number becomes the end for all three axes, so a start of (1, 2, 1) with end 3
// finishes at (3, 3, 3) and its proportions even out on the way.
Tween Tween::Scale(Transform* t, float end, float duration) {
    return Scale(t, glm::vec3(end), duration);
}

Tween Tween::Path(Transform* t, std::vector<glm::vec3> points, float duration, PathType type,
                  int resolution) {
    return MakePath(t, std::move(points), duration, type, resolution, false);
}

Tween Tween::LocalPath(Transform* t, std::vector<glm::vec3> points, float duration, PathType type,
                       int resolution) {
    return MakePath(t, std::move(points), duration, type, resolution, true);
}

Tween Tween::Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                   float duration, const glm::vec3& strength, int vibrato, float randomness,
                   bool fadeOut) {
    // No target is set here, since only the caller knows what the closures refer to. A caller
    // whose closures hold a pointer has to add SetTarget itself, as ShakePosition does.
    auto core = std::make_shared<detail::ShakeTween>();
    core->duration = std::max(0.0f, duration);
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    // These settings are stored before the launch because ShakeTween reads them in Begin to build
    // its offsets; changing them after that has no effect on the route.
    core->strength = strength;
    core->vibrato = vibrato;
    core->randomness = randomness;
    core->fadeOut = fadeOut;
    return Launch(std::move(core));
}

Tween Tween::Shake(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                   float duration, const glm::vec2& strength, int vibrato, float randomness,
                   bool fadeOut) {
    // The value is lifted to three components with z at 0. A strength of zero in z also selects
    // the planar shake, so the offsets stay in XY and dropping z in the setter loses nothing.
    return Shake([getter = std::move(getter)] { return glm::vec3(getter(), 0.0f); },
                 [setter = std::move(setter)](glm::vec3 v) { setter(glm::vec2(v)); }, duration,
                 glm::vec3(strength, 0.0f), vibrato, randomness, fadeOut);
}

Tween Tween::ShakePosition(Transform* t, float duration, const glm::vec3& strength, int vibrato,
                           float randomness, bool fadeOut) {
    // Shaking the local position keeps the offsets relative to the parent, so the transform still
    // follows a parent that moves during the shake.
    return Shake([t] { return t->localPosition(); }, [t](glm::vec3 p) { t->SetLocalPosition(p); },
                 duration, strength, vibrato, randomness, fadeOut)
        .SetTarget(t);
}

}  // namespace Engine
