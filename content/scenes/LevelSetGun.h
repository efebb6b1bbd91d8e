#pragma once

#include <glm/glm.hpp>

#include "content/scenes/LevelSet.h"

namespace Engine {
class Transform;
}

namespace Content {

// The gun under the camera rig `rig` at `position` (rig space), pointing at `aimAt` (world);
// its splash and aim helper stand in `world`. Skin 0 and the water gun are shown.
GunRig BuildGunRig(Engine::Transform* rig, Engine::Transform* world, glm::vec3 position,
                   glm::vec3 aimAt);

}  // namespace Content
