/*
 * Shows one collected item with its model, name and price, and sells it on request. Init takes the
 * catalogue record that the rest of the popup works from, and SellClick removes the item, credits
 * the price and then closes. closing_ is the shared guard: it is set on the first close and blocks
 * further sales and closes until the next Init. The popup leaves the screen in
 * EventEndAnimClosePopup, reached from the close clip or directly when there is no animator.
 */
#include "game/home/ItemCollectionPopup.h"
#include "game/Canvas/LocalizedText.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/UI/Button.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/home/AddItemEffectManager.h"
#include "game/home/CollectionManager.h"
#include "game/home/CollectionPopup.h"
#include "game/home/CurrencyManager.h"
#include "game/home/PopupClose.h"

namespace {

constexpr int kSaleIcons = 20;

}  // namespace

void ItemCollectionPopup::Awake() {
    // Registered once here rather than in Init, since each opening would otherwise add another
    // handler to the same animator.
    PopupClose::OnClipEnd(popupAnimatorController.Get(),
                          Engine::Action::Bind(this, &ItemCollectionPopup::EventEndAnimClosePopup));
}

void ItemCollectionPopup::Start() {
    if (auto* b = sellButton.Get()) {
        b->onClick.Add(Engine::Action::Bind(this, &ItemCollectionPopup::SellClick));
    }
    if (auto* b = closeButton.Get()) {
        b->onClick.Add(Engine::Action::Bind(this, &ItemCollectionPopup::CloseClick));
    }
}

void ItemCollectionPopup::Init(const Halvek::UIManager::UIArgs& args) {
    closing_ = false;
    // A new opening can sell again (the blocker of the last sale is cleared).
    if (Engine::GameObject* blocker = blockClick.Get()) {
        blocker->SetActive(false);
    }
    itemCollectionInfo = nullptr;
    // The exact type is tested first because any_cast throws on a mismatch; a wrong argument then
    // ends in the warning below like a missing one.
    if (!args.empty() && args[0].type() == typeid(const ItemCollectionInfo*)) {
        itemCollectionInfo = std::any_cast<const ItemCollectionInfo*>(args[0]);
    }
    // Init can run again while an earlier model is still there, so that one is destroyed before a
    // new one takes its place.
    if (Engine::GameObject* previous = itemUI.Get()) {
        Engine::Destroy(previous);
        itemUI = nullptr;
    }
    const ItemCollectionInfo* record = itemCollectionInfo;
    if (!record) {
        Engine::Log::Warning("ItemCollectionPopup: opened without an item");
        // closing_ was reset above, so this close goes through; the return keeps the open clip and
        // the sound from starting on an empty popup.
        CloseClick();
        return;
    }
    if (record->itemUI && itemPos) {
        Engine::GameObject* model = Engine::Instantiate(*record->itemUI, itemPos.Get());
        // The model was created under itemPos, so a local zero puts it exactly on that anchor
        // whatever position its prefab has stored.
        model->transform()->SetLocalPosition(glm::vec3(0.0f));
        itemUI = model;
        if (Engine::UI::PreviewImage* preview = itemPreview.Get()) {
            preview->SetTarget(model);
        }
    }
    if (auto* text = objNameTxt.Get()) {
        LocalizeIfKey(text, record->nameItem);
    }
    if (auto* text = coinSellAmountTxt.Get()) {
        text->SetText(std::to_string(record->sellValue));
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::UIPopup, 1.0f);
    }
}

void ItemCollectionPopup::SellClick() {
    const ItemCollectionInfo* record = itemCollectionInfo;
    GameData* data = GameData::TryInstance();
    // CloseClick at the end of a sale sets closing_, so a second press during the close clip can't
    // remove or credit the item again.
    if (closing_ || !record || !data) {
        return;
    }
    if (Engine::GameObject* blocker = blockClick.Get()) {
        blocker->SetActive(true);
    }
    // The record belongs to the catalogue and not to the player's collection, so its price can
    // still be read after the removal. The shelves are set up afterwards because they have to show
    // the collection without the item.
    data->RemoveItemCollect(record->id);
    if (CollectionManager* shelves = CollectionManager::TryInstance()) {
        shelves->SetupCabinet();
    }
    // The coins fly to the collection screen's counter; credited at once either way.
    Engine::UI::RectTransform* counter = nullptr;
    // IsInstanceValid is asked first, so the sale also works when the collection screen isn't
    // there; counter then stays null and the coins are credited without a flight.
    if (CollectionPopup::IsInstanceValid()) {
        if (CurrencyManager* bar = CollectionPopup::Instance()->currency.Get()) {
            counter = bar->posCoin.Get();
        }
    }
    // Just one of the three branches runs, so the price is credited once: by the flight, by the
    // effects manager without a flight, or straight into GameData.
    if (auto* effects = AddItemEffectManager::TryInstance(); effects && counter) {
        effects->ShowItemsUIWithEndPos(ItemResourceType::Coin, counter, record->sellValue,
                                       kSaleIcons, 1.0f, 1.0f, 0.0f, 0.0f, 0.1f, 1.0f, nullptr,
                                       nullptr, true, true);
    } else if (effects) {
        effects->AddCurrency(ItemResourceType::Coin, record->sellValue);
    } else {
        // Coin and CoinFake rise by the same amount, so the difference between them is unchanged;
        // a price of 50 adds 50 to both.
        data->SetCoin(data->Coin() + record->sellValue);
        data->CoinFake += record->sellValue;
    }
    if (auto* tracking = Halvek::Analytics::TrackingManager::TryInstance()) {
        tracking->TrackGameEconomy("Coin", record->sellValue,
                                   Halvek::Analytics::AnalyticID::GameEconomyState::earn,
                                   Halvek::Analytics::AnalyticID::LocationTracking::sell_item);
    }
    if (auto* audio = Halvek::Audio::AudioManager::TryInstance()) {
        audio->Shot(Halvek::Audio::eSoundName::CollectionSell, 1.0f);
    }
    CloseClick();
}

void ItemCollectionPopup::CloseClick() {
    if (closing_) {
        return;
    }
    closing_ = true;
    // The lambda runs only when there is no animator; otherwise the handler registered in Awake
    // ends the close.
    PopupClose::Play(popupAnimatorController.Get(), [this] { EventEndAnimClosePopup(); });
}

void ItemCollectionPopup::EventEndAnimClosePopup() {
    // An end event that arrives when the popup is no longer showing must not pop anything.
    if (!isShowing()) {
        return;
    }
    Pop();
}

// Cleans up the model whichever way the popup becomes inactive; clearing the reference leaves the
// next Init nothing to destroy.
void ItemCollectionPopup::OnDisable() {
    if (Engine::GameObject* preview = itemUI.Get()) {
        Engine::Destroy(preview);
    }
    itemUI = nullptr;
}
