#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Tween/TweenCore.h"

namespace Engine::detail {

// A value shaken around its start: it visits a row of random offsets, one per 1/vibrato seconds,
// each turned away from the previous one by 180 ± randomness degrees, and ends at the start.
class ShakeTween final : public TweenCore {
public:
    std::function<glm::vec3()> getter;
    std::function<void(glm::vec3)> setter;
    glm::vec3 strength{1.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;

    // Offsets visited after the start, the final zero included.
    const std::vector<glm::vec3>& offsets() const { return offsets_; }

protected:
    void Begin() override;
    void Render(double from, double to) override;

private:
    glm::vec3 start_{0.0f};
    std::vector<glm::vec3> offsets_;
};

}  // namespace Engine::detail
