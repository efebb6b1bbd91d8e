/*
 * Fills one calendar tile from its day's gifts and the claim progress. SetData is the one writer;
 * IsClaimed and IsHighlighted keep no flags of their own but read the state back from the objects
 * it switched.
 */
#include "game/rewards/DailyRewardItem.h"
#include "game/Canvas/LocalizedText.h"

#include <string>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace {

namespace Kit = DuraVediZozave::DailyReward;

// The tile's texts, in one place.
constexpr const char* kDay = "daily.day";  // "Day {0}"

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

void DailyRewardItem::SetData(int index, const Kit::DailyRewardInfo& day, int claimed,
                              bool canGet) {
    _dayId = index;
    if (Engine::UI::Text* text = _dayTxt.Get()) {
        Localize(text, kDay, {std::to_string(index + 1)});
    }
    // Stops at the shorter list, so surplus gifts go unwritten and surplus slots keep their old
    // text.
    for (std::size_t i = 0; i < day.Configs.size() && i < _rewardComponents.size(); ++i) {
        const Kit::DailyRewardItemConfig& gift = day.Configs[i];
        if (gift.Type == Kit::Type::Currency) {
            if (Engine::UI::Text* value = _rewardComponents[i].value.Get()) {
                value->SetText("+" + std::to_string(gift.RewardValue));
            }
        } else {
            Engine::Log::Info("Implement Here");
        }
    }
    // With claimed = 2, tiles 0 and 1 are dimmed. Tile 2 is highlighted if canGet holds and plain
    // otherwise, as are the later ones.
    const bool isClaimed = index < claimed;
    const bool isToday = index == claimed && canGet;
    SetShown(_dim.Get(), isClaimed);
    SetShown(mainReawrd.Get(), !isClaimed);
    SetShown(_lightRect.Get(), isToday);
}

bool DailyRewardItem::IsClaimed() const {
    return _dim && _dim->activeSelf();
}

bool DailyRewardItem::IsHighlighted() const {
    return _lightRect && _lightRect->activeSelf();
}
