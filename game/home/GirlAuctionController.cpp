/*
 * Runs one auction sale as a chain of events. AuctionSell shows the gavel and sets the animator's
 * trigger; from there the clips themselves call the next step, so the pace comes from the
 * animation and not from a timer. The last step posts DoneAuction. A missing animator or hammer is
 * skipped, but without the animator no clip event follows the sale.
 */
#include "game/home/GirlAuctionController.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Random.h"
#include "game/Audio/AudioManager.h"

namespace {

void Shot(Halvek::Audio::eSoundName name) {
    if (Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->Shot(name, 1.0f);
    }
}

}  // namespace

void GirlAuctionController::Awake() {
    if (Engine::GameObject* gavel = hammer.Get()) {
        gavel->SetActive(false);
    }
    if (Engine::Animator* a = animator.Get()) {
        a->AddEventHandler("EventHammerTouch",
                           Engine::Action::Bind(this, &GirlAuctionController::EventHammerTouch));
        a->AddEventHandler("EventDoneHammer",
                           Engine::Action::Bind(this, &GirlAuctionController::EventDoneHammer));
        a->AddEventHandler("EventDoneVictory",
                           Engine::Action::Bind(this, &GirlAuctionController::EventDoneVictory));
    }
}

void GirlAuctionController::OnEnable() {
    if (Engine::Animator* a = animator.Get()) {
        // Clears the celebration picked by an earlier sale, so the animator waits again when the
        // hall is shown anew.
        a->SetInteger("vic", -1);
    }
    // The flag keeps one registration at a time, and OnDisable removes only what was added here.
    if (!listening_) {
        sellListener_ = Halvek::EventCallback::Bind(this, &GirlAuctionController::OnAuctionSell);
        Halvek::EventDispatcher::RegisterListener(Halvek::EventID::AuctionSell, sellListener_);
        listening_ = true;
    }
}

void GirlAuctionController::OnDisable() {
    if (listening_) {
        Halvek::EventDispatcher::RemoveListener(Halvek::EventID::AuctionSell, sellListener_);
        listening_ = false;
    }
}

void GirlAuctionController::OnAuctionSell(Engine::Component*, const std::any&) {
    if (Engine::GameObject* gavel = hammer.Get()) {
        gavel->SetActive(true);
    }
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger("Sell");
    }
}

void GirlAuctionController::EventHammerTouch() {
    Shot(Halvek::Audio::eSoundName::AuctionGravelHit);
}

void GirlAuctionController::EventDoneHammer() {
    if (Engine::GameObject* gavel = hammer.Get()) {
        gavel->SetActive(false);
    }
    if (Engine::Animator* a = animator.Get()) {
        a->SetInteger("vic", Engine::Random::Range(0, 2));
    }
    Shot(Halvek::Audio::eSoundName::AuctionCrowdCheering);
}

void GirlAuctionController::EventDoneVictory() {
    // Passes this controller as the sender, with no payload.
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::DoneAuction, this);
}
