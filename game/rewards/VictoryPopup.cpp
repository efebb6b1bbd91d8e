/*
 * Takes a won level from its reward to the next screen. Init resets the popup, works out the coins
 * and builds the item preview; then either button pays through RewardFlow::FlyCoins, which is
 * handed Close as its follow-up. Close starts the closing clip, and the clip's event runs
 * EventEndAnimClosePopup, which pops the popup and picks the next screen. The flags paying_ and
 * closing_ keep payment and close to one each per showing, and completedLevel_ selects the
 * catalogue record at every step.
 */
#include "game/rewards/VictoryPopup.h"
#include "game/Canvas/LocalizedText.h"

#include <string>

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Button.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/GameConfig.h"
#include "game/config/ItemCollectionData.h"
#include "game/config/RemoteConfigManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/Stars.h"
#include "game/home/AbbrevationUtility.h"
#include "game/home/CurrencyManager.h"
#include "game/home/HomeManager.h"
#include "game/rewards/RewardFlow.h"

namespace {

using Halvek::Analytics::TrackingManager;
using Halvek::Analytics::AnalyticID::GameEconomyState;
using Halvek::Analytics::AnalyticID::LocationTracking;
using Halvek::UIManager::CanvasManager;

// The level index whose victory opens the second room.
constexpr int kNewRoomLevel = 21;
constexpr float kHandOverScale = 0.3f;
constexpr float kHandOverSeconds = 1.0f;

// Gives a pointer into the catalogue's own list, or null when the config, the catalogue or the
// index is not there. Callers look the record up again at each step and must handle null.
const ItemCollectionInfo* Record(int level) {
    if (!GameConfig::IsInstanceValid()) {
        return nullptr;
    }
    const auto& catalogue = GameConfig::Instance()->itemCollectionData;
    if (!catalogue || level < 0 ||
        level >= static_cast<int>(catalogue->listItemCollection.size())) {
        return nullptr;
    }
    return &catalogue->listItemCollection[static_cast<std::size_t>(level)];
}

// Reports an earning and changes no balance; without a tracking manager it does nothing.
void TrackEarn(const char* currency, int value, LocationTracking location) {
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackGameEconomy(currency, value, GameEconomyState::earn,
                                                      location);
    }
}

void SetShown(Engine::Component* component, bool shown) {
    if (component) {
        component->gameObject()->SetActive(shown);
    }
}

}  // namespace

// Any count other than 2 or 3, zero included, falls to the default of 100.
int VictoryPopup::CoinsForStars(int stars) {
    switch (stars) {
        case 2:
            return 150;
        case 3:
            return 200;
        default:
            return 100;
    }
}

void VictoryPopup::Awake() {
    SingletonUI::Awake();
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            // Close relies on this handler: with an animator controller present, the flow goes on
            // only when the clip raises this event.
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &VictoryPopup::EventEndAnimClosePopup));
        }
    }
}

void VictoryPopup::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    // Both flags are still set from an earlier showing; left so, the clicks and Close would return
    // at once.
    paying_ = false;
    closing_ = false;
    if (Engine::GameObject* blocker = blockClickObj.Get()) {
        blocker->SetActive(false);
    }
    if (API::IsInstanceValid()) {
        API::Instance()->RequestReview();
    }

    // The stars the level flow fixed at the victory.
    const GameManager* flow = GameManager::TryInstance();
    // Without a live GameManager the class-wide star count decides the coins instead.
    valueCoin = CoinsForStars(flow ? flow->starCollected : GameManager::Stars());
    // OnRewardAd hides this button after a paid ad, so each showing has to bring it back.
    SetShown(rewardCoinButton.Get(), true);
    if (Engine::UI::Text* text = valueCoinCollectedValueText.Get()) {
        text->SetText(AbbrevationUtility::AbbreviateNumber(valueCoin));
    }
    if (Engine::UI::Text* text = valueXCoinText.Get()) {
        // With 2 stars this reads 150 * 3 = 450, the same product OnRewardAd pays.
        text->SetText(AbbrevationUtility::AbbreviateNumber(valueCoin * valueXCoin));
    }
    if (Stars* row = stars.Get()) {
        row->Hide();
        row->gameObject()->SetActive(false);
    }

    const GameData* stored = GameData::TryInstance();
    // The stored level has already moved on to the next one: stored 8 means level 7 was won.
    // Without game data level 0 is taken, and the clamp below keeps the index from passing
    // TotalLevel.
    completedLevel_ = stored ? stored->CurrentLevel() - 1 : 0;
    if (completedLevel_ > GameConfig::TotalLevel) {
        completedLevel_ = GameConfig::TotalLevel;
    }
    if (Engine::UI::Text* name = objectCleanedName.Get()) {
        const ItemCollectionInfo* record = Record(completedLevel_);
        LocalizeIfKey(name, record ? record->nameItem : std::string());
    }
    MakePreview();

    // A timer left from an earlier showing would reveal the button too soon, so it is stopped
    // before a new one starts.
    StopRoutine("no thanks");
    SetShown(noThanksButton.Get(), false);
    StartRoutine(ShowNoThanksLater(), "no thanks");
    if (Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->Shot(Halvek::Audio::eSoundName::Victory);
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }

    // The type is tested first because any_cast throws on a mismatch. This argument only sets the
    // stars drawn; the coins above come from the level flow's count.
    if (!args.empty() && args.front().type() == typeid(int)) {
        if (Stars* row = stars.Get()) {
            row->gameObject()->SetActive(true);
            row->Show(std::any_cast<int>(args.front()));
        }
    }
}

// Builds a UI element at itemPos with the item's model as its child. The old preview is destroyed
// and the reference cleared first, so a level without a record or model leaves no earlier item
// behind.
void VictoryPopup::MakePreview() {
    if (Engine::GameObject* previous = itemCollected.Get()) {
        Engine::Destroy(previous);
    }
    itemCollected = nullptr;
    const ItemCollectionInfo* record = Record(completedLevel_);
    if (!record || !record->itemUI || !itemPos) {
        Engine::Log::Warning("VictoryPopup: no item to show for level {}", completedLevel_);
        return;
    }
    // The element shows the model: moved out of the popup at the close, it stays on screen.
    Engine::GameObject* element =
        Engine::GameObject::Create<Engine::UI::RectTransform>("ItemCollected", itemPos.Get());
    auto* rect = static_cast<Engine::UI::RectTransform*>(element->transform());
    rect->SetSizeDelta(itemPos->sizeDelta());
    rect->SetAnchoredPosition(glm::vec2(0.0f));
    rect->SetLocalScale(glm::vec3(itemPreviewScale));
    auto* preview = element->AddComponent<Engine::UI::PreviewImage>();
    preview->viewDirection = glm::vec3(0.0f, -0.3f, 1.0f);
    preview->margin = 0.8f;
    // The model hangs under the element, so Update finds it among the children and it travels
    // along when Close moves the element.
    Engine::GameObject* model = Engine::Instantiate(*record->itemUI, element->transform());
    model->transform()->SetLocalPosition(glm::vec3(0.0f));
    preview->SetTarget(model);
    itemCollected = element;
}

// Turns the model under the element, not the element itself, so the UI rectangle stays upright.
// Unscaled time keeps it turning while game time is slowed or stopped: at 30 degrees per second a
// full turn takes 12 s.
void VictoryPopup::Update() {
    Engine::GameObject* element = itemCollected.Get();
    if (!element || itemSpinSpeed == 0.0f) {
        return;
    }
    for (Engine::Transform* model : element->transform()->children()) {
        model->Rotate(glm::vec3(0.0f, itemSpinSpeed * Engine::Time::unscaledDeltaTime(), 0.0f));
    }
}

Engine::Routine VictoryPopup::ShowNoThanksLater() {
    co_await Engine::Wait(noThanksDelay);
    // Payment may have begun during the wait, and then the button must stay hidden.
    if (!paying_) {
        SetShown(noThanksButton.Get(), true);
    }
}

Engine::UI::RectTransform* VictoryPopup::CoinIcon() const {
    const CurrencyManager* bar = currency.Get();
    return bar ? bar->posCoin.Get() : nullptr;
}

bool VictoryPopup::NoThanksShown() const {
    const Engine::UI::Button* button = noThanksButton.Get();
    return button && button->gameObject()->activeSelf();
}

void VictoryPopup::NoThanksClick() {
    if (paying_ || closing_) {
        return;
    }
    // Set before the coins fly, so a second tap cannot pay again.
    paying_ = true;
    if (Engine::GameObject* blocker = blockClickObj.Get()) {
        blocker->SetActive(true);
    }
    RewardFlow::FlyCoins(this, poscoin_start.Get(), CoinIcon(), valueCoin,
                         Engine::Action::Bind(this, &VictoryPopup::Close));
    TrackEarn("Coin", valueCoin, LocationTracking::victory_popup);
}

// Leaves paying_ alone, since nothing is earned until the ad's result reaches OnRewardAd; a failed
// ad thus keeps both offers open. With no ad service the failure path is taken directly, which
// lifts the blocker again.
void VictoryPopup::RewardCoinClick() {
    if (paying_ || closing_) {
        return;
    }
    if (Engine::GameObject* blocker = blockClickObj.Get()) {
        blocker->SetActive(true);
    }
    if (!API::IsInstanceValid()) {
        OnRewardAd(false);
        return;
    }
    API::Instance()->ShowReward(AdsCallback::Bind(this, &VictoryPopup::OnRewardAd),
                                LocationTracking::x2_reward_victory);
}

void VictoryPopup::OnRewardAd(bool success) {
    if (!success) {
        if (Engine::GameObject* blocker = blockClickObj.Get()) {
            blocker->SetActive(false);
        }
        return;
    }
    // The result arrives some time after the click, so the flags are checked again here.
    if (paying_ || closing_) {
        return;
    }
    paying_ = true;
    // The bonus counts as 0 without the remote config, and a value of 0 or less gives no diamonds
    // and no tracking.
    const int bonus = Halvek::RemoteService::RemoteConfigManager::IsInstanceValid()
                          ? Halvek::RemoteService::RemoteConfigManager::Instance()
                                ->GetGameRemote()
                                ->BonusDiamondRewardAds
                          : 0;
    if (bonus > 0) {
        RewardFlow::AddDiamonds(bonus);
        TrackEarn("Diamond", bonus, LocationTracking::bonus_x2_reward_victory);
    }
    StopRoutine("no thanks");
    SetShown(noThanksButton.Get(), false);
    SetShown(rewardCoinButton.Get(), false);
    // With 3 stars this is 200 * 3 = 600; the multiplied sum replaces the plain coins and is not
    // added to them.
    const int coins = valueCoin * valueXCoin;
    RewardFlow::FlyCoins(this, poscoin_start.Get(), CoinIcon(), coins,
                         Engine::Action::Bind(this, &VictoryPopup::Close));
    TrackEarn("Coin", coins, LocationTracking::x2_reward_victory);
}

void VictoryPopup::Close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    const ItemCollectionInfo* record = Record(completedLevel_);
    // An item without a decorItem moves up to the popup's parent, to outlast the popup for the
    // hand-over. A decor item stays inside, as OpenCollection destroys it anyway.
    if (Engine::GameObject* item = itemCollected.Get(); item && !(record && record->decorItem)) {
        item->transform()->SetParent(transform()->parent(), true);
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->CloseAnimator();
    } else {
        // With no controller there is no clip to wait for, so the end step runs at once.
        EventEndAnimClosePopup();
    }
}

void VictoryPopup::EventEndAnimClosePopup() {
    // Ignores a clip event that no Close has asked for.
    if (!closing_) {
        return;
    }
    BaseUI::Pop();
    GameData* data = GameData::TryInstance();
    // This is the stored level, one past the level just won; without game data it is 0, which
    // leads straight to OpenCollection.
    const int level = data ? data->CurrentLevel() : 0;
    if (data && (level >= GameConfig::TotalLevel + 1 || data->ReachFullLevel())) {
        // After the last level: the plain home view, the last level to play again.
        data->SetCurrentLevel(GameConfig::TotalLevel);
        if (Engine::GameObject* item = itemCollected.Get()) {
            Engine::Destroy(item);
        }
        itemCollected = nullptr;
        RewardFlow::ShowHome(nullptr, false, "VictoryPopup");
        return;
    }
    if (level == kNewRoomLevel) {
        if (RewardFlow::HasScreen(eUIName::NewRoomUnlockPopup)) {
            // The popup has been popped by the time this callback runs, so it is reached through a
            // Ref that is checked, not through a bare this.
            const Engine::Ref<VictoryPopup> self(this);
            CanvasManager::Instance()->Push(eUIName::NewRoomUnlockPopup, {Engine::Action([self] {
                                                if (VictoryPopup* popup = self.Get()) {
                                                    popup->OpenCollection();
                                                }
                                            })});
            return;
        }
        RewardFlow::WarnOnce(
            "VictoryPopup: there is no new-room popup yet; the second room opens without it");
    }
    OpenCollection();
}

void VictoryPopup::OpenCollection() {
    const ItemCollectionInfo* record = Record(completedLevel_);
    Engine::GameObject* item = itemCollected.Get();
    // Let go before the hand-over: a reference kept here would make the next MakePreview destroy
    // the item the home view received.
    itemCollected = nullptr;
    if (record && record->decorItem) {
        if (item) {
            Engine::Destroy(item);
        }
        const bool home = RewardFlow::HasScreen(eUIName::HomeMenu);
        RewardFlow::ShowHome(nullptr, false, "VictoryPopup");
        // The camera is set after ShowHome, and only if the home screen exists and its manager is
        // up by then.
        if (home && HomeManager::IsInstanceValid()) {
            HomeManager::Instance()->CamSetup(CamPosType::Decor);
        }
        return;
    }
    // The shrink is started but not waited for, so it runs while the home view takes the item.
    // Without a home screen the item keeps its size.
    if (item && RewardFlow::HasScreen(eUIName::HomeMenu)) {
        Engine::Tween::Scale(item->transform(), kHandOverScale, kHandOverSeconds)
            .SetEase(Engine::Ease::Linear);
    }
    RewardFlow::ShowHome(item, true, "VictoryPopup");
}
