#pragma once

#include <any>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Ref.h"
#include "game/gameplay/CrackObjectController.h"

namespace Engine {
class FractureBody;
class Transform;
}  // namespace Engine

// A rock (or egg) that holds the level's item in its `itemHolder` and breaks into pieces the
// hammer strikes: its fracture body is disabled until the level shatters it, and every fragment
// object the body makes goes through the fracture hook (CrackFragment::OnFragmentCreated), under
// the level's crack holder. The relic popup follows its explosion after 1.5 s.
class EggController : public CrackObjectController {
public:
    Engine::Ref<Engine::FractureBody> fractureBody;  // the rock's body, disabled at start
    Engine::Ref<Engine::Transform> itemHolder;

    Engine::Transform* ItemHolder() const { return itemHolder.Get(); }
    // Enables or disables the rock's fracture body (it breaks only while enabled).
    void SetActiveRigid(bool active);

    // Also puts the item holder back inside the rock (the level moves it out when it shatters
    // the rock) and disables the body again.
    void Init(const std::vector<std::any>& args) override;

protected:
    void Awake() override;
    float RelicDelay() const override { return 1.5f; }

private:
    void HookFractureBody();

    glm::vec3 holderPosition_{0.0f};
    glm::quat holderRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 holderScale_{1.0f};
    bool hooked_ = false;
};
