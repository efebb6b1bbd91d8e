#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Content {

// The room around the work table: a wood floor and, behind the table, a papered wall whose
// colour brightens into a soft glow behind the item, above a panelled dado with a rail.
Engine::GameObject* BuildRoomBackdrop(Engine::Transform* parent);

}  // namespace Content
