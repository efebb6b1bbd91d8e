/*
 * Runs the wheel popup, from opening through spinning and paying to closing. Init settles which
 * skins the wheel offers and hands the wheel listSpinItem, the same list GrantPiece later reads by
 * index, so the two must stay in step. FreeSpinClick and AdSpinClick both end in Spin, which
 * starts the wheel, restarts the countdown and advances the progress bar at once; the prize waits
 * for the wheel's end callback. The countdown, skin slots, bar step and pending bonus live in
 * GameData, so an opening picks up where the last one stopped. Named routines ("countdown",
 * "progress", "bonus") carry the timed work, and closing stops them all.
 */
#include "game/rewards/SpinPopup.h"
#include "game/Canvas/LocalizedText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Easing/Ease.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/config/GameConfig.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/Utility.h"
#include "game/home/AbbrevationUtility.h"
#include "game/rewards/PrizeGrant.h"

namespace {

using namespace DuraVediZozave::Spin;
namespace Kit = DuraVediZozave::Spin;
using Halvek::Analytics::AnalyticID::LocationTracking;

// The screen's texts, in one place.
constexpr const char* kFreeSpinIn = "spin.free_in";  // "FREE SPIN IN {0}"

// A null object is ignored, so optional template references can be passed straight from Get().
void SetShown(Engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// Switches the component's whole game object, not just the component.
void SetShown(Engine::Component* component, bool shown) {
    if (component) {
        component->gameObject()->SetActive(shown);
    }
}

// Stricter than SpinInfo::HasSkin, which is true for any item, guns and knives included. An empty
// prize list gives false, because First() then returns a Currency entry; so a true result also
// means that Configs has a front element.
bool IsSkinPiece(const SpinInfo& info) {
    const SpinItemConfig prize = info.First();
    return prize.Type == Type::Item && prize.ItemTypes == ItemTypes::Skin;
}

// Without a remote configuration the answer is false, and closing shows no ad.
bool ShowAdsOnStarCollect() {
    const auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    return remote && remote->GetGameRemote()->ShowAdsOnStarCollect;
}

}  // namespace

// Works out the answer without changing anything saved, so it can be asked while the popup is
// closed.
bool SpinPopup::FreeSpinReady() {
    const GameData* data = GameData::TryInstance();
    if (!data) {
        return false;
    }
    if (data->CanSpin()) {
        return true;
    }
    // Whole seconds and the -1 limit match Countdown, so badge and popup agree. With 10 s saved,
    // 11.7 s away gives 10 - 11 = -1, ready; 10.9 s gives 10 - 10 = 0, not yet.
    const double away = std::trunc((Halvek::DateTime::Now() - data->TimeSpin()).TotalSeconds());
    return static_cast<double>(data->CountDownTimeSpin()) - away <= -1.0;
}

void SpinPopup::Awake() {
    SingletonUI::Awake();
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            // The handler is found by name, so the string must match the event in the closing
            // clip.
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &SpinPopup::EventEndAnimClosePopup));
        }
    }
}

int SpinPopup::ResetSeconds() const {
    return asset ? asset->TimeResetSpin : 0;
}

void SpinPopup::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    closing_ = false;
    SetShown(blockClick.Get(), false);
    if (API* ads = API::TryInstance()) {
        ads->ShowBanner(BannerPosition::Bottom, LocationTracking::spin_popup);
    }
    // Everything below reads the asset, so the opening stops here without one: no pieces, no
    // countdown, no bonus.
    if (!asset) {
        Engine::Log::Error("SpinPopup: the wheel has no configuration");
        return;
    }
    // Must come before BuildSpinItems, which reads the slots saved here.
    PrepareSkinPieces();
    const GameData* data = GameData::TryInstance();
    // The countdown is needed only while no free spin is waiting; otherwise Countdown would have
    // nothing to wait for.
    if (data && !data->CanSpin()) {
        StartCountdown();
    }
    UpdateButtons();
    listSpinItem = BuildSpinItems();
    if (PickerWheel* picker = wheel.Get()) {
        picker->coinRewardFullSkin = asset->CoinRewardFullSkin;
        picker->SetData(listSpinItem);
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::UIPopup);
    }
    // A bonus earned and not collected (the game was closed before) is paid now; the bar pays
    // coins or a gun, anything else saved is dropped.
    const int saved = data ? data->SpinRewardProgressType() : 0;
    spinRewardProgressType = saved == static_cast<int>(ItemResourceType::Coin) ||
                                     saved == static_cast<int>(ItemResourceType::Gun)
                                 ? static_cast<ItemResourceType>(saved)
                                 : ItemResourceType::None;
    // The saved value stays until the reward is paid, so closing again before that loses nothing.
    if (spinRewardProgressType != ItemResourceType::None) {
        StartRoutine(OpenBonusLater(), "bonus");
    }
    // The mask starts at the last step reached. The cap of 5 keeps it short of the end of a
    // six-step bar: a count of 2 places it at 2/6.
    const int count = data ? data->ProgressSpinRewardCurrentCount() : 0;
    PlaceMask(static_cast<float>(std::min(count, 5)) /
              static_cast<float>(GameConfig::MaxCountSpinProgressReward));
    RefreshEndIcon();
    SetShown(notiSpin.Get(), data && data->CanSpin());
}

// Works on a copy of the saved list and writes it back once at the end. Slots are numbered by Skin
// pieces only, not by wheel position: if pieces 1 and 4 are skins, they use slots 0 and 1.
void SpinPopup::PrepareSkinPieces() {
    GameData* data = GameData::TryInstance();
    if (!data || !asset) {
        return;
    }
    GameData::IdList slots = data->ListIdSkinSpin();
    std::size_t n = 0;
    for (const SpinInfo& info : asset->Config) {
        if (!IsSkinPiece(info)) {
            continue;
        }
        // The saved list can be shorter than the number of Skin pieces; new slots start at -1,
        // meaning no skin.
        if (slots.size() <= n) {
            slots.resize(n + 1, -1);
        }
        std::int32_t& slot = slots[n];
        const int own = info.First().RewardValue;
        if (!data->CheckSkinUnlock(own)) {
            // A slot that already holds a locked skin is left alone, so the wheel offers the same
            // substitute at each opening until that skin is owned.
            slot = own;
        } else if (slot == -1 || data->CheckSkinUnlock(slot)) {
            const std::vector<int> locked = PrizeGrant::LockedIds(ItemResourceType::Skin);
            slot = locked.empty() ? -1 : Halvek::Utility::GetRandom(locked);
        }
        ++n;
    }
    data->SetListIdSkinSpin(std::move(slots));
}

// Each piece is copied, since the asset is shared and read-only. Without an asset the list is
// empty.
std::vector<SpinInfo> SpinPopup::BuildSpinItems() const {
    std::vector<SpinInfo> items;
    if (!asset) {
        return items;
    }
    const GameData* data = GameData::TryInstance();
    std::size_t n = 0;
    for (SpinInfo info : asset->Config) {
        if (IsSkinPiece(info)) {
            const GameData::IdList& slots = data ? data->ListIdSkinSpin() : GameData::IdList{};
            const int slot = n < slots.size() ? slots[n] : -1;
            // Counted before the branch, so that a piece turned into coins still uses up its slot
            // and later pieces stay aligned with PrepareSkinPieces.
            ++n;
            if (slot == -1 || !data || data->CheckSkinUnlock(slot)) {
                SpinItemConfig coins;
                coins.Type = Type::Currency;
                coins.CurrencyType = Kit::CurrencyType::Gold;
                coins.RewardValue = kSkinPieceCoins;
                // The whole list is replaced, so the piece now counts as currency both on the
                // wheel and in GrantPiece.
                info.Configs = {coins};
            } else {
                info.Configs.front().RewardValue = slot;
            }
        }
        items.push_back(std::move(info));
    }
    return items;
}

void SpinPopup::UpdateButtons() {
    const GameData* data = GameData::TryInstance();
    const bool canSpin = data && data->CanSpin();
    const bool spinning = wheel && wheel->IsSpinning();
    SetShown(freeSpinButton.Get(), !spinning && canSpin);
    SetShown(adSpinButton.Get(), !canSpin);
    SetShown(timerText.Get(), !spinning && !canSpin);
}

// The old routine is stopped first: two running together would each take a second off every
// second. An inactive popup starts none, and the next Init makes up the time.
void SpinPopup::StartCountdown() {
    StopRoutine("countdown");
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(Countdown(), "countdown");
    }
}

// Brings the saved countdown up to date, then takes off one second per pass, passing the current
// time with each new value so that time away is measured from the last update. It ends as soon as
// CanSpin is true.
Engine::Routine SpinPopup::Countdown() {
    GameData* data = GameData::TryInstance();
    if (!data) {
        co_return;
    }
    // The time spent away, in whole seconds (a clock set back lengthens the wait).
    const Halvek::DateTime now = Halvek::DateTime::Now();
    const double away = std::trunc((now - data->TimeSpin()).TotalSeconds());
    data->SetSpinCountdown(data->CountDownTimeSpin() - static_cast<float>(away), now);
    while (true) {
        // The wait ends at -1 rather than 0, so the timer shows 0 for a full second: 2, 1, 0, then
        // ready. The countdown is refilled here for the next wait.
        if (data->CountDownTimeSpin() <= -1.0f) {
            data->SetCountDownTimeSpin(static_cast<float>(ResetSeconds()));
            data->SetCanSpin(true);
            UpdateButtons();
            SetShown(notiSpin.Get(), true);
            Halvek::EventDispatcher::PostEvent(Halvek::EventID::Spin, this);
        }
        if (data->CanSpin()) {
            co_return;
        }
        if (Engine::UI::Text* text = timerText.Get()) {
            Localize(text, kFreeSpinIn,
                     {AbbrevationUtility::AbbrevationTimeHMS(
                         std::max(0.0f, data->CountDownTimeSpin()))});
        }
        co_await Engine::WaitRealtime(1.0f);
        data->SetSpinCountdown(data->CountDownTimeSpin() - 1.0f, Halvek::DateTime::Now());
    }
}

void SpinPopup::FreeSpinClick() {
    GameData* data = GameData::TryInstance();
    if (!data || !data->CanSpin() || !wheel || wheel->IsSpinning()) {
        return;
    }
    // Only a free spin refills the countdown. It must happen before Spin, which starts the
    // countdown from the saved value.
    data->SetCountDownTimeSpin(static_cast<float>(ResetSeconds()));
    Spin();
}

void SpinPopup::AdSpinClick() {
    if (!wheel || wheel->IsSpinning()) {
        return;
    }
    API* ads = API::TryInstance();
    if (!ads) {
        return;
    }
    ads->ShowReward(
        AdsCallback([this](bool success) {
            // The ad takes time, so everything is checked again: the popup may be gone or hidden
            // by now, or the wheel already turning.
            if (success && Engine::IsAlive(this) && isShowing() && wheel && !wheel->IsSpinning()) {
                Spin();
            }
        }),
        LocationTracking::spin_ads);
}

void SpinPopup::Spin() {
    PickerWheel* picker = wheel.Get();
    GameData* data = GameData::TryInstance();
    if (!picker || !data) {
        return;
    }
    // Both callbacks are set before the wheel starts, so neither event can be missed.
    picker->OnSpinStart([this] {
        SetShown(blockClick.Get(), true);
        UpdateButtons();
    });
    picker->OnSpinEnd(PickerWheel::SpinEnd([this](const WheelPiece& piece) {
        SetShown(blockClick.Get(), false);
        GrantPiece(piece);
        UpdateButtons();
    }));
    picker->Spin();
    // CanSpin must be false before StartCountdown, or the routine would return at once. Setting
    // the time to now makes the time away zero, so after an ad spin with 1200 s left the wait goes
    // on from 1200.
    data->SetCanSpin(false);
    data->SetTimeSpin(Halvek::DateTime::Now());
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::Spin, this);
    SetShown(notiSpin.Get(), data->CanSpin());
    StartCountdown();
    UpdateButtons();
    // The step is taken at the start of the spin, so a bonus it earns is already saved while the
    // wheel turns and GrantPiece finds it pending.
    AdvanceProgress();
}

// Turns the winning index into a kind and a value for the reward popup. Knives, hammers and skins
// are unlocked here, before the popup appears. An index outside the list pays nothing.
void SpinPopup::GrantPiece(const WheelPiece& piece) {
    if (piece.Index < 0 || piece.Index >= static_cast<int>(listSpinItem.size())) {
        return;
    }
    itemReward = listSpinItem[static_cast<std::size_t>(piece.Index)];
    const SpinItemConfig prize = itemReward.First();
    Engine::Action next;
    // A pending bonus is chained behind the prize, so the two reward popups do not open together.
    if (spinRewardProgressType != ItemResourceType::None) {
        next = [this] {
            if (Engine::IsAlive(this) && gameObject()->activeInHierarchy()) {
                StartRoutine(OpenBonusLater(), "bonus");
            }
        };
    }
    ItemResourceType kind = ItemResourceType::None;
    int value = prize.RewardValue;
    // Any currency other than Diamond pays coins, including the default entry of an empty piece,
    // whose amount is 0.
    if (prize.Type == Type::Currency) {
        // A diamond piece pays the diamonds it shows.
        kind = prize.CurrencyType == Kit::CurrencyType::Diamond ? ItemResourceType::Diamond
                                                                : ItemResourceType::Coin;
    } else {
        switch (prize.ItemTypes) {
            case ItemTypes::Gun:
            case ItemTypes::Knife:
            case ItemTypes::Hammer: {
                const ItemResourceType tool =
                    prize.ItemTypes == ItemTypes::Gun     ? ItemResourceType::Gun
                    : prize.ItemTypes == ItemTypes::Knife ? ItemResourceType::Knife
                                                          : ItemResourceType::Hammer;
                if (!PrizeGrant::AnyLocked(tool)) {
                    // What the piece showed: the coins of a kind that is all owned.
                    kind = ItemResourceType::Coin;
                    value = asset ? asset->CoinRewardFullSkin : value;
                } else if (tool == ItemResourceType::Gun) {
                    // The reward popup picks and grants a random locked gun itself.
                    kind = ItemResourceType::Gun;
                } else {
                    kind = tool;
                    value = PrizeGrant::UnlockRandomLocked(tool).value_or(value);
                }
                break;
            }
            case ItemTypes::Skin:
                kind = ItemResourceType::Skin;
                PrizeGrant::Unlock(ItemResourceType::Skin, value);
                break;
            case ItemTypes::None:
                break;
        }
    }
    // Nothing to show for an item of no type, but a pending bonus must still open.
    if (kind == ItemResourceType::None) {
        if (next) {
            next();
        }
        return;
    }
    PrizeGrant::ShowReward(kind, value, std::move(next), this, "SpinPopup");
}

// Places the mask on the line between the two anchors: 0 is the start, 1 the end. With anchors at
// x = -300 and 300, a fraction of 0.5 puts the mask at 0 and makes the fill 300 wide. The fill
// keeps its height.
void SpinPopup::PlaceMask(float fraction) {
    Engine::UI::RectTransform* mask = progressMask.Get();
    const Engine::UI::RectTransform* start = progressStart.Get();
    const Engine::UI::RectTransform* end = progressEnd.Get();
    if (!mask || !start || !end) {
        return;
    }
    const glm::vec2 from = start->anchoredPosition();
    const glm::vec2 to = end->anchoredPosition();
    mask->SetAnchoredPosition(from + (to - from) * fraction);
    if (Engine::UI::RectTransform* fill = progressFill.Get()) {
        fill->SetSizeDelta({(to.x - from.x) * fraction, fill->sizeDelta().y});
    }
}

void SpinPopup::AdvanceProgress() {
    GameData* data = GameData::TryInstance();
    if (!data) {
        return;
    }
    const int steps = GameConfig::MaxCountSpinProgressReward;
    const int stored = data->ProgressSpinRewardCurrentCount();
    // The new count is saved before any animation, and wraps to 0 on the last step. With six
    // steps, a stored 5 becomes 0 while the bar still runs from 5/6 to 6/6.
    data->SetProgressSpinRewardCurrentCount(stored + 1 >= steps ? 0 : stored + 1);
    const int a = std::min(stored, steps - 1);
    const float from = static_cast<float>(a) / static_cast<float>(steps);
    const float to = static_cast<float>(a + 1) / static_cast<float>(steps);
    PlaceMask(from);
    // Ends a step still moving, which would otherwise fight over the mask; SetTarget(this) below
    // is what lets Kill find it.
    Engine::Tween::Kill(this);
    Engine::Tween::Value(from, to, progressSeconds, [this](float fraction) { PlaceMask(fraction); })
        .SetEase(Engine::Ease::Linear)
        .SetTarget(this)
        .OnComplete([this, a, steps] {
            if (2 * (a + 1) == steps) {
                Pulse(halfCoinIcon.Get());
            } else if (a + 1 == steps) {
                Pulse(endSkinIcon && endSkinIcon->activeSelf() ? endSkinIcon.Get()
                                                               : endCoinIcon.Get());
            }
        });
    // The bonus is known from the step reached, so a spin shorter than the count still pays it.
    const int percent = static_cast<int>(std::floor(to * 100.0f + 1e-4f));
    if (percent == 50) {
        SetPendingBonus(ItemResourceType::Coin);
    } else if (percent >= 100) {
        SetPendingBonus(PrizeGrant::AnyLocked(ItemResourceType::Gun) ? ItemResourceType::Gun
                                                                     : ItemResourceType::Coin);
    }
    StopRoutine("progress");
    StartRoutine(CountProgress(static_cast<int>(std::floor(from * 100.0f + 1e-4f)), percent),
                 "progress");
}

// Counts percent points, one every two frames, so 83 to 100 takes 34 frames. Only a count that
// reaches 100 empties the bar.
Engine::Routine SpinPopup::CountProgress(int from, int to) {
    int count = from;
    while (count < to) {
        co_await Engine::NextFrame();
        co_await Engine::NextFrame();
        ++count;
    }
    if (count >= 100) {
        // The tween goes first, or its next update would move the mask off the start again.
        Engine::Tween::Kill(this);
        PlaceMask(0.0f);
    }
}

Engine::Routine SpinPopup::OpenBonusLater() {
    co_await GameData::WaitForPointOne();
    const ItemResourceType kind = spinRewardProgressType;
    // Taken out of memory before showing, so the same bonus cannot open twice in this session; the
    // saved copy is cleared only by the last callback below.
    spinRewardProgressType = ItemResourceType::None;
    if (kind == ItemResourceType::None) {
        co_return;
    }
    PrizeGrant::ShowReward(
        kind, kind == ItemResourceType::Coin ? kProgressCoins : spinRewardProgressID,
        [this] {
            // The gun just paid may have been the last locked one, which changes the icon at the
            // bar's end.
            if (Engine::IsAlive(this)) {
                RefreshEndIcon();
            }
        },
        this, "SpinPopup",
        [] {
            // Paid: no longer kept for a later opening.
            if (GameData* data = GameData::TryInstance()) {
                data->SetSpinRewardProgressType(static_cast<int>(ItemResourceType::None));
            }
        });
}

void SpinPopup::SetPendingBonus(ItemResourceType kind) {
    spinRewardProgressType = kind;
    if (GameData* data = GameData::TryInstance()) {
        data->SetSpinRewardProgressType(static_cast<int>(kind));
    }
}

void SpinPopup::RefreshEndIcon() {
    const bool gunLeft = PrizeGrant::AnyLocked(ItemResourceType::Gun);
    SetShown(endSkinIcon.Get(), gunLeft);
    SetShown(endCoinIcon.Get(), !gunLeft);
}

// Grows the icon to 1.1 and, once that is done, brings it back to 1.0.
void SpinPopup::Pulse(Engine::GameObject* icon) {
    if (!icon) {
        return;
    }
    Engine::Transform* transform = icon->transform();
    Engine::Tween::Scale(transform, 1.1f, 0.5f).OnComplete([transform] {
        Engine::Tween::Scale(transform, 1.0f, 0.5f);
    });
}

void SpinPopup::CloseClick() {
    // Closing waits for the wheel, because the prize is granted only when it stops.
    if (wheel && wheel->IsSpinning()) {
        return;
    }
    PopupAnimatorController::CloseOnce(popupAnimatorController.Get(), closing_,
                                       [this] { EventEndAnimClosePopup(); });
}

void SpinPopup::EventEndAnimClosePopup() {
    // Reached from the clip's event or from the callback given to CloseOnce. Clearing the flag
    // makes a second arrival do nothing, so the popup is popped once.
    if (!closing_) {
        return;
    }
    closing_ = false;
    // The countdown can stop here, since the next opening takes the time away off the saved value.
    StopAllRoutines();
    if (ShowAdsOnStarCollect()) {
        if (API* ads = API::TryInstance()) {
            // The ad's result is ignored: the popup closes whether or not it was shown.
            ads->ShowFull(AdsCallback([](bool) {}), LocationTracking::spin_popup);
        }
    }
    BaseUI::Pop();
}
