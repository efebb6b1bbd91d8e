#pragma once

#include <any>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class Collider;
}

// A cabinet's touch shield: a collider in front of its shelves, on while the room is in its
// decor view (OpenCabinet true) so that turning the room never taps an item, off in the cabinet
// view. Listens to OpenCabinet while active. Main thread only.
class CabinetController : public Engine::Component {
public:
    Engine::Ref<Engine::Collider> col;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnOpenCabinet(Engine::Component* sender, const std::any& payload);
};
