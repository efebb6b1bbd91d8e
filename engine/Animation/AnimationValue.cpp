/*
 * Names the types a clip can key and blends two keyed values, choosing the blend by the type they
 * hold.
 */
#include "engine/Animation/AnimationValue.h"

namespace Engine {

const char* AnimationValueTypeName(std::size_t index) {
    // The order must follow the alternatives of AnimationValue, as the variant index picks the
    // name.
    static constexpr const char* names[] = {"float", "vec2", "vec3",  "vec4",
                                            "quat",  "bool", "sprite"};
    return index < std::size(names) ? names[index] : "?";
}

AnimationValue InterpolateAnimationValue(const AnimationValue& a, const AnimationValue& b,
                                         float t) {
    // Mixed types cannot be blended, so the first value holds until t reaches 1.
    if (a.index() != b.index()) {
        return t < 1.0f ? a : b;
    }
    return std::visit(
        [&](const auto& from) -> AnimationValue {
            using T = std::decay_t<decltype(from)>;
            const T& to = std::get<T>(b);
            if constexpr (std::is_same_v<T, glm::quat>) {
                return glm::slerp(from, to, t);
            } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, SpriteRef>) {
                return t < 1.0f ? from : to;
            } else {
                // Works per component: from 2 to 6 at t = 0.25 gives 3.
                return from + (to - from) * t;
            }
        },
        a);
}

}  // namespace Engine
