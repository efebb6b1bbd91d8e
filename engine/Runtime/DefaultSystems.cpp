#include "engine/Runtime/DefaultSystems.h"

#include "engine/Animation/AnimatorSystem.h"
#include "engine/Core/World.h"
#include "engine/Platform/MainThreadQueue.h"
#include "engine/Tween/TweenSystem.h"
#include "engine/UI/CanvasSystem.h"
#include "engine/UI/EventSystem.h"

namespace Engine {

using UI::CanvasSystem;
using UI::EventSystem;

void InstallDefaultSystems(World& world) {
    TweenSystem::Of(world);
    AnimatorSystem::Of(world);
    MainThreadQueue::Bind(world);
    CanvasSystem::Of(world);
    EventSystem::Of(world);
}

}  // namespace Engine
