#pragma once

namespace Content {

// Registers "render-test": one sphere of every material kind (the washable and foam ones half
// dirty, half clean) on a floor under the main camera and a light, turning slowly. For looking
// at the renderer's output.
void RegisterRenderTestScene();

}  // namespace Content
