/*
 * Pays out currency and moves the game on after a reward. Coins and diamonds go through the effect
 * layer when it exists; otherwise they are credited here and the caller's callback is run after a
 * matching wait, so a popup can chain its closing to either path. ShowHome and NextLevel leave the
 * level, the first falling back to the second when the home menu has no template. Missing screens
 * are reported through a shared set of messages already given.
 */
#include "game/rewards/RewardFlow.h"

#include <set>
#include <string>

#include "engine/Core/Component.h"
#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Routine.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/core/EventDispatcher.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameplayMenu.h"
#include "game/home/AddItemEffectManager.h"
#include "game/home/HomeManager.h"

namespace {

using Halvek::UIManager::CanvasManager;

// The flights of every reward: 20 coin icons or 10 diamond icons, 0.1 s apart, 1 s each.
constexpr int kCoinIcons = 20;
constexpr int kDiamondIcons = 10;
constexpr float kBetweenIcons = 0.1f;
constexpr float kFlightSeconds = 1.0f;
// How long a coin flight takes as the effect layer runs it (icons 0.015 s apart, then 1 s).
constexpr float kWholeFlightSeconds = 2.3f;

// Built on first use and kept until the program ends, so "once" means once per run, not per scene.
std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> warned;
    return warned;
}

CanvasManager* Registry() {
    return CanvasManager::TryInstance();
}

// Real and displayed balance at once, as the effect layer's AddCurrency does.
void Credit(Halvek::SaveData::eData kind, int amount) {
    // Zero and negative amounts are dropped, so this can never take currency away.
    if (amount <= 0 || !GameData::IsInstanceValid()) {
        return;
    }
    GameData* data = GameData::Instance();
    if (kind == Halvek::SaveData::eData::Coin) {
        data->SetCoin(data->Coin() + amount);
        // Added to, not set equal to the real balance, so a gap left by icons still in flight
        // survives: real 150 and shown 120 become 180 and 150 for 30 coins.
        data->CoinFake += amount;
    } else {
        data->SetDiamond(data->Diamond() + amount);
        data->DiamondFake += amount;
    }
    // Posted after both balances have changed, so listeners never read one new and one old.
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateData, nullptr);
}

// `done` is taken by value: the routine outlives the call that started it and needs its own copy.
Engine::Routine RunAfter(float seconds, Engine::Action done) {
    co_await Engine::Wait(seconds);
    if (done) {
        done();
    }
}

}  // namespace

bool RewardFlow::HasScreen(eUIName name) {
    CanvasManager* registry = Registry();
    return registry && registry->HasScreen(name);
}

void RewardFlow::WarnOnce(std::string_view message) {
    // The insert succeeds only for a text not seen before. The whole message is the key, so the
    // same problem reported under another `who` is logged again.
    if (Warned().insert(std::string(message)).second) {
        Engine::Log::Warning(message);
    }
}

void RewardFlow::ResetWarnings() {
    Warned().clear();
}

void RewardFlow::FlyCoins(Engine::Component* owner, Engine::UI::RectTransform* from,
                          Engine::UI::RectTransform* to, int amount, Engine::Action done) {
    // The flight needs the layer, both end points and a positive amount. An amount of 0 goes to
    // the path below, where nothing is credited but `done` still runs.
    if (AddItemEffectManager* effects = AddItemEffectManager::TryInstance();
        effects && from && to && amount > 0) {
        effects->ShowItemsUIWithPos(ItemResourceType::Coin, from, to, amount, kCoinIcons, 1.0f,
                                    1.0f, 0.0f, 0.0f, kBetweenIcons, kFlightSeconds, nullptr,
                                    std::move(done), true, true);
        return;
    }
    // No effect layer (a scene without one): paid at once, and the popup goes on as if flown.
    Credit(Halvek::SaveData::eData::Coin, amount);
    // A missing or dead owner cannot carry the wait, so `done` runs at once instead of being lost;
    // a popup waiting on it would otherwise stay open.
    if (owner && Engine::IsAlive(owner)) {
        owner->StartRoutine(RunAfter(kWholeFlightSeconds, std::move(done)), "coin flight");
    } else if (done) {
        done();
    }
}

void RewardFlow::AddDiamonds(int amount) {
    if (AddItemEffectManager* effects = AddItemEffectManager::TryInstance()) {
        effects->AddCurrency(ItemResourceType::Diamond, amount);
        return;
    }
    Credit(Halvek::SaveData::eData::Diamond, amount);
}

void RewardFlow::FlyDiamonds(Engine::Component* owner, int amount, Engine::Action done) {
    // Unlike coins, diamonds are flown without end points from the caller, so only the layer and a
    // positive amount are needed.
    if (AddItemEffectManager* effects = AddItemEffectManager::TryInstance();
        effects && amount > 0) {
        effects->ShowItemsUI(ItemResourceType::Diamond, amount, kDiamondIcons, 1.0f, 1.0f, 0.0f,
                             0.0f, kBetweenIcons, kFlightSeconds, nullptr, std::move(done), true,
                             true);
        return;
    }
    Credit(Halvek::SaveData::eData::Diamond, amount);
    if (owner && Engine::IsAlive(owner)) {
        owner->StartRoutine(RunAfter(kWholeFlightSeconds, std::move(done)), "diamond flight");
    } else if (done) {
        done();
    }
}

void RewardFlow::ShowHome(Engine::GameObject* item, bool showCollection, std::string_view who) {
    if (!HasScreen(eUIName::HomeMenu)) {
        WarnOnce(std::string(who) + ": there is no home menu yet; the next level opens instead");
        // The item was handed over for the home view. With no menu to pass it to, it is destroyed
        // here or it would stay in the scene.
        if (item) {
            Engine::Destroy(item);
        }
        NextLevel();
        return;
    }
    // Set before the home view is opened, so whatever opens it finds the flag in place.
    HomeManager::isShowCollection = showCollection;
    // A showing level screen takes the item through its own close; only when there is none is the
    // home menu pushed directly. The item is thus handed on once.
    if (GameplayMenu::IsInstanceValid() && GameplayMenu::Instance()->isShowing()) {
        GameplayMenu::Instance()->CloseClick(true, item);
    } else if (CanvasManager* registry = Registry()) {
        registry->Push(eUIName::HomeMenu, {true, item});
    }
    if (HomeManager::IsInstanceValid()) {
        HomeManager* home = HomeManager::Instance();
        home->HomeSetup(false, true);
        home->CheckShowPopup();
    }
}

void RewardFlow::NextLevel() {
    CanvasManager* registry = Registry();
    if (registry) {
        // Closed before the level is set up, because opening the level screen again is what starts
        // the new level.
        registry->Pop(eUIName::GameplayMenu);
    }
    if (GameManager::IsInstanceValid()) {
        GameManager::Instance()->SetUpStart(true);
    } else {
        Engine::Log::Error("RewardFlow: no level flow to open the next level with");
    }
    if (HomeManager::IsInstanceValid()) {
        // Just one of the two branches runs: the home manager returns to the gameplay view, and
        // the direct push stands in only when there is no manager.
        HomeManager::Instance()->GameplaySetup(true);
    } else if (registry) {
        registry->Push(eUIName::GameplayMenu);
    }
}
