/*
 * Shows the calendar and pays out one day of it. Init picks the buttons for the day, and each
 * claim button ends in ClaimReward, the doubled one by way of a rewarded ad. ClaimReward pays the
 * gifts, starts or schedules the close, then saves the claim date and the next day index in
 * GameData. Closing goes through CloseButtonClick and then EventEndAnimClosePopup, which pops the
 * view. Two flags guard this path: claimed_ against a second payment in one showing, closing_
 * against a second close.
 */
#include "game/rewards/DailyRewardPopup.h"

#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/core/DateTime.h"
#include "game/home/CurrencyManager.h"
#include "game/home/HomeManager.h"
#include "game/home/ToastMgr.h"
#include "game/rewards/DailyRewardItem.h"
#include "game/rewards/PrizeGrant.h"
#include "game/rewards/RewardFlow.h"
#include "game/rewards/RewardPopupBase.h"

namespace {

namespace Kit = DuraVediZozave::DailyReward;
using Halvek::Analytics::TrackingManager;
using Halvek::Analytics::AnalyticID::GameEconomyState;
using Halvek::Analytics::AnalyticID::LocationTracking;
using Halvek::UIManager::CanvasManager;

// The popup's texts, in one place.
constexpr const char* kSuccess = "toast.success_reward_caps";

void SetShown(Engine::Component* component, bool shown) {
    if (component) {
        component->gameObject()->SetActive(shown);
    }
}

void TrackCoins(int amount) {
    if (TrackingManager* tracking = TrackingManager::TryInstance()) {
        tracking->TrackGameEconomy("Coin", amount, GameEconomyState::earn,
                                   LocationTracking::daily_reward_popup);
    }
}

// Maps the calendar's item kinds to the game's resource kinds. MustImplement, or a value outside
// the enumeration, gives None, which ClaimReward skips.
ItemResourceType Kind(Kit::ItemTypes item) {
    switch (item) {
        case Kit::ItemTypes::Gun:
            return ItemResourceType::Gun;
        case Kit::ItemTypes::Knife:
            return ItemResourceType::Knife;
        case Kit::ItemTypes::Hammer:
            return ItemResourceType::Hammer;
        case Kit::ItemTypes::MustImplement:
            break;
    }
    return ItemResourceType::None;
}

}  // namespace

// Without player data the answer is no, so callers may treat a true result as proof that GameData
// exists.
bool DailyRewardPopup::CanGet() {
    const GameData* data = GameData::TryInstance();
    return data && Halvek::DateTime::Now().DayOfYear() != data->DayLogin().DayOfYear();
}

void DailyRewardPopup::Awake() {
    SingletonUI::Awake();
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &DailyRewardPopup::EventEndAnimClosePopup));
        }
    }
}

void DailyRewardPopup::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    claimed_ = false;
    closing_ = false;
    if (Engine::GameObject* blocker = _blockObject.Get()) {
        blocker->SetActive(false);
    }
    SetShown(_claim.Get(), false);
    SetShown(_claimX2.Get(), false);
    SetShown(_noThanks.Get(), false);
    const GameData* data = GameData::TryInstance();
    const int day = data ? data->DayDailyReward() : 0;
    const int days = asset ? static_cast<int>(asset->Config.size()) : 0;
    // The saved day is a 0-based index into the asset: with seven entries, 6 is the last claimable
    // value and 7 leaves just the close button.
    const bool canGet = CanGet() && day < days;
    if (canGet) {
        // A day holding an item gets the plain claim button alone; a day of currency gets the
        // doubling button, with the plain way out following after a delay.
        if (asset->Config[static_cast<std::size_t>(day)].HasSkin()) {
            SetShown(_claim.Get(), true);
        } else {
            SetShown(_claimX2.Get(), true);
            // Any wait left from an earlier showing is stopped first, so an old timer cannot
            // reveal the button too soon.
            StopRoutine("no thanks");
            StartRoutine(ShowNoThanksLater(), "no thanks");
        }
    }
    // Nothing to claim today: the way out.
    SetShown(_close.Get(), !canGet);
    for (std::size_t i = 0; i < _listDailyRewardItem.size(); ++i) {
        DailyRewardItem* tile = _listDailyRewardItem[i].Get();
        if (tile && asset && i < asset->Config.size()) {
            tile->SetData(static_cast<int>(i), asset->Config[i], day, canGet);
        }
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::UIPopup);
    }
}

Engine::Routine DailyRewardPopup::ShowNoThanksLater() {
    co_await Engine::Wait(noThanksDelay);
    SetShown(_noThanks.Get(), true);
}

void DailyRewardPopup::ClaimClick() {
    ClaimReward(1);
}

void DailyRewardPopup::NoThanksClick() {
    ClaimReward(1);
}

void DailyRewardPopup::ClaimX2Click() {
    if (claimed_) {
        return;
    }
    API* ads = API::TryInstance();
    if (!ads) {
        return;
    }
    ads->ShowReward(AdsCallback([this](bool success) {
                        // The ad's answer can arrive after the popup was removed or destroyed, so
                        // both are checked before paying. IsAlive comes first because isShowing
                        // reads the object.
                        if (success && Engine::IsAlive(this) && isShowing()) {
                            ClaimReward(2);
                        }
                    }),
                    LocationTracking::x2_daily_reward);
}

// Returns null for a day without a start position, so a short list is never read past its end.
Engine::UI::RectTransform* DailyRewardPopup::StartAnchor(int day) const {
    if (day >= 0 && day < static_cast<int>(listStartCoinPos.size())) {
        return listStartCoinPos[static_cast<std::size_t>(day)].Get();
    }
    return nullptr;
}

// Raises the click blocker for the length of the flight and closes the popup when the coins land.
// The earning is tracked at once, without waiting for the landing.
void DailyRewardPopup::FlyCoinsAndClose(int day, int amount) {
    if (Engine::GameObject* blocker = _blockObject.Get()) {
        blocker->SetActive(true);
    }
    const CurrencyManager* bar = currency.Get();
    RewardFlow::FlyCoins(this, StartAnchor(day), bar ? bar->posCoin.Get() : nullptr, amount,
                         Engine::Action([this] {
                             if (Engine::IsAlive(this) && isShowing()) {
                                 CloseButtonClick();
                             }
                         }));
    TrackCoins(amount);
}

void DailyRewardPopup::ClaimReward(int multiplier) {
    GameData* data = GameData::TryInstance();
    const int day = data ? data->DayDailyReward() : 0;
    // All conditions are tested again here, since the day may have been claimed or the date may
    // have changed after Init chose the buttons. The bound on day protects the indexing below.
    if (claimed_ || !data || !asset || !CanGet() || day >= static_cast<int>(asset->Config.size())) {
        return;
    }
    // Set before anything is paid, so another click or a late ad answer finds the claim already
    // taken.
    claimed_ = true;
    // Otherwise the pending wait would bring the button back after the claim had hidden it.
    StopRoutine("no thanks");
    SetShown(_claim.Get(), false);
    SetShown(_claimX2.Get(), false);
    SetShown(_noThanks.Get(), false);

    // Tells the code after the loop whether a gift has already arranged the close. Diamonds do not
    // set it, because they are summed and flown together once the loop ends.
    bool closes = false;  // some gift closes the popup when it is paid
    int diamonds = 0;
    for (const Kit::DailyRewardItemConfig& gift :
         asset->Config[static_cast<std::size_t>(day)].Configs) {
        if (gift.Type == Kit::Type::Currency) {
            if (gift.CurrencyType == Kit::CurrencyType::Gold) {
                FlyCoinsAndClose(day, gift.RewardValue * multiplier);
                closes = true;
            } else {
                // Diamond gifts of 5 and 10 claimed with a multiplier of 2 add up to 30, flown in
                // one go.
                diamonds += gift.RewardValue * multiplier;
            }
            continue;
        }
        const ItemResourceType kind = Kind(gift.ItemTypes);
        if (kind == ItemResourceType::None) {
            continue;
        }
        Engine::Log::Info("Implement Skin or other here");
        closes = true;
        // With nothing left to unlock, the gift turns into coins: 1000 at multiplier 1. This test
        // also comes before locked.front() below, which needs a non-empty list.
        if (!PrizeGrant::AnyLocked(kind)) {
            FlyCoinsAndClose(day, kAllOwnedCoins * multiplier);
            continue;
        }
        // A gun is granted by the reward popup (it picks a locked one); a knife or a hammer
        // here, a random locked one.
        const std::vector<int> locked = PrizeGrant::LockedIds(kind);
        const int id = kind == ItemResourceType::Gun
                           ? locked.front()
                           : PrizeGrant::UnlockRandomLocked(kind).value_or(locked.front());
        PrizeGrant::ShowReward(kind, id, nullptr, this, "DailyRewardPopup");
        CloseButtonClick();
    }
    if (diamonds > 0) {
        // A day of diamonds only closes once they have landed.
        Engine::Action done;
        // When another gift closes the popup, done stays empty and the diamonds fly without a say
        // in the close.
        if (!closes) {
            done = [this] {
                if (Engine::IsAlive(this) && isShowing()) {
                    CloseButtonClick();
                }
            };
        }
        RewardFlow::FlyDiamonds(this, diamonds, std::move(done));
    } else if (!closes) {
        // Reached when no gift paid anything that closes, for instance a day with an empty gift
        // list; the popup must still go away.
        CloseButtonClick();
    }

    // Saved after the gifts have been handled, since CanGet turns false once today's date is
    // stored. The next index comes from the day read at the start: claiming index 2 stores 3.
    data->SetDayLogin(Halvek::DateTime::Now());
    data->SetDayClamReward(Halvek::DateTime::Now().DayOfYear());
    data->SetDayDailyReward(day + 1);
    if (ToastMgr* toasts = ToastMgr::TryInstance()) {
        toasts->Show(kSuccess);
    }
}

void DailyRewardPopup::CloseButtonClick() {
    if (closing_) {
        return;
    }
    closing_ = true;
    if (Engine::GameObject* blocker = _blockObject.Get()) {
        blocker->SetActive(true);
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->CloseAnimator();
    } else {
        // Without an animator no clip event will come, so the final step is called directly.
        EventEndAnimClosePopup();
    }
}

void DailyRewardPopup::EventEndAnimClosePopup() {
    if (!closing_) {
        return;
    }
    // Cleared before the pop, so a repeated clip event returns at the check above.
    closing_ = false;
    StopAllRoutines();
    BaseUI::Pop();
    if (Engine::GameObject* blocker = _blockObject.Get()) {
        blocker->SetActive(false);
    }
    // Comes after the pop, so the home view looks for its next popup with this one already
    // removed.
    if (HomeManager* home = HomeManager::TryInstance()) {
        home->CheckShowOnlyPopup();
    }
}
