/*
 * Keeps enabled lights in one shared list sorted by instance ID, so main() just takes the front.
 */
#include "engine/Render/Light.h"

#include <algorithm>
#include <vector>

namespace Engine {
namespace {

std::vector<Light*>& Registry() {
    static std::vector<Light*> lights;
    return lights;
}

void Unregister(Light* light) {
    auto& lights = Registry();
    lights.erase(std::remove(lights.begin(), lights.end(), light), lights.end());
}

}  // namespace

// A light destroyed while still listed would leave main() a dangling pointer.
Light::~Light() {
    Unregister(this);
}

void Light::OnEnable() {
    auto& lights = Registry();
    const auto at = std::lower_bound(
        lights.begin(), lights.end(), this,
        [](const Light* a, const Light* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    // The search finds this light's own slot if it is already listed, so enabling twice adds
    // nothing.
    if (at == lights.end() || *at != this) {
        lights.insert(at, this);
    }
}

void Light::OnDisable() {
    Unregister(this);
}

Light* Light::main() {
    return Registry().empty() ? nullptr : Registry().front();
}

}  // namespace Engine
