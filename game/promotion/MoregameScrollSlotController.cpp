/*
 * Ties one icon slot to one promoted game. SetInfo stores a copy of the game, shows its icon and
 * reports the impression, while a tap runs OnClick, which opens the game and reports the click.
 * SetInfo has to come before the first tap, because OnClick takes both link and name from the
 * stored copy.
 */
#include "game/promotion/MoregameScrollSlotController.h"

#include <utility>

#include "engine/UI/Button.h"
#include "engine/UI/RawImage.h"
#include "game/analytics/TrackingManager.h"
#include "game/promotion/MoregameManager.h"

using Halvek::Analytics::TrackingManager;

void MoregameScrollSlotController::Awake() {
    if (Engine::UI::Button* button = slotButton.Get()) {
        button->onClick.Add(Engine::Action::Bind(this, &MoregameScrollSlotController::OnClick));
    }
}

void MoregameScrollSlotController::SetInfo(const MoregameInfor& game,
                                           std::shared_ptr<Engine::Texture> icon) {
    info = game;
    if (Engine::UI::RawImage* image = iconImage.Get()) {
        image->SetTexture(std::move(icon));
    }
    // Sent when the slot is filled, so it also counts a slot that is still scrolled out of view.
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackEvent("Moregame_Icon_Impr",
                                                {{"GameName", info.GameName}});
    }
}

void MoregameScrollSlotController::OnClick() {
    MoregameManager::OpenGame(info);
    if (TrackingManager::IsInstanceValid()) {
        TrackingManager::Instance()->TrackEvent("Moregame_Icon_Click",
                                                {{"GameName", info.GameName}});
    }
}
