/*
 * Offers the bar's coin and diamond icons as flight targets while the bar is enabled, and opens
 * the free-coin popup from the coin button if that screen can be found. OnEnable and OnDisable
 * mirror each other, so a hidden bar does not stay a target.
 */
#include "game/home/CurrencyManager.h"

#include <algorithm>

#include "engine/Core/Log.h"
#include "engine/Core/Resources.h"
#include "engine/UI/Button.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/CanvasPrefAssets.h"
#include "game/Canvas/eUIName.h"
#include "game/home/AddItemEffectManager.h"

namespace {

// Whether the registry can show `name` (referenced up front or in the built-in table).
bool ScreenExists(Halvek::UIManager::CanvasManager& registry, eUIName name) {
    // Directly referenced screens come first; the table resource is consulted only when the name
    // is not among them.
    if (registry.DictUIPref.contains(name)) {
        return true;
    }
    using Halvek::UIManager::CanvasPrefTable;
    // Existence is tested before loading, so a missing table ends as null and the answer is false.
    const auto table =
        Engine::Resources::Exists(CanvasPrefTable::kResourcePath)
            ? Engine::Resources::Load<CanvasPrefTable>(CanvasPrefTable::kResourcePath)
            : nullptr;
    const std::string key(ToString(name));
    return table && std::any_of(table->Serializers.begin(), table->Serializers.end(),
                                [&](const auto& entry) { return entry.key == key; });
}

}  // namespace

void CurrencyManager::Start() {
    if (Engine::UI::Button* coin = coinButton.Get()) {
        coin->onClick.Add(Engine::Action::Bind(this, &CurrencyManager::OnClickCoin));
    }
}

void CurrencyManager::OnClickCoin() {
    auto* registry = Halvek::UIManager::CanvasManager::Instance();
    if (!registry) {
        return;
    }
    if (!ScreenExists(*registry, eUIName::MoreCoin)) {
        // Static, so shared by all bars: one warning per run, however many bars are clicked.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Engine::Log::Warning("CurrencyManager: the free-coin popup is not in the game yet");
        }
        return;
    }
    registry->Push(eUIName::MoreCoin);
}

void CurrencyManager::OnEnable() {
    // Targets are added only here, so the effect manager has to exist before the bar is enabled.
    if (!AddItemEffectManager::IsInstanceValid()) {
        return;
    }
    AddItemEffectManager* effects = AddItemEffectManager::Instance();
    if (Engine::UI::RectTransform* coin = posCoin.Get()) {
        effects->AddCounterTarget(ItemResourceType::Coin, coin);
    }
    if (Engine::UI::RectTransform* diamond = posDiamond.Get()) {
        effects->AddCounterTarget(ItemResourceType::Diamond, diamond);
    }
}

void CurrencyManager::OnDisable() {
    // The manager may have gone before the bar, and then there is nothing to remove.
    if (!AddItemEffectManager::IsInstanceValid()) {
        return;
    }
    AddItemEffectManager* effects = AddItemEffectManager::Instance();
    effects->RemoveCounterTarget(ItemResourceType::Coin, posCoin.Get());
    effects->RemoveCounterTarget(ItemResourceType::Diamond, posDiamond.Get());
}
