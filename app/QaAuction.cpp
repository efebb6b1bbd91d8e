#include "app/QaAuction.h"

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/CanvasManager.h"
#include "game/home/AuctionPopup.h"
#include "game/home/HomeManager.h"

namespace Shinebox {
namespace {

using Halvek::UIManager::CanvasManager;

// The auction as the relic popup enters it: the hall in view, the level screen closed.
AuctionPopup* EnterAuction(CanvasManager& registry) {
    if (HomeManager* home = HomeManager::TryInstance()) {
        home->CamSetup(CamPosType::Auction);
    }
    registry.Pop(eUIName::GameplayMenu);
    return registry.Push<AuctionPopup>(eUIName::AuctionPopup);
}

// Once the hands are up: the middle bidder's offer revealed for free and sold.
Engine::Routine SellWhenHandsAreUp(Engine::Ref<AuctionPopup> popup) {
    co_await Engine::Wait(2.5f);
    if (AuctionPopup* screen = popup.Get()) {
        screen->BtnClick(1);
        screen->BtnClick(1);
    }
}

}  // namespace

void AddAuctionQaViews(
    std::map<std::string, std::function<bool(CanvasManager&)>, std::less<>>& views) {
    views.emplace("AuctionPopup",
                  [](CanvasManager& registry) { return EnterAuction(registry) != nullptr; });
    views.emplace("AuctionRevealed", [](CanvasManager& registry) {
        AuctionPopup* popup = EnterAuction(registry);
        if (popup) {
            popup->BtnClick(1);  // the middle bidder's offer, for free
        }
        return popup != nullptr;
    });
    views.emplace("AuctionSold", [](CanvasManager& registry) {
        AuctionPopup* popup = EnterAuction(registry);
        if (popup) {
            popup->StartRoutine(SellWhenHandsAreUp(Engine::Ref<AuctionPopup>(popup)), "qa sale");
        }
        return popup != nullptr;
    });
}

}  // namespace Shinebox
