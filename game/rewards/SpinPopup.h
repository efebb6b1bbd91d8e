#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/SingletonUI.h"
#include "game/config/CatalogueTypes.h"
#include "game/core/DateTime.h"
#include "game/rewards/PickerWheel.h"
#include "game/rewards/SpinConfigResources.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

class PopupAnimatorController;

// The lucky wheel popup: one free spin per TimeResetSpin seconds of the wall clock (the
// countdown is saved, and the time spent away is taken off when the popup is shown again),
// more spins for rewarded ads, and a six-step progress bar under the wheel that pays 200 coins
// at its third step and a gun at its sixth (200 coins when every gun is owned). Every prize is
// shown in the shared reward popup. A bonus earned is saved until it is collected, so a restart
// before that pays it at the next opening. Registry name SpinPopup, no arguments. Main thread only.
class SpinPopup : public Halvek::UIManager::SingletonUI<SpinPopup> {
public:
    // --- Set in the template ---
    std::shared_ptr<const DuraVediZozave::Spin::SpinConfigResources> asset;
    Engine::Ref<PickerWheel> wheel;
    Engine::Ref<Engine::UI::Button> freeSpinButton;
    Engine::Ref<Engine::UI::Button> adSpinButton;
    Engine::Ref<Engine::UI::Button> closeButton;
    Engine::Ref<Engine::GameObject> notiSpin;  // the free spin's badge (optional)
    Engine::Ref<Engine::UI::RectTransform> progressStart, progressEnd;
    Engine::Ref<Engine::UI::RectTransform> progressMask;  // moves between the two anchors
    Engine::Ref<Engine::UI::RectTransform> progressFill;  // optional: stretched up to the mask
    Engine::Ref<Engine::GameObject> halfCoinIcon;         // at the half-way mark
    Engine::Ref<Engine::GameObject> endSkinIcon;          // at the end while a gun is locked
    Engine::Ref<Engine::GameObject> endCoinIcon;          // at the end when every gun is owned
    Engine::Ref<Engine::UI::Text> timerText;
    Engine::Ref<Engine::GameObject> blockClick;
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    float progressSeconds = 1.0f;  // the bar's step, seconds of game time

    // --- State ---
    std::vector<DuraVediZozave::Spin::SpinInfo> listSpinItem;          // the pieces of this opening
    DuraVediZozave::Spin::SpinInfo itemReward;                         // the piece just won
    ItemResourceType spinRewardProgressType = ItemResourceType::None;  // pending bonus
    int spinRewardProgressID = -1;

    // Coins of the progress bar's bonus (its third step, or its sixth when every gun is owned).
    static constexpr int kProgressCoins = 200;
    // Coins a Skin piece pays when its skin is owned and no skin is left to offer.
    static constexpr int kSkinPieceCoins = 1000;

    // The home menu's badge: a free spin is waiting, counting the wall-clock time since the
    // countdown was last updated (CanSpin only turns true while the popup is shown).
    static bool FreeSpinReady();

    void Init(const Halvek::UIManager::UIArgs& args) override;

    void FreeSpinClick();
    void AdSpinClick();
    void CloseClick();
    // The closing clip's end.
    void EventEndAnimClosePopup();
    // Free spin, ad spin and timer follow CanSpin; the free one and the timer hide while turning.
    void UpdateButtons();

    // The pieces as this opening shows them: each Skin piece pays the skin of its saved slot, or
    // kSkinPieceCoins coins when the slot holds none or an owned one.
    std::vector<DuraVediZozave::Spin::SpinInfo> BuildSpinItems() const;
    // Gives each Skin piece a slot in ListIdSkinSpin (saved): its own skin while not owned,
    // otherwise a random locked skin, or -1 when none is left.
    void PrepareSkinPieces();

protected:
    void Awake() override;

private:
    void StartCountdown();
    Engine::Routine Countdown();
    void Spin();
    void GrantPiece(const WheelPiece& piece);
    void AdvanceProgress();
    Engine::Routine CountProgress(int from, int to);
    Engine::Routine OpenBonusLater();
    // The bonus the bar's step earned, kept in memory and saved until it is collected.
    void SetPendingBonus(ItemResourceType kind);
    void PlaceMask(float fraction);
    void RefreshEndIcon();
    void Pulse(Engine::GameObject* icon);
    int ResetSeconds() const;

    bool closing_ = false;
};
