#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/SingletonUI.h"
#include "game/rewards/DailyRewardConfig.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class RectTransform;
}  // namespace UI
}  // namespace Engine

class CurrencyManager;
class DailyRewardItem;
class PopupAnimatorController;

// The seven-day calendar of gifts: one claim per calendar day (compared by the day of the year
// of the last claim), the next day's gifts each time, doubled through a rewarded ad. Missed days
// only delay the calendar. When nothing can be claimed today the popup offers only its close
// button. Registry name DailyRewardPopup, no arguments; its removal lets the home view show its
// next pending popup. Main thread only.
class DailyRewardPopup : public Halvek::UIManager::SingletonUI<DailyRewardPopup> {
public:
    // --- Set in the template ---
    std::shared_ptr<const DuraVediZozave::DailyReward::DailyRewardConfig> asset;
    Engine::Ref<Engine::UI::Button> _claim;
    Engine::Ref<Engine::UI::Button> _claimX2;
    Engine::Ref<Engine::UI::Button> _noThanks;
    Engine::Ref<Engine::UI::Button> _close;  // shown when nothing can be claimed today
    std::vector<Engine::Ref<DailyRewardItem>> _listDailyRewardItem;        // the seven tiles
    std::vector<Engine::Ref<Engine::UI::RectTransform>> listStartCoinPos;  // one per day
    Engine::Ref<CurrencyManager> currency;
    Engine::Ref<Engine::GameObject> _blockObject;
    Engine::Ref<PopupAnimatorController> popupAnimatorController;
    float noThanksDelay = 3.0f;  // seconds of game time

    // Coins an item gift pays when every item of its kind is owned.
    static constexpr int kAllOwnedCoins = 1000;

    // Today's day of the year differs from that of the last claim.
    static bool CanGet();

    void Init(const Halvek::UIManager::UIArgs& args) override;

    void ClaimClick();
    void ClaimX2Click();
    void NoThanksClick();
    // Pays today's gifts `multiplier` times and moves the calendar on (once per day).
    void ClaimReward(int multiplier);
    // Starts the close animation behind the click blocker.
    void CloseButtonClick();
    void EventEndAnimClosePopup();

protected:
    void Awake() override;

private:
    Engine::Routine ShowNoThanksLater();
    Engine::UI::RectTransform* StartAnchor(int day) const;
    void FlyCoinsAndClose(int day, int amount);

    bool claimed_ = false;
    bool closing_ = false;
};
