#pragma once

#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "game/rewards/DailyRewardConfig.h"

namespace Engine {
class GameObject;
namespace UI {
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

// The tile of one day of the daily reward: "Day N", its gifts' amounts, and its state (claimed:
// dimmed; today's, when it can be claimed: highlighted; later: plain). Main thread only.
class DailyRewardItem : public Engine::Component {
public:
    struct RewardComponent {
        Engine::Ref<Engine::UI::Text> value;
        Engine::Ref<Engine::UI::Image> icon;
    };

    // --- Set in the template ---
    int _dayId = 0;
    Engine::Ref<Engine::UI::Text> _dayTxt;           // optional
    std::vector<RewardComponent> _rewardComponents;  // one per gift of the day
    Engine::Ref<Engine::GameObject> _dim;
    Engine::Ref<Engine::GameObject> mainReawrd;
    Engine::Ref<Engine::GameObject> _lightRect;

    // Writes day `index` (0-based) with its gifts from `day`; `claimed` is the number of days
    // claimed so far and `canGet` whether one can be claimed today.
    void SetData(int index, const DuraVediZozave::DailyReward::DailyRewardInfo& day, int claimed,
                 bool canGet);

    bool IsClaimed() const;
    bool IsHighlighted() const;
};
