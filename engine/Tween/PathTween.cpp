/*
 * Builds the path in Begin from the value read at that moment, then writes points along it, so
 * Begin must come before Render.
 */
#include "engine/Tween/PathTween.h"

namespace Engine::detail {

void PathTween::Begin() {
    const glm::vec3 start = getter();
    std::vector<glm::vec3> points;
    points.reserve(waypoints.size() + 1);
    points.push_back(start);
    for (const glm::vec3& p : waypoints) {
        // Relative waypoints are offsets from the start, not from each other: start 1 with offsets
        // 2 and 3 visits 3 and 4.
        const glm::vec3 point = relative ? start + p : p;
        if (points.size() == 1 && glm::distance(point, start) < 1e-6f) {
            continue;  // the path already starts here
        }
        points.push_back(point);
    }
    path_ = TweenPath(std::move(points), type, resolution);
}

void PathTween::Render(double /*from*/, double to) {
    if (IsTargetDead()) {
        return;
    }
    setter(path_.PointAt(Eased(to)));
}

}  // namespace Engine::detail
