#pragma once

#include <any>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Ref.h"
#include "engine/UI/PointerEvents.h"
#include "game/Pooling/BasePooling.h"

namespace Engine {
class GameObject;
class Material;
class MeshExploder;
class MeshRenderer;
}  // namespace Engine

// Base of the tap-to-crack rock and egg (pooled). While the level stands in victory, three taps
// change the shell's look twice and then explode it, freeing the item. Main thread only.
class CrackObjectController : public Halvek::ObjectPool::BasePooling,
                              public Engine::UI::IPointerDownHandler,
                              public Engine::UI::IPointerUpHandler {
public:
    // A release at least this far from its press (screen pixels) is not a tap.
    static constexpr float kTapSlop = 50.0f;

    // Looks of the shell's surface (sub-mesh 0 of meshRenderer): whole, after one tap, after two.
    std::shared_ptr<Engine::Material> matDefault;
    std::shared_ptr<Engine::Material> mat1;
    std::shared_ptr<Engine::Material> mat2;
    Engine::Ref<Engine::MeshRenderer> meshRenderer;
    Engine::Ref<Engine::GameObject> eggObj;
    std::vector<Engine::Ref<Engine::GameObject>> DestroyableObjects;

    Engine::Ref<Engine::MeshExploder> explosionKit;
    int tapCount = 0;
    glm::vec2 tempPressPos{0.0f};
    bool canTap = true;

    virtual void EndDie();
    virtual void ShowRareRelicPopup();

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

    // A fresh shell on every hand-out: no taps, the default look.
    void Init(const std::vector<std::any>& args) override;

    // Taps count: the level is won and no pulse is running.
    bool TapsOpen() const;

protected:
    void Start() override;
    // Seconds from the explosion to the relic popup.
    virtual float RelicDelay() const { return 3.0f; }

private:
    // The scene's explosion kit and the objects it may break.
    void FindExplosionKit();
    void SetLook(const std::shared_ptr<Engine::Material>& look);
};
