#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Component.h"

namespace Engine {

// The scene's directional light: it shines along its transform's forward, with `color` times
// `intensity`, plus a hemisphere of ambient light (sky colour from above, ground colour from
// below). The renderer uses the first enabled light; with none it uses a soft default.
class Light : public Component {
public:
    ~Light() override;

    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
    glm::vec3 ambientSkyColor{0.58f, 0.66f, 0.80f};
    glm::vec3 ambientGroundColor{0.36f, 0.32f, 0.30f};

    // The first enabled light in creation order, or nullptr.
    static Light* main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
