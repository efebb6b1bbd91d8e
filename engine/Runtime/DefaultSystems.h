#pragma once

namespace Engine {

class World;

// Installs the engine's per-frame systems (tweens, animators, and the others as they come) into a
// freshly made world, so everything is stepped from its first frame. The app and the test world
// call it; add a new system here rather than at its call sites.
void InstallDefaultSystems(World& world);

}  // namespace Engine
