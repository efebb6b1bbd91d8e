/*
 * Pays coins for a watched ad and stays open so that another can follow. CoinFreeClick asks for
 * the ad, OnAdsReward pays when it succeeded, and CloseClick starts the close that
 * EventEndAnimClosePopup finishes. closing_ is cleared in Init, blocks new ad requests during the
 * close, and keeps an animation event from popping the popup at any other time.
 */
#include "game/rewards/MoreCoinPopup.h"

#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/home/AbbrevationUtility.h"
#include "game/home/CurrencyManager.h"
#include "game/rewards/RewardFlow.h"

namespace {

using Halvek::Analytics::AnalyticID::GameEconomyState;
using Halvek::Analytics::AnalyticID::LocationTracking;

}  // namespace

// Without the remote config service the amount is 0, for the label and the payment alike.
int MoreCoinPopup::CoinAdsAmount() {
    const auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    return remote ? remote->GetCoinAdsConfig()->coinAdsAmount : 0;
}

void MoreCoinPopup::Awake() {
    SingletonUI::Awake();
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &MoreCoinPopup::EventEndAnimClosePopup));
        }
    }
}

void MoreCoinPopup::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    closing_ = false;
    if (Engine::UI::Text* text = coinFreeAmountTxt.Get()) {
        text->SetText("+" + AbbrevationUtility::AbbreviateNumber(CoinAdsAmount()));
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    if (Halvek::Audio::AudioManager* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::UIPopup);
    }
}

void MoreCoinPopup::CoinFreeClick() {
    if (closing_) {
        return;
    }
    if (API* ads = API::TryInstance()) {
        ads->ShowReward(AdsCallback::Bind(this, &MoreCoinPopup::OnAdsReward),
                        LocationTracking::free_coin_shop);
    }
}

void MoreCoinPopup::OnAdsReward(bool success) {
    // An unsuccessful ad neither pays nor is tracked, and the popup stays as it is.
    if (!success) {
        return;
    }
    // Read once, so that the coins flown and the coins tracked are the same number.
    const int coins = CoinAdsAmount();
    // When no counter is set, FlyCoins is given a null target position.
    const CurrencyManager* bar = currency.Get();
    RewardFlow::FlyCoins(this, startCoinPosFree.Get(), bar ? bar->posCoin.Get() : nullptr, coins,
                         nullptr);
    if (auto* tracking = Halvek::Analytics::TrackingManager::TryInstance()) {
        tracking->TrackGameEconomy("Coin", coins, GameEconomyState::earn,
                                   LocationTracking::free_coin_shop);
    }
}

void MoreCoinPopup::CloseClick() {
    // The callback leads to the same method as the clip's end event, so both ways of ending the
    // close share one check of closing_.
    PopupAnimatorController::CloseOnce(popupAnimatorController.Get(), closing_,
                                       [this] { EventEndAnimClosePopup(); });
}

void MoreCoinPopup::EventEndAnimClosePopup() {
    if (closing_) {
        BaseUI::Pop();
    }
}
