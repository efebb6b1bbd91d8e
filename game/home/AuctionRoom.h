#pragma once

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

class GirlAuctionController;

// The auction hall. Each time it is shown it puts a copy of the current level's auction model
// (itemAuctionUI of the level record) on the podium, on the podium's layer so the hall's camera
// sees it, and shows the auctioneer of the level: girlNoel up to level index 19, girlSecond from
// 20. Main thread only.
class AuctionRoom : public Engine::Component {
public:
    static constexpr int kSecondAuctioneerLevel = 20;

    // --- Set in the scene ---
    Engine::Ref<Engine::Transform> itemPos;  // the podium's top
    Engine::Ref<GirlAuctionController> girlNoel;
    Engine::Ref<GirlAuctionController> girlSecond;

    // The relic now on the podium (none when the level record has no auction model).
    Engine::GameObject* item() const { return item_.Get(); }

protected:
    void OnEnable() override;

private:
    Engine::Ref<Engine::GameObject> item_;
};
