#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class Animator;
}

enum class HandTutType { Drag = 0, DragHorizontal = 1 };

// A hand showing a gesture: its animator plays the drag with the bool "dragHorizontal" set for
// a side-to-side drag. Main thread only.
class HandTutController : public Engine::Component {
public:
    HandTutType handTutType = HandTutType::Drag;
    Engine::Ref<Engine::Animator> animator;

protected:
    void Start() override;
};
