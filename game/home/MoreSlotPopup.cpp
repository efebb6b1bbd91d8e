/*
 * Sells either another row of slots or a whole new cabinet for coins. The type of the first
 * argument picks the offer in Init, and isBuySlot then steers the texts, the price and what
 * BuyClick stores. A purchase takes the coins, writes the new counts to GameData, sets up the
 * shelves, closes, and then tells listeners through UpdateData. closing_ blocks further clicks
 * from the first close until the next Init.
 */
#include "game/home/MoreSlotPopup.h"
#include "game/Canvas/LocalizedText.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/UI/Button.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/GameConfig.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/EventDispatcher.h"
#include "game/home/CollectionManager.h"
#include "game/home/HomeManager.h"
#include "game/home/PopupClose.h"

namespace {

// Texts: keys of the string tables.
constexpr const char* kMoreSlotText = "collection.more_slot";
constexpr const char* kNewCabinetText = "collection.new_cabinet";
constexpr const char* kUnlockSlotsText = "collection.unlock_slots";
constexpr const char* kUnlockCabinetText = "collection.unlock_cabinet";

using Halvek::Analytics::AnalyticID::GameEconomyState;
using Halvek::Analytics::AnalyticID::LocationTracking;

// Takes the action by value and moves it into the click list; a button not set in the template is
// skipped.
void Bind(const Engine::Ref<Engine::UI::Button>& button, Engine::Action action) {
    if (Engine::UI::Button* b = button.Get()) {
        b->onClick.Add(std::move(action));
    }
}

}  // namespace

void MoreSlotPopup::Awake() {
    PopupClose::OnClipEnd(popupAnimatorController.Get(),
                          Engine::Action::Bind(this, &MoreSlotPopup::EventEndAnimClosePopup));
}

void MoreSlotPopup::Start() {
    Bind(buySlotButton, Engine::Action::Bind(this, &MoreSlotPopup::BuyClick));
    Bind(closeButton, Engine::Action::Bind(this, &MoreSlotPopup::CloseClick));
    Bind(closeOutsideButton, Engine::Action::Bind(this, &MoreSlotPopup::CloseClick));
}

// Depends on isBuySlot, so the result is meaningful only after Init has chosen the offer. Init
// uses it for the label and BuyClick for the charge.
int MoreSlotPopup::Price() const {
    auto* remote = Halvek::RemoteService::RemoteConfigManager::TryInstance();
    const auto prices = remote ? remote->GetCollectionConfig() : nullptr;
    if (!prices) {
        return 0;
    }
    return isBuySlot ? prices->buySlotCost : prices->buyCabinetCost;
}

void MoreSlotPopup::Init(const Halvek::UIManager::UIArgs& args) {
    closing_ = false;
    // Only an int selects the row offer; no argument or another type means a new cabinet.
    // cabinetId then keeps its old value, which is harmless because it is read only when isBuySlot
    // is true.
    isBuySlot = !args.empty() && args[0].type() == typeid(int);
    if (isBuySlot) {
        cabinetId = std::any_cast<int>(args[0]);
    }
    if (auto* text = titleTxt.Get()) {
        Localize(text, isBuySlot ? kMoreSlotText : kNewCabinetText);
    }
    if (auto* text = infoTxt.Get()) {
        Localize(text, isBuySlot ? kUnlockSlotsText : kUnlockCabinetText);
    }
    if (auto* text = valueTxt.Get()) {
        text->SetText(std::to_string(Price()));
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::UIPopup, 1.0f);
    }
}

void MoreSlotPopup::BuyClick() {
    GameData* data = GameData::TryInstance();
    if (closing_ || !data) {
        return;
    }
    // Tested before the coins, so a cabinet without room closes the offer instead of sending the
    // player to the free-coin popup.
    if (isBuySlot && !CollectionManager::CanBuySlots(cabinetId)) {
        // A cabinet that cannot take another row is not charged for one.
        Engine::Log::Warning("MoreSlotPopup: cabinet {} cannot take more slots", cabinetId);
        CloseClick();
        return;
    }
    const int cost = Price();
    // Exactly enough coins will do: with a cost of 100, 100 coins buy and 99 don't. This path
    // leaves closing_ false, so the offer stays open and can be bought once more coins are there.
    if (data->Coin() < cost) {
        HomeManager::OpenScreen(eUIName::MoreCoin);
        return;
    }
    // Both values drop by the same cost, the counterpart of a sale, which raises both.
    data->SetCoin(data->Coin() - cost);
    data->CoinFake -= cost;
    if (auto* tracking = Halvek::Analytics::TrackingManager::TryInstance()) {
        tracking->TrackGameEconomy(
            "Coin", cost, GameEconomyState::spend,
            isBuySlot ? LocationTracking::buy_slot : LocationTracking::buy_cabinet);
    }
    if (isBuySlot) {
        // A cabinet in use without a stored count (opened with its room) gets the default one
        // first, so the purchase always lands on it.
        auto counts = data->ListCabinetItemCount();
        // counts is a copy, so the longer list has to be stored before the read below can index
        // it. With one stored count and cabinetId 2, the list grows to three, and cabinets 1 and 2
        // both get the default.
        if (cabinetId >= 0 && static_cast<std::size_t>(cabinetId) >= counts.size()) {
            counts.resize(static_cast<std::size_t>(cabinetId) + 1,
                          GameConfig::DefaultCabinetItemCount);
            data->SetListCabinetItemCount(counts);
        }
        // Adds one row to the stored count; the step above made sure that this index exists. A
        // negative id is kept out because the cast would turn it into a huge index.
        if (cabinetId >= 0) {
            data->SetCabinetItemCount(
                cabinetId, data->ListCabinetItemCount()[static_cast<std::size_t>(cabinetId)] +
                               GameConfig::CabinetSlotCountInRow);
        }
    } else {
        // A new cabinet needs both entries: the number of cabinets goes up by one and a default
        // slot count is appended for it.
        data->SetCabinetCollectionCount(data->CabinetCollectionCount() + 1);
        data->AddCabinetItemCount(GameConfig::DefaultCabinetItemCount);
    }
    // Follows the stores above, so the shelves are set up from the counts that include the
    // purchase.
    if (CollectionManager* shelves = CollectionManager::TryInstance()) {
        shelves->SetupCabinet();
    }
    // closing_ is set before the event goes out, so a listener that leads back to BuyClick can't
    // buy a second time.
    CloseClick();
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateData, this);
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::CollectionUpgrade, 1.0f);
    }
}

void MoreSlotPopup::CloseClick() {
    if (closing_) {
        return;
    }
    closing_ = true;
    // With an animator the pop waits for the close clip and its handler from Awake; without one
    // the lambda pops at once.
    PopupClose::Play(popupAnimatorController.Get(), [this] { EventEndAnimClosePopup(); });
}

void MoreSlotPopup::EventEndAnimClosePopup() {
    // Keeps a late or repeated end event from popping a screen after this one has gone.
    if (isShowing()) {
        Pop();
    }
}
