#pragma once

#include <any>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/core/EventDispatcher.h"

namespace Engine {
class Animator;
class GameObject;
}  // namespace Engine

// The auctioneer of the auction hall. Its animator has the trigger "Sell" (the gavel falls) and
// the integer "vic" (-1 while waiting; 0 or 1 picks one of the two celebrations). On AuctionSell
// it shows the gavel and fires "Sell"; the clip events then play the hit (EventHammerTouch),
// hide the gavel and start a celebration with the crowd's cheer (EventDoneHammer), and post
// DoneAuction when the celebration ends (EventDoneVictory). Main thread only.
class GirlAuctionController : public Engine::Component {
public:
    // --- Set in the scene ---
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::GameObject> hammer;

    // The clip events.
    void EventHammerTouch();
    void EventDoneHammer();
    void EventDoneVictory();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAuctionSell(Engine::Component* sender, const std::any& payload);

    Halvek::EventCallback sellListener_;
    bool listening_ = false;
};
