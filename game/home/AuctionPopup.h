#pragma once

#include <any>
#include <array>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/BaseUI.h"
#include "game/core/EventDispatcher.h"

namespace Engine {
class GameObject;
class Transform;
namespace UI {
class Button;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

class CurrencyManager;

// The auction of a rare relic: three bidders' hands rise with hidden offers; the player reveals
// offers (the first for free, later ones by a rewarded ad) and sells to one. The price shown
// follows the order of reveals, not the hand: the free reveal shows the level record's
// sellValue, the first ad reveal sell1Value, the second sell2Value. The sale flies the coins to
// the currency bar (credited at once) and posts AuctionSell; when the auctioneer posts
// DoneAuction the screen closes, the level advances and the gameplay scene reloads on the home
// menu. The relic is not collected. Registry name AuctionPopup, no arguments. Main thread only.
//
// Lists are parallel, indexed by offer 0, 1, 2.
class AuctionPopup : public Halvek::UIManager::BaseUI {
public:
    static constexpr int kOfferCount = 3;

    // --- Set in the template ---
    std::vector<Engine::Ref<Engine::Transform>> listHand;
    // Each hand's hidden start pose and raised pose (local position, rotation and scale copied).
    std::vector<Engine::Ref<Engine::Transform>> listHandStartPos;
    std::vector<Engine::Ref<Engine::Transform>> listHandPos;
    Engine::Ref<CurrencyManager> currency;
    Engine::Ref<Engine::GameObject> tutContent;
    std::vector<Engine::Ref<Engine::GameObject>> listSellObj;
    std::vector<Engine::Ref<Engine::GameObject>> listDealAdsObj;
    std::vector<Engine::Ref<Engine::GameObject>> listDealFreeObj;
    std::vector<Engine::Ref<Engine::UI::Button>> listSellButton;
    std::vector<Engine::Ref<Engine::UI::Text>> listPriceTxt;
    std::vector<Engine::Ref<Engine::UI::RectTransform>> listStartCoinPos;
    Engine::Ref<Engine::GameObject> blockClick;
    // The hands sequence: the wait before the first hand, between hands, and each rise.
    float firstHandDelay = 1.0f;
    float handGap = 0.1f;
    float handRiseSeconds = 1.0f;
    // The level index whose auction shows the hint.
    static constexpr int kHintLevel = 3;

    // --- State ---
    // Offers revealed so far in this auction (per screen instance).
    int auctionCount = 0;
    // Per offer: -1 while hidden, else the revealed price in coins.
    std::array<int, kOfferCount> listDealStatus{-1, -1, -1};

    void Init(const Halvek::UIManager::UIArgs& args) override;
    // An offer's button: reveals a hidden offer, sells to a revealed one.
    void BtnClick(int id);
    // Refreshes every offer's faces and price text.
    void SetupButton();
    // The end of the auction: closes, advances the level and reloads the gameplay scene.
    void Pop() override;

    // The offer has been sold (taps are blocked until the scene reloads).
    bool sold() const { return sold_; }
    // A rewarded ad asked for by a reveal has not answered yet; other reveals wait for it.
    bool adPending() const { return adPending_; }
    // Rewarded ads of reveals answered on this screen (earned or not), since it was shown.
    int adsAnswered() const { return adsAnswered_; }

protected:
    void OnDisable() override;

private:
    void DealBtnClick(int id);
    void OnDealAd(int id, bool success);
    void SellBtnClick(int id);
    Engine::Routine HandsSequence();
    void OnHandRaised();
    void OnDoneAuction(Engine::Component* sender, const std::any& payload);
    void StopListening();

    Halvek::EventCallback doneListener_;
    bool listening_ = false;
    bool sold_ = false;
    bool adPending_ = false;
    int adsAnswered_ = 0;
    bool ending_ = false;
};
