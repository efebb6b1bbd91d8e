/*
 * Runs the shared reward popup from opening to closing. Init resets the state, then Reward stores
 * the prize and sets up its picture and buttons. The buttons lead to GetReward, directly or after
 * an ad, which pays at most once per showing and starts the close, for coins and diamonds only
 * when their flight is over. The end of the closing removes the popup and runs the follow-up
 * action. isGained guards the payment and closing_ the close.
 */
#include "game/rewards/RewardPopupBase.h"
#include "game/Canvas/LocalizedText.h"

#include <string>
#include <utility>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/Utility.h"
#include "game/home/AbbrevationUtility.h"
#include "game/home/CurrencyManager.h"
#include "game/rewards/RewardFlow.h"

namespace {

// Texts: keys of the string tables.
constexpr const char* kGetRewardText = "reward.title";
constexpr const char* kNewGunText = "reward.new_gun";

using Halvek::Analytics::TrackingManager;
using Halvek::Analytics::AnalyticID::GameEconomyState;
using Halvek::Analytics::AnalyticID::GameSkinState;
using Halvek::Analytics::AnalyticID::LocationTracking;

// Null is accepted in both overloads, so a template may leave out a part. The whole object is
// switched, not just the component.
void SetShown(Engine::Component* component, bool shown) {
    if (component) {
        component->gameObject()->SetActive(shown);
    }
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

void TrackEarn(const char* currency, int value) {
    if (TrackingManager* tracking = TrackingManager::TryInstance()) {
        tracking->TrackGameEconomy(currency, value, GameEconomyState::earn, LocationTracking::none);
    }
}

}  // namespace

// The position in the config lists is the gun id. With four skins in total, flags {0, 1, 1} and
// gun 1 owned, the result is {2}: gun 0 is not flagged, and gun 3 lies past the shorter flag list
// and counts as unflagged. Without remote config or player data the list is empty.
std::vector<int> RewardPopupBase::GunCandidates() {
    std::vector<int> candidates;
    const auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    const GameData* data = GameData::TryInstance();
    if (!remote || !data) {
        return candidates;
    }
    const auto config = remote->GetSkinConfig();
    for (std::size_t id = 0; id < config->ListTotalSkin.size(); ++id) {
        const bool flagged =
            id < config->TypeSkinResource.size() && config->TypeSkinResource[id] != 0;
        if (flagged && !data->CheckGunUnlock(static_cast<int>(id))) {
            candidates.push_back(static_cast<int>(id));
        }
    }
    return candidates;
}

void RewardPopupBase::Awake() {
    SingletonUI::Awake();
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &RewardPopupBase::EventEndAnimClosePopup));
        }
    }
}

void RewardPopupBase::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    // Without this reset a second showing could not pay, since GetReward returns at once when it
    // is set.
    isGained = false;
    onGained_ = {};
    closing_ = false;
    if (Engine::UI::Image* image = img_reward.Get()) {
        image->SetColor(glm::vec4(1.0f));
    }
    // The type is tested first because any_cast throws on a mismatch. The match is exact: a plain
    // number in the arguments gives None.
    uiShow = !args.empty() && args.front().type() == typeid(eUIName)
                 ? std::any_cast<eUIName>(args.front())
                 : eUIName::None;
    SetShown(blockClick, false);
    // A timer left from an earlier showing would otherwise bring the button up in this one.
    StopRoutine("no thanks");
    SetShown(btn_nothanks.Get(), false);
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    if (Halvek::Audio::AudioManager* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::SuccessReward);
    }
}

// Call it after Init and before a button can be pressed: the collect handlers pay from the fields
// stored here. The picture is chosen by type first, then the buttons.
void RewardPopupBase::Reward(ItemResourceType type, int amount, bool isAds, bool collectGun) {
    if (Engine::UI::Text* text = txt_value.Get()) {
        text->SetText(AbbrevationUtility::AbbreviateNumber(amount));
    }
    if (Engine::UI::Text* title = titleTxt.Get()) {
        Localize(title, kGetRewardText);
    }
    // The exact number is kept for the payment; the text above shows only its short form.
    value = amount;
    itemResourceType = type;
    collect = collectGun;
    SetShown(obj_value, true);
    SetShown(txt_value.Get(), true);
    SetShown(skeGraphic, false);

    Engine::UI::Image* image = img_reward.Get();
    const auto sprite = [&](std::size_t index) {
        // Slot 0 is the coin, 1 the diamond and 2 the skin. A shorter list gives an empty sprite
        // instead of a read past its end.
        return index < listSprite.size() ? listSprite[index] : Engine::SpriteRef();
    };
    switch (type) {
        case ItemResourceType::Coin:
        case ItemResourceType::Diamond:
            SetShown(skinContent, false);
            SetShown(image, true);
            if (image) {
                image->SetSprite(sprite(type == ItemResourceType::Coin ? 0 : 1));
            }
            break;
        case ItemResourceType::Skin:
            SetShown(skinContent, false);
            // The animated skin is preferred, and the still picture is used only when the template
            // has no animation.
            if (skeGraphic) {
                SetShown(skeGraphic, true);
                SetShown(image, false);
            } else if (image) {
                SetShown(image, true);
                image->SetSprite(sprite(2));
            }
            break;
        case ItemResourceType::Gun:
            SetShown(image, false);
            SetShown(txt_value.Get(), false);
            SetShown(obj_value, false);
            SetShown(skinContent, true);
            if (Engine::UI::Text* title = titleTxt.Get()) {
                // Replaces the general title set above.
                Localize(title, kNewGunText);
            }
            if (collect) {
                // Here `value` is a gun id, not an amount: Reward(Gun, 5, false, true) shows gun
                // 5, and collecting it unlocks nothing in this class.
                skinId = value;
            } else {
                // A random locked gun flagged for it; gun 0 when none is left.
                skinId = Halvek::Utility::GetRandom(GunCandidates());
            }
            ShowOnlyGun(skinId);
            break;
        default:
            break;
    }

    SetShown(btn_collectSkin.Get(), false);
    // Cancels the timer of an earlier Reward call, so at most one is pending and none survives
    // into a reward without an ad.
    StopRoutine("no thanks");
    if (isAds) {
        SetShown(btn_collectCurrency, false);
        SetShown(btn_collectAds.Get(), true);
        StartRoutine(ShowNoThanksLater(), "no thanks");
    } else {
        SetShown(btn_collectCurrency, true);
        SetShown(btn_collectAds.Get(), false);
    }
    // Has to come last, as it overrides the choice above: whatever isAds says, anything but coins
    // is left with the one plain collect button. Diamonds are therefore taken through
    // CollectSkinClick.
    if (type != ItemResourceType::Coin) {
        SetShown(btn_collectSkin.Get(), true);
        SetShown(btn_collectCurrency, false);
        SetShown(btn_collectAds.Get(), false);
    }
}

// An id outside the list hides every gun.
void RewardPopupBase::ShowOnlyGun(int id) {
    for (std::size_t i = 0; i < listGun.size(); ++i) {
        SetShown(listGun[i], static_cast<int>(i) == id);
    }
}

Engine::Routine RewardPopupBase::ShowNoThanksLater() {
    co_await Engine::Wait(noThanksDelay);
    // The reward may have been collected during the wait, and the button must not appear after
    // that.
    if (!isGained) {
        SetShown(btn_nothanks.Get(), true);
    }
}

// Pays the stored prize type with `amount`. Later calls do nothing, so a second press or a late ad
// callback cannot pay twice.
void RewardPopupBase::GetReward(int amount, bool isAds, bool collectGun) {
    if (isGained) {
        return;
    }
    // An ad doubles the amount: 50 becomes 100.
    gainValue = isAds ? amount * 2 : amount;
    const Engine::Action close = Engine::Action::Bind(this, &RewardPopupBase::Close);
    switch (itemResourceType) {
        case ItemResourceType::Gun: {
            // With collectGun set the gun is neither unlocked nor tracked here; the shop is still
            // told to refresh and the popup closes.
            if (!collectGun) {
                if (GameData* data = GameData::TryInstance()) {
                    data->UnlockGun(skinId);
                    data->SetGunSelectedID(skinId);
                }
                if (TrackingManager* tracking = TrackingManager::TryInstance()) {
                    tracking->TrackGameSkin("Gun", skinId, GameSkinState::unlock,
                                            LocationTracking::reward_popup);
                    tracking->TrackGameSkin("Gun", skinId, GameSkinState::select,
                                            LocationTracking::reward_popup);
                }
            }
            Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateShopSkin, this);
            Close();
            break;
        }
        case ItemResourceType::Coin: {
            const CurrencyManager* bar = currency.Get();
            // Without a currency bar the end point is null. FlyCoins then credits at once, and
            // `close` still runs, so the popup does not stay open.
            RewardFlow::FlyCoins(this, startCoinPos.Get(), bar ? bar->posCoin.Get() : nullptr,
                                 gainValue, close);
            TrackEarn("Coin", gainValue);
            break;
        }
        case ItemResourceType::Diamond:
            // Closed once the diamonds have flown, as coins are (nothing else would close it).
            RewardFlow::FlyDiamonds(this, gainValue, close);
            TrackEarn("Diamond", gainValue);
            break;
        default:
            // Nothing is granted here (the caller grants skins, knives and hammers); the popup
            // closes instead of waiting behind its blocker.
            Close();
            break;
    }
    isGained = true;
    // The callback is taken out of the field before it runs, so it cannot run a second time, even
    // if it leads back into this popup.
    if (Engine::Action gained = std::exchange(onGained_, {})) {
        gained();
    }
    // Guns and other skins have already begun to close. The blocker is for coins and diamonds,
    // where the popup stays open, with its buttons in reach, until the flight ends.
    if (!closing_) {
        SetShown(blockClick, true);
    }
}

void RewardPopupBase::CollectClick() {
    GetReward(value, false, false);
}

void RewardPopupBase::CollectX2Click() {
    // Only currency can be doubled, so other prizes do not start an ad.
    if (isGained || (itemResourceType != ItemResourceType::Coin &&
                     itemResourceType != ItemResourceType::Diamond)) {
        return;
    }
    if (API* ads = API::TryInstance()) {
        ads->ShowReward(AdsCallback::Bind(this, &RewardPopupBase::OnAdsReward),
                        LocationTracking::none);
    }
}

void RewardPopupBase::CollectAdsClick() {
    if (isGained) {
        return;
    }
    if (API* ads = API::TryInstance()) {
        ads->ShowReward(AdsCallback::Bind(this, &RewardPopupBase::OnAdsReward),
                        LocationTracking::spin_ads);
    }
}

// A failed or skipped ad pays nothing and leaves isGained false, so the player can try again or
// collect without it.
void RewardPopupBase::OnAdsReward(bool success) {
    if (success) {
        GetReward(value, true, false);
    }
}

void RewardPopupBase::CollectSkinClick() {
    // The amount shown is what is granted: a diamond reward taken here is not doubled.
    GetReward(value, false, collect);
}

// Closes without paying: the gained callback does not run, but the follow-up action does.
void RewardPopupBase::NoThanksClick() {
    Close();
}

void RewardPopupBase::Close() {
    PopupAnimatorController::CloseOnce(popupAnimatorController.Get(), closing_,
                                       [this] { EventEndAnimClosePopup(); });
}

void RewardPopupBase::EventEndAnimClosePopup() {
    // Ignores the clip's event unless a close was begun, so a stray one cannot remove a popup
    // still in use.
    if (!closing_) {
        return;
    }
    // Moved to a local and cleared before anything else runs: the action may show this popup again
    // and set a new follow-up, which must not be wiped afterwards. The local copy also outlasts
    // the popup's removal.
    Engine::Action next = std::move(action);
    action = nullptr;
    // Popped first, so the follow-up opens its screens with this popup already gone.
    BaseUI::Pop();
    if (next) {
        next();
    }
}
