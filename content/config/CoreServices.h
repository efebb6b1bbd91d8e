#pragma once

namespace Engine {
class Transform;
}

namespace Content {

// Adds the game's core services to the scene being built: a "GameConfig" object wired to the
// catalogues and a "GameData" object, which loads (and on a first run writes) every save key when
// it wakes. Every scene that plays the game calls this from its builder.
void BuildCoreServices(Engine::Transform* parent = nullptr);

}  // namespace Content
