#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Component.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Ref.h"
#include "game/promotion/MoregameInfor.h"

namespace Engine::UI {
class RectTransform;
class ScrollRect;
}  // namespace Engine::UI
class MoregameScrollSlotController;

// The strip of promoted games on the victory screen (when the remote switch ShowMoregameVictory
// is on): one slot for each eligible game whose icon has arrived by the time the strip starts,
// scrolled so the first slot sits at the strip's reference point. Off, the strip hides itself.
class MoregameScrollController : public Engine::Component {
public:
    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<Engine::UI::RectTransform> contentRect;
    std::vector<MoregameInfor> moregameInfos;
    std::vector<Engine::Ref<MoregameScrollSlotController>> listMoregameScrollSlotControl;
    std::shared_ptr<const Engine::Prefab> moreGameSlotPrefab;

protected:
    void Start() override;
};
