#pragma once

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class CollectionManager;
class DecorController;
class HomeManager;
class ScrollShelves;

namespace Content {

struct LevelSet;

// The home rooms as BuildHomeRooms makes them.
struct HomeRooms {
    DecorController* noelRoom = nullptr;    // theme 1: warm and festive
    DecorController* modernRoom = nullptr;  // every later theme: bright and airy
    CollectionManager* collection = nullptr;
    ScrollShelves* shelves = nullptr;  // the strip of cabinets, in the room shown
};

// Builds the two rooms far to either side of the work table (hidden until a room view shows
// them), the strip of cabinets (cabinet 0 with 10 slots, cabinet 1 with 12, locked until it is in
// use), the decorations of the catalogue's decoration levels in their room, and every room pose
// and field of view of `home`; routes touches on 3D objects through the main camera. Call inside
// a build scope, after the level set and the home manager are made.
HomeRooms BuildHomeRooms(const LevelSet& set, HomeManager& home);
// The same, left to after the scene's start: sets the home manager's buildRoomsStep to build the
// rooms a piece at a time (a room, the other, the cabinets, a room's decorations, the other's,
// the poses), which the home manager does one piece a frame once its first second is over, or at
// once for a view that needs the rooms sooner. Routes touches on 3D objects now.
void DeferHomeRooms(const LevelSet& set, HomeManager& home);

// The layer of room `theme`'s model in the room picker (theme 1 on the first, later on the next).
constexpr int kRoomPreviewLayer = 20;

// A model of room `theme` (1: the Noel room; later themes: the modern room) for a picture of it:
// its walls (lower than the room's), its furniture and its two cabinets, under `parent`; no
// behaviour and no colliders.
Engine::GameObject* BuildRoomModel(int theme, Engine::Transform* parent);

// The vertical field of view that shows `horizontalDegrees` across a screen of `aspect`
// (width / height): the room views keep their width from 9:16 to 9:21.
float VerticalFieldOfView(float horizontalDegrees, float aspect);

}  // namespace Content
