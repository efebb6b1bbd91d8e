/*
 * Drives one auction from the first raised hand to the next level. Init resets the sale state,
 * blocks taps and starts HandsSequence; the first hand to finish rising lifts the block. Taps then
 * pass through BtnClick, which reads listDealStatus to choose between revealing an offer and
 * selling to it. A sale sets sold_ and posts AuctionSell, and the screen then waits for
 * DoneAuction, whose listener calls Pop to advance the level and reload. The flags adPending_,
 * sold_ and ending_ keep late ad answers, late hand tweens and repeated closes from acting twice.
 */
#include "game/home/AuctionPopup.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Transform.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/SceneLoadManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/ads/API.h"
#include "game/analytics/TrackingManager.h"
#include "game/config/ItemCollectionInfo.h"
#include "game/gameplay/GameManager.h"
#include "game/home/CurrencyManager.h"
#include "game/home/HomeManager.h"
#include "game/rewards/RewardFlow.h"

namespace {

using Halvek::Analytics::TrackingManager;
using Halvek::Analytics::AnalyticID::ButtonID;
using Halvek::Analytics::AnalyticID::GameEconomyState;
using Halvek::Analytics::AnalyticID::GameModeName;
using Halvek::Analytics::AnalyticID::LocationTracking;
using Halvek::Analytics::AnalyticID::ScreenID;
using Halvek::Audio::AudioManager;
using Halvek::Audio::eMusicName;
using Halvek::Audio::eSoundName;

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// Gives null both for an index outside the list and for an entry whose object is gone, so a
// template with a short list needs no special case at the call sites.
template <class T>
T* At(const std::vector<Engine::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].Get()
                                                       : nullptr;
}

void Shot(eSoundName name) {
    if (AudioManager::IsInstanceValid()) {
        AudioManager::Instance()->Shot(name, 1.0f);
    }
}

void TrackButton(ButtonID button) {
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackButtonGameScreen(ScreenID::auction, button);
    }
}

// Zero-based level index, 0 when there is no game data. Tracking calls add 1 to it, so index 3 is
// reported as level 4.
int CurrentLevel() {
    const GameData* data = GameData::TryInstance();
    return data ? data->CurrentLevel() : 0;
}

void CopyPose(Engine::Transform* target, const Engine::Transform* pose) {
    if (target && pose) {
        target->SetLocalPosition(pose->localPosition());
        target->SetLocalRotation(pose->localRotation());
        target->SetLocalScale(pose->localScale());
    }
}

}  // namespace

void AuctionPopup::Init(const Halvek::UIManager::UIArgs& args) {
    BaseUI::Init(args);
    if (AudioManager::IsInstanceValid()) {
        AudioManager::Instance()->PlayMusic(eMusicName::BGAuction, true);
    }
    // Taps stay blocked until OnHandRaised hides this object, so at least one hand needs both a
    // start object and a raised pose for the screen to open to input.
    SetShown(blockClick.Get(), true);
    listDealStatus = {-1, -1, -1};
    sold_ = false;
    ending_ = false;
    adPending_ = false;
    adsAnswered_ = 0;
    SetShown(tutContent.Get(), false);
    SetupButton();
    // Stopping the routine by name first keeps a second Init from running two hand sequences at
    // once.
    StopRoutine("hands");
    StartRoutine(HandsSequence(), "hands");
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackAuctionStart(CurrentLevel() + 1, GameModeName::none);
    }
    // Init can run again while the listener is still registered; the flag keeps DoneAuction from
    // being bound twice.
    if (!listening_) {
        doneListener_ = Halvek::EventCallback::Bind(this, &AuctionPopup::OnDoneAuction);
        Halvek::EventDispatcher::RegisterListener(Halvek::EventID::DoneAuction, doneListener_);
        listening_ = true;
    }
}

void AuctionPopup::SetupButton() {
    for (int i = 0; i < kOfferCount; ++i) {
        const int status = listDealStatus[static_cast<std::size_t>(i)];
        SetShown(At(listSellObj, i), status >= 0);
        SetShown(At(listDealAdsObj, i), status < 0 && auctionCount > 0);
        SetShown(At(listDealFreeObj, i), auctionCount <= 0);
        if (Engine::UI::Text* price = At(listPriceTxt, i)) {
            price->SetText(status < 0 ? std::string("???") : std::to_string(status));
        }
    }
}

Engine::Routine AuctionPopup::HandsSequence() {
    // The hands snap to their start poses before the first wait, so they are already in place
    // while the delay runs.
    for (std::size_t i = 0; i < listHand.size(); ++i) {
        CopyPose(listHand[i].Get(), At(listHandStartPos, static_cast<int>(i)));
    }
    co_await Engine::Wait(firstHandDelay);
    // The tween callbacks outlive this routine's loop, so they hold a Ref and check it rather than
    // keep a bare pointer to the popup.
    const Engine::Ref<AuctionPopup> self(this);
    for (std::size_t i = 0; i < listHand.size(); ++i) {
        co_await Engine::Wait(handGap);
        Engine::Transform* hand = listHand[i].Get();
        const Engine::Transform* raised = At(listHandPos, static_cast<int>(i));
        if (!hand || !raised) {
            continue;
        }
        // The rise is not awaited, so the hands overlap. With the default timings hand 0 starts at
        // 1.1 s and lands at 2.1 s, and hand 2 starts at 1.3 s and lands at 2.3 s. Only the
        // position is tweened here.
        Engine::Tween::LocalMove(hand, raised->localPosition(), handRiseSeconds)
            .SetEase(Engine::Ease::OutBack)
            .OnComplete(Engine::Action([self] {
                if (AuctionPopup* popup = self.Get()) {
                    popup->OnHandRaised();
                }
            }));
        Shot(eSoundName::AuctionPriceWhoosh);
    }
}

// Runs once per landed hand; repeats only hide the block again. The sold_ test matters because
// taps open with the first landing: a quick reveal and sale could finish before the last hand
// lands, and that landing would otherwise lift the block set by the sale.
void AuctionPopup::OnHandRaised() {
    if (sold_) {
        return;
    }
    SetShown(blockClick.Get(), false);
    // The hint belongs to the free reveal, so a hand landing after that reveal does not bring it
    // back.
    if (CurrentLevel() == kHintLevel && auctionCount <= 0) {
        SetShown(tutContent.Get(), true);
    }
}

void AuctionPopup::BtnClick(int id) {
    if (id < 0 || id >= kOfferCount || sold_) {
        return;
    }
    // The same button serves both steps: the first successful tap turns -1 into a price, and the
    // next tap sells at that price.
    if (listDealStatus[static_cast<std::size_t>(id)] < 0) {
        DealBtnClick(id);
    } else {
        SellBtnClick(id);
    }
}

void AuctionPopup::DealBtnClick(int id) {
    TrackButton(ButtonID::deal_auction);
    if (auctionCount == 0) {
        auctionCount = 1;
        const ItemCollectionInfo* record = GameManager::LevelRecord();
        // Without a level record the price is 0, which still counts as revealed because only
        // negative values mean hidden.
        listDealStatus[static_cast<std::size_t>(id)] = record ? record->sellValue : 0;
        SetupButton();
        SetShown(tutContent.Get(), false);
        return;
    }
    if (!API::IsInstanceValid()) {
        Engine::Log::Warning("AuctionPopup: no ads facade; the offer stays hidden");
        return;
    }
    if (adPending_) {
        return;  // one ad at a time: the reveal asked for first answers first
    }
    // Set before the ad is requested, so an answer delivered inside the call itself would still
    // find the flag and clear it.
    adPending_ = true;
    const Engine::Ref<AuctionPopup> self(this);
    API::Instance()->ShowReward(AdsCallback([self, id](bool success) {
                                    if (AuctionPopup* popup = self.Get()) {
                                        popup->OnDealAd(id, success);
                                    }
                                }),
                                LocationTracking::deal_auction);
}

// Clears the pending flag and counts the answer before any early return, so a failed ad still lets
// the next reveal ask for one.
void AuctionPopup::OnDealAd(int id, bool success) {
    adPending_ = false;
    ++adsAnswered_;
    // A failed or skipped ad costs nothing; a reveal that arrives after the sale changes nothing.
    if (!success || sold_ || listDealStatus[static_cast<std::size_t>(id)] >= 0) {
        return;
    }
    // The count rises only for an earned reveal, and the price follows it: the free reveal left it
    // at 1, so the first ad makes it 2 and gives sell1Value, and the second makes it 3 and gives
    // sell2Value. A failed ad uses up neither price.
    auctionCount += 1;
    const ItemCollectionInfo* record = GameManager::LevelRecord();
    int price = 0;
    if (record) {
        price = auctionCount == 2 ? record->sell1Value : record->sell2Value;
    }
    listDealStatus[static_cast<std::size_t>(id)] = price;
    SetupButton();
}

void AuctionPopup::SellBtnClick(int id) {
    const int price = listDealStatus[static_cast<std::size_t>(id)];
    // Set before the event is posted, because Pop treats a close with sold_ still false as a plain
    // hide and would not advance the level.
    sold_ = true;
    const CurrencyManager* bar = currency.Get();
    RewardFlow::FlyCoins(this, At(listStartCoinPos, id), bar ? bar->posCoin.Get() : nullptr, price,
                         nullptr);
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackGameEconomy("Coin", price, GameEconomyState::earn,
                                                      LocationTracking::sell_item);
    }
    TrackButton(ButtonID::sell);
    Shot(eSoundName::CollectionSell);
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::AuctionSell, this);
    SetShown(blockClick.Get(), true);
}

void AuctionPopup::OnDoneAuction(Engine::Component*, const std::any&) {
    Pop();
}

// Closing has two meanings, chosen by sold_. After a sale the steps are ordered: the listener goes
// first, tracking reads the level before it advances, and the level advances before the scene
// loads.
void AuctionPopup::Pop() {
    if (!sold_) {
        // Closed before a sale (the registry closing every popup): only hidden; nothing is paid
        // and the level stays.
        BaseUI::Pop();
        return;
    }
    if (ending_) {
        return;
    }
    // Latched before anything else, so a further Pop, for instance from the closing of popups
    // during the load, cannot advance the level a second time.
    ending_ = true;
    StopListening();
    BaseUI::Pop();
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackAuctionComplete(CurrentLevel() + 1, GameModeName::none);
    }
    if (GameData* data = GameData::TryInstance()) {
        data->AdvanceLevel();
    }
    HomeManager::startGame = false;
    if (SceneLoadManager* loader = SceneLoadManager::TryInstance()) {
        loader->LoadSceneGamePlay(true);
        return;
    }
    // Fallback without a scene loader: the level has already advanced, so the next one is opened
    // in the current scene.
    RewardFlow::WarnOnce("AuctionPopup: no scene loader; the next level opens in this scene");
    RewardFlow::NextLevel();
}

// Covers the closes that skip the sale path of Pop, so a hidden popup does not react to
// DoneAuction; the next Init registers again.
void AuctionPopup::OnDisable() {
    StopListening();
}

// Callable repeatedly: Pop and OnDisable can both reach it for one close, and the flag makes the
// second call do nothing.
void AuctionPopup::StopListening() {
    if (listening_) {
        Halvek::EventDispatcher::RemoveListener(Halvek::EventID::DoneAuction, doneListener_);
        listening_ = false;
    }
}
