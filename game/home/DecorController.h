#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class SetItemColor;

// A themed room: holds its decorations in their spots and shows those the player has earned
// (a decoration's id is the level index that earns it). In its decor view (IsOpening) dragging
// turns the camera rig left and right, never past kMaxYaw from straight ahead. Main thread only.
class DecorController : public Engine::Component {
public:
    // Degrees from straight ahead the drag may turn the rig either way.
    static constexpr float kMaxYaw = 45.0f;
    // Seconds the camera frames a new decoration's spot before it appears.
    static constexpr float kArrivalWait = 1.0f;
    // Field of view of the arrival sequence.
    static constexpr float kArrivalFOV = 60.0f;

    // Degrees per second per pixel of drag per frame.
    float speed = 10.0f;
    // The room's decorations; per decoration (same index) its camera viewpoint and smoke point.
    std::vector<Engine::Ref<SetItemColor>> listItemDecor;
    std::vector<Engine::Ref<Engine::Transform>> listCamDecorPos;
    std::vector<Engine::Ref<Engine::Transform>> listSmokePos;
    // Where the cabinets stand while this room is shown (the strip of cabinets moves into the
    // room shown). Optional.
    Engine::Ref<Engine::Transform> shelvesAnchor;

    glm::vec2 prevPos{0.0f};
    glm::vec2 posDelta{0.0f};

    bool IsOpening() const { return isOpening; }
    // Posts OpenCabinet with the new value.
    void SetIsOpening(bool value);

    // Moves the strip of cabinets into this room (at shelvesAnchor), when it stands elsewhere.
    void TakeShelves();
    // Shows exactly the decorations whose level has been won (id < CurrentLevel).
    void SetupItemDecor();
    // After a won decoration level: the earlier decorations shown, the newest one brought in by
    // its arrival sequence (camera on its viewpoint, kArrivalWait, smoke, shown, NewItemAppear).
    void SetupNewItemDecor();

protected:
    void OnEnable() override;
    void Update() override;

private:
    Engine::Routine Arrival(int index);
    void ViewRoom();
    bool isOpening = false;
    bool wasDown_ = false;
};
