/*
 * Shows the relic of the current level and carries out the player's choice about it. Collect and
 * close play the closing clip, whose end reads openWin to pick between keeping the relic and going
 * to the auction; the auction button skips the clip. The auction path swaps screens in a routine,
 * under the loading cover if there is one. closing_ marks that the popup is on its way out, and
 * Init resets both flags for the next showing.
 */
#include "game/rewards/RareRelicPopup.h"
#include "game/Canvas/LocalizedText.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/UI/PreviewImage.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/LoadingTransitionFX.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/config/GameConfig.h"
#include "game/gameplay/GameManager.h"
#include "game/home/HomeManager.h"
#include "game/rewards/RewardFlow.h"

namespace {

using Halvek::UIManager::CanvasManager;

CanvasManager* Registry() {
    return CanvasManager::TryInstance();
}

}  // namespace

void RareRelicPopup::Awake() {
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            // The name has to match the event the closing clip sends, as the end of the clip is
            // what carries out the choice.
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &RareRelicPopup::EventEndAnimClosePopup));
        }
    }
}

void RareRelicPopup::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    // Cleared on every showing, or an earlier "keep" would decide what the close button does this
    // time.
    openWin = false;
    closing_ = false;
    ShowRelic();
    if (Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->Shot(
            Halvek::Audio::eSoundName::AuctionRareRelicFound);
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
}

void RareRelicPopup::ShowRelic() {
    if (Engine::GameObject* previous = previewObject_.Get()) {
        Engine::World::Current().Destroy(previous);
    }
    // Cleared before the early return below, so previewObject() gives null, not the destroyed
    // model, when the level has no relic to show.
    previewObject_ = nullptr;
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    if (itemName) {
        LocalizeIfKey(itemName.Get(), record ? record->nameItem : std::string());
    }
    if (!record || !record->itemUI) {
        Engine::Log::Warning("RareRelicPopup: no item to show for the current level");
        return;
    }
    Engine::GameObject* model = Engine::Instantiate(*record->itemUI, itemPos.Get());
    // Puts the model exactly at itemPos, whatever position its prefab was saved with.
    model->transform()->SetLocalPosition(glm::vec3(0.0f));
    previewObject_ = model;
    if (Engine::UI::PreviewImage* preview = itemPreview.Get()) {
        preview->SetTarget(model);
    }
}

void RareRelicPopup::CollectClick() {
    // Set before Close, because the closing handler reads it to choose the path.
    openWin = true;
    Close();
}

void RareRelicPopup::CloseClick() {
    Close();
}

void RareRelicPopup::Close() {
    PopupAnimatorController::CloseOnce(popupAnimatorController.Get(), closing_,
                                       [this] { EventEndAnimClosePopup(); });
}

void RareRelicPopup::EventEndAnimClosePopup() {
    if (openWin) {
        KeepRelic();
    } else {
        GoToAuction();
    }
}

void RareRelicPopup::KeepRelic() {
    if (GameData* data = GameData::TryInstance()) {
        // The order matters: the relic is stored under the level just won. On level 7 it is added
        // as 7; after AdvanceLevel, CurrentLevel would name a different relic.
        data->AddItemCollect(data->CurrentLevel());
        // The cabinets are rebuilt from the player data by their manager when there is one.
        data->AdvanceLevel();
    }
    if (CanvasManager* registry = Registry()) {
        registry->Push(eUIName::WinPopup);
    }
    Pop();
}

void RareRelicPopup::AuctionClick() {
    // Ignores a second press, and a press while the popup is already closing, so the auction is
    // not entered twice.
    if (closing_) {
        return;
    }
    closing_ = true;
    openWin = false;
    GoToAuction();
}

void RareRelicPopup::GoToAuction() {
    if (LoadingTransitionFX::IsInstanceValid()) {
        // The cover calls back later, when the popup may be gone. The reference then gives null
        // and nothing runs, where a captured `this` would dangle.
        const Engine::Ref<RareRelicPopup> self(this);
        LoadingTransitionFX::Instance()->TransitionType3([self] {
            if (RareRelicPopup* popup = self.Get()) {
                popup->StartRoutine(popup->EnterAuction(), "auction");
            }
        });
        return;
    }
    StartRoutine(EnterAuction(), "auction");
}

Engine::Routine RareRelicPopup::EnterAuction() {
    if (RewardFlow::HasScreen(eUIName::AuctionPopup)) {
        // Under the cover: the camera at the auction hall, the auction in place of the level
        // screen.
        if (HomeManager::IsInstanceValid()) {
            // The home manager is optional: without it the camera stays put and the screens are
            // still swapped.
            HomeManager::Instance()->CamSetup(CamPosType::Auction);
        }
        if (CanvasManager* registry = Registry()) {
            // The player data is left alone on this branch: the relic is not added to the
            // collection here and the level does not advance.
            registry->Pop(eUIName::GameplayMenu);
            registry->Push(eUIName::AuctionPopup);
        }
    } else {
        // No auction to sell it at yet: the relic stays the player's and the game goes on.
        RewardFlow::WarnOnce(
            "RareRelicPopup: there is no auction yet; the relic goes to the collection and the "
            "next level opens");
        if (GameData* data = GameData::TryInstance()) {
            // The same two steps in the same order as KeepRelic, but the next level follows
            // directly, with no victory popup.
            data->AddItemCollect(data->CurrentLevel());
            data->AdvanceLevel();
        }
        RewardFlow::NextLevel();
    }
    // The cover stays up half a second after the swap, then lifts. Pop comes last because this
    // routine runs on the popup itself.
    co_await Engine::WaitRealtime(0.5);
    if (LoadingTransitionFX::IsInstanceValid()) {
        LoadingTransitionFX::Instance()->DisableLoading();
    }
    Pop();
}
