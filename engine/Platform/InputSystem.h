#pragma once

#include "engine/Core/World.h"

namespace Engine {

// Applies the input events fed since the last frame (Input::BeginFrame) at the start of each frame,
// before every other system's BeginFrame, so the whole frame sees one consistent input state.
// Installed with the world's default systems. Main thread only.
class InputSystem final : public WorldSystem {
public:
    static constexpr int kOrder = -1000;
    int order() const override { return kOrder; }
    void BeginFrame() override;

    // The world's input system, made on first use.
    static InputSystem& Of(World& world);
};

}  // namespace Engine
