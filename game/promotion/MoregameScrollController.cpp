/*
 * Builds the strip once, in Start, from what MoregameManager holds at that moment. It copies the
 * eligible games in their shuffled order, makes a slot for those whose icon is loaded, and then
 * shifts the content to line up the first slot. If the switch, the manager, a needed reference or
 * even a single slot is lacking, it deactivates its own object. Icons that arrive later add no
 * slot.
 */
#include "game/promotion/MoregameScrollController.h"

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollRect.h"
#include "game/config/RemoteConfigManager.h"
#include "game/promotion/MoregameManager.h"
#include "game/promotion/MoregameScrollSlotController.h"

using Halvek::RemoteService::RemoteConfigManager;

void MoregameScrollController::Start() {
    const bool enabled = RemoteConfigManager::IsInstanceValid() &&
                         RemoteConfigManager::Instance()->GetGameRemote()->ShowMoregameVictory;
    if (!enabled || !MoregameManager::IsInstanceValid()) {
        gameObject()->SetActive(false);
        return;
    }
    Engine::UI::RectTransform* content = contentRect.Get();
    if (!content || !moreGameSlotPrefab) {
        Engine::Log::Warning("MoregameScrollController: no content or slot template");
        gameObject()->SetActive(false);
        return;
    }
    const MoregameManager* manager = MoregameManager::Instance();
    moregameInfos = manager->_moregameCanUse;
    for (const MoregameInfor& game : moregameInfos) {
        const auto icon = manager->MoregameLoaded.find(MoregameManager::PackageIdOf(game));
        if (icon == manager->MoregameLoaded.end()) {
            continue;  // its icon has not arrived (or never will)
        }
        Engine::GameObject* made = Engine::Instantiate(*moreGameSlotPrefab, content);
        auto* slot = made->GetComponent<MoregameScrollSlotController>();
        if (!slot) {
            Engine::Destroy(made);
            continue;
        }
        slot->SetInfo(game, icon->second);
        listMoregameScrollSlotControl.emplace_back(slot);
    }
    if (listMoregameScrollSlotControl.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    // The new slots get their places from the layout pass, so without forcing it now the positions
    // read below would be those from before the layout.
    Engine::UI::Canvas::ForceUpdateCanvases();
    Engine::Transform* strip = scrollRect ? scrollRect->transform() : transform();
    const glm::vec3 contentAt = strip->InverseTransformPoint(content->position());
    const glm::vec3 firstAt = strip->InverseTransformPoint(
        listMoregameScrollSlotControl.front()->transform()->position());
    // Both points are in the strip's local space, so their difference is the shift that brings the
    // first slot to the reference point. With the content at x = 0 and the first slot at x = -300,
    // the content is anchored at x = 300. The conversion to vec2 drops z.
    content->SetAnchoredPosition(glm::vec2(contentAt - firstAt));
}
