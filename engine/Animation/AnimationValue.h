#pragma once

#include <memory>
#include <variant>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Render/Sprite.h"

namespace Engine {

// A value a clip can key: float, vec2, vec3, vec4 (colours), quat, bool (active flags) or a
// sprite. Bools and sprites always step; the rest interpolate unless the track is stepped.
using AnimationValue =
    std::variant<float, glm::vec2, glm::vec3, glm::vec4, glm::quat, bool, SpriteRef>;

// The variant alternative index of T (for type checks against property bindings).
template <class T>
constexpr std::size_t AnimationValueIndex() {
    return AnimationValue(T{}).index();
}

// Display name of an alternative ("vec3", "sprite"), for messages.
const char* AnimationValueTypeName(std::size_t index);

// The value between two keys at `t` in [0, 1]: linear (slerp for quats); bools and sprites hold
// `a` until t reaches 1.
AnimationValue InterpolateAnimationValue(const AnimationValue& a, const AnimationValue& b, float t);

}  // namespace Engine
