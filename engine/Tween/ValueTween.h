#pragma once

#include <cmath>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Tween/TweenCore.h"
#include "engine/Tween/TweenTypes.h"

namespace Engine {

namespace detail {

template <TweenValue T>
T TweenLerp(const T& a, const T& b, float t) {
    if constexpr (std::same_as<T, glm::quat>) {
        return glm::slerp(a, b, t);
    } else {
        return a + (b - a) * t;
    }
}

template <TweenValue T>
T TweenAdd(const T& start, const T& offset) {
    if constexpr (std::same_as<T, glm::quat>) {
        return start * offset;
    } else {
        return start + offset;
    }
}

// Float and vector distance; the angle in degrees between two orientations.
template <TweenValue T>
double TweenDistance(const T& a, const T& b) {
    if constexpr (std::same_as<T, float>) {
        return std::abs(b - a);
    } else if constexpr (std::same_as<T, glm::quat>) {
        const float dot = std::min(1.0f, std::abs(glm::dot(a, b)));
        return glm::degrees(2.0 * std::acos(double(dot)));
    } else {
        return glm::length(b - a);
    }
}

// A value moved from its value at the start (read through the getter) to an end value.
template <TweenValue T>
class ValueTween final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T endValue{};
    // Resolves a relative end from the start value (default: start + endValue).
    std::function<T(const T&)> relativeResolver;

    const T& startValue() const { return start_; }
    const T& resolvedEnd() const { return end_; }

protected:
    void Begin() override {
        start_ = getter();
        if (!relative) {
            end_ = endValue;
        } else {
            end_ = relativeResolver ? relativeResolver(start_) : TweenAdd(start_, endValue);
        }
    }
    void Render(double /*from*/, double to) override {
        if (IsTargetDead()) {
            return;
        }
        setter(TweenLerp(start_, end_, Eased(to)));
    }
    double Distance() const override { return TweenDistance(start_, end_); }

private:
    T start_{};
    T end_{};
};

}  // namespace detail
}  // namespace Engine
