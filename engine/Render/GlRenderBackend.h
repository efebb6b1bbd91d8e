#pragma once

#include <memory>
#include <string>

#include "engine/Render/RenderBackend.h"

namespace Engine {

// The OpenGL ES 3.0 back end. Needs the context it will draw with to be current (Window makes
// one); returns null and sets `error` when there is none or its shaders fail to build.
// `msaaSamples` > 0 draws every target multisampled and resolves it (0: draw directly).
std::unique_ptr<RenderBackend> CreateGlRenderBackend(std::string& error, int msaaSamples = 4);

}  // namespace Engine
