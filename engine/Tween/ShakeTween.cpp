/*
 * Shakes a value by moving it through a list of random offsets around its starting point. Begin
 * reads the start through the getter and fills offsets_, so the whole route is fixed before the
 * first step. Render then interpolates along that list and passes start_ plus the offset to the
 * setter.
 */
#include "engine/Tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Random.h"

namespace Engine::detail {
namespace {

glm::vec3 RandomUnitVector() {
    const float z = Random::Range(-1.0f, 1.0f);
    const float angle = glm::radians(Random::Range(0.0f, 360.0f));
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec3 AnyPerpendicular(const glm::vec3& v) {
    // X is avoided when v lies close to it, because the cross product would shrink towards zero
    // and could not be normalised.
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

}  // namespace

void ShakeTween::Begin() {
    start_ = getter();
    // Vibrato 10 over 0.5 seconds gives 5 moves, stored as 6 offsets with the closing zero. A very
    // short shake still gets one move.
    const int moves = std::max(1, static_cast<int>(std::lround(vibrato * double(duration))));
    const bool planar = strength.z == 0.0f;
    offsets_.clear();
    offsets_.reserve(moves + 1);
    float angle = Random::Range(0.0f, 360.0f);
    glm::vec3 direction =
        planar ? glm::vec3(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)), 0.0f)
               : RandomUnitVector();
    for (int i = 0; i < moves; ++i) {
        if (i > 0) {
            const float turn = 180.0f + Random::Range(-randomness, randomness);
            if (planar) {
                angle += turn;
                direction = {std::cos(glm::radians(angle)), std::sin(glm::radians(angle)), 0.0f};
            } else {
                // Turn about an axis at a random angle around the current direction.
                const glm::vec3 base = AnyPerpendicular(direction);
                const glm::quat spin =
                    glm::angleAxis(glm::radians(Random::Range(0.0f, 360.0f)), direction);
                // The axis stays perpendicular to direction, so rotating about it changes the
                // heading by exactly turn degrees.
                const glm::vec3 axis = spin * base;
                direction = glm::normalize(glm::angleAxis(glm::radians(turn), axis) * direction);
            }
        }
        // With 5 moves the factors are 1, 0.8, 0.6, 0.4 and 0.2.
        const float fade = fadeOut ? 1.0f - static_cast<float>(i) / moves : 1.0f;
        offsets_.push_back(direction * strength * fade);
    }
    offsets_.push_back(glm::vec3(0.0f));
}

void ShakeTween::Render(double /*from*/, double to) {
    if (IsTargetDead() || offsets_.empty()) {
        return;
    }
    // The start, then each offset, reached at even steps of progress.
    const float progress = std::clamp(Eased(to), 0.0f, 1.0f);
    const float scaled = progress * static_cast<float>(offsets_.size());
    // With 6 offsets, progress 0.25 gives scaled 1.5: index 1, halfway from offsets_[0] to
    // offsets_[1]. Progress 1 gives 6, which is held to the last index, 5.
    const int index = std::min(static_cast<int>(scaled), static_cast<int>(offsets_.size()) - 1);
    const glm::vec3 from = index == 0 ? glm::vec3(0.0f) : offsets_[index - 1];
    const float s = std::clamp(scaled - index, 0.0f, 1.0f);
    setter(start_ + glm::mix(from, offsets_[index], progress >= 1.0f ? 1.0f : s));
}

}  // namespace Engine::detail
