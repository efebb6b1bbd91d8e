#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Tween/TweenCore.h"
#include "engine/Tween/TweenPath.h"

namespace Engine::detail {

// A position moved along a path that starts where the value is when the tween starts.
class PathTween final : public TweenCore {
public:
    std::function<glm::vec3()> getter;
    std::function<void(glm::vec3)> setter;
    std::vector<glm::vec3> waypoints;
    PathType type = PathType::CatmullRom;
    int resolution = 10;

    const TweenPath& path() const { return path_; }

protected:
    void Begin() override;
    void Render(double from, double to) override;
    double Distance() const override { return path_.length(); }

private:
    TweenPath path_;
};

}  // namespace Engine::detail
