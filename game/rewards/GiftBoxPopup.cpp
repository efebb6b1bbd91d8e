/*
 * Takes the player from a shown gift box to a granted gun and then to the home view. OpenClick
 * only posts OpenGiftBox; the grant itself waits for EndOpenGiftBox, or is called straight from
 * Init when the scene has no box. Three flags keep the order: listening_ pairs the event
 * registration with its removal, granted_ lets the grant run once per Init, and closing_ tells a
 * real close from a stray animation event. The box, level flow, save data and ads are looked up at
 * each use, and each may be absent.
 */
#include "game/rewards/GiftBoxPopup.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Button.h"
#include "game/Canvas/PopupAnimatorController.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/rewards/GiftBoxController.h"
#include "game/rewards/RewardFlow.h"

namespace {

using Halvek::Analytics::AnalyticID::LocationTracking;

// Past this stored level index the collect asks for an interstitial.
constexpr int kInterstitialAfterLevel = 2;

void SetShown(Engine::Component* component, bool shown) {
    if (component) {
        component->gameObject()->SetActive(shown);
    }
}

}  // namespace

// The handler is added here and not in Init, because a second Init on the same object would add it
// again.
void GiftBoxPopup::Awake() {
    SingletonUI::Awake();
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        if (Engine::Animator* animator = popup->animator.Get()) {
            animator->AddEventHandler(
                "EventEndAnimClosePopup",
                Engine::Action::Bind(this, &GiftBoxPopup::EventEndAnimClosePopup));
        }
    }
}

void GiftBoxPopup::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    // Must be cleared before the no-box path at the end of Init, which grants at once; left set,
    // that call would return without a gift.
    granted_ = false;
    closing_ = false;
    grantedGun = 0;
    SetShown(collectButton.Get(), false);
    SetShown(openButton.Get(), true);
    GiftBoxController* box = GiftBoxController::TryInstance();
    giftBox = box ? box->gameObject() : nullptr;
    if (box) {
        box->Show();
    } else {
        Engine::Log::Warning("GiftBoxPopup: the level scene has no gift box to show");
    }
    for (const auto& gun : listGun) {
        if (Engine::GameObject* picture = gun.Get()) {
            picture->SetActive(false);
        }
    }
    if (PopupAnimatorController* popup = popupAnimatorController.Get()) {
        popup->OpenAnimator();
    }
    // Removal needs the stored endOpenListener_, so it must not be overwritten while it is still
    // registered.
    if (!listening_) {
        endOpenListener_ = Halvek::EventCallback::Bind(this, &GiftBoxPopup::OnEndOpenGiftBox);
        Halvek::EventDispatcher::RegisterListener(Halvek::EventID::EndOpenGiftBox,
                                                  endOpenListener_);
        listening_ = true;
    }
    if (GameplayMenu* menu = GameplayMenu::TryInstance()) {
        // The level screen's hint: tap the gift box.
        menu->OpenBonusContent(true, false);
    }
    if (!box) {
        // Nothing to open: the gift comes at once, so the player is never stuck.
        OnEndOpenGiftBox(nullptr, {});
    }
}

// Nothing is granted here; hiding the button first keeps it from posting a second open.
void GiftBoxPopup::OpenClick() {
    SetShown(openButton.Get(), false);
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::OpenGiftBox, this);
}

void GiftBoxPopup::OnEndOpenGiftBox(Engine::Component*, const std::any&) {
    if (granted_) {
        return;
    }
    granted_ = true;
    if (GiftBoxController* box = GiftBoxController::TryInstance()) {
        box->Hide();
    }
    const GameManager* flow = GameManager::TryInstance();
    // Without a level flow the gift falls back to gun 0, which is then unlocked and selected like
    // any other.
    const int gun = flow ? flow->SkinId() : 0;
    grantedGun = gun;
    // An id with no picture, such as 5 in a list of five, skips only the picture; the unlock and
    // selection below still happen.
    if (gun >= 0 && gun < static_cast<int>(listGun.size())) {
        if (Engine::GameObject* picture = listGun[static_cast<std::size_t>(gun)].Get()) {
            picture->SetActive(true);
            // Starts at half size so that the OutBack ease can grow the picture slightly past full
            // size and let it settle.
            picture->transform()->SetLocalScale(glm::vec3(0.5f));
            Engine::Tween::Scale(picture->transform(), 1.0f, gunShowSeconds)
                .SetEase(Engine::Ease::OutBack);
        }
    }
    if (GameData* data = GameData::TryInstance()) {
        data->UnlockGun(gun);
        data->SetGunSelectedID(gun);
    }
    SetShown(collectButton.Get(), true);
    SetShown(openButton.Get(), false);
    // Posted after the save data has changed, so a listener that reads it finds the new gun.
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateShopSkin, this);
}

void GiftBoxPopup::CollectClick() {
    PopupAnimatorController::CloseOnce(popupAnimatorController.Get(), closing_,
                                       [this] { EventEndAnimClosePopup(); });
}

// Reached from the clip's event and from the callback given to CloseOnce; it acts only once a
// close has begun.
void GiftBoxPopup::EventEndAnimClosePopup() {
    if (!closing_) {
        return;
    }
    StopListening();
    BaseUI::Pop();
    const GameData* data = GameData::TryInstance();
    // The comparison is strict: stored level 2 goes home without an ad, level 3 asks for one. The
    // ad's result is ignored, and the call for the home view does not wait for it.
    if (data && data->CurrentLevel() > kInterstitialAfterLevel) {
        if (API* ads = API::TryInstance()) {
            ads->ShowFull(AdsCallback([](bool) {}), LocationTracking::close_new_gift);
        }
    }
    RewardFlow::ShowHome(nullptr, false, "GiftBoxPopup");
}

void GiftBoxPopup::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    GiftBoxController* box = GiftBoxController::TryInstance();
    // Remembers where the press began, since the release is passed to the box on this flag alone,
    // without testing its position again.
    pressOnBox_ = box && box->IsUnder(eventData.position);
    if (pressOnBox_) {
        box->OnPointerDown(eventData);
    }
}

void GiftBoxPopup::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    GiftBoxController* box = GiftBoxController::TryInstance();
    if (pressOnBox_ && box) {
        box->OnPointerUp(eventData);
    }
    pressOnBox_ = false;
}

// Covers a popup disabled without being closed; after a normal close listening_ is already false
// and this does nothing.
void GiftBoxPopup::OnDisable() {
    StopListening();
}

void GiftBoxPopup::StopListening() {
    if (listening_) {
        Halvek::EventDispatcher::RemoveListener(Halvek::EventID::EndOpenGiftBox, endOpenListener_);
        listening_ = false;
    }
}
