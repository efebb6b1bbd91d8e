#pragma once

#include <concepts>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

// The value types a tween can animate: float, vec2, vec3, vec4 (colours) and quat.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> || std::same_as<T, glm::quat>;

// How a looping tween starts its next pass.
enum class LoopType {
    Restart,  // from the start again
    Yoyo,     // back and forth: odd passes run backwards
};

// How rotation tweens reach their end angles.
enum class RotateMode {
    Shortest,   // the shortest arc between the two orientations (never more than half a turn)
    FullTurns,  // Euler angles move from the current ones (each in [0, 360)) to the end ones as
                // given, so 720 about one axis spins twice
};

// How path tweens join their points.
enum class PathType {
    Linear,      // straight segments
    CatmullRom,  // a smooth curve through every point
};

}  // namespace Engine
