#pragma once

#include <glm/vec2.hpp>

namespace Engine {
class Transform;
}
namespace Engine::UI {
class RectTransform;
}

namespace Content {

// Registers the promotion's templates: the full-screen panel ("MoregameFull"), a strip slot
// ("MoregameSlot") and the three-slot strip ("MoreGameButton").
void RegisterPromotionContent();

// The run-long promotion services, made once: the more-games manager (on a canvas above the
// popups, below the ads) and the offline watchdog with its panel, under `parent` (which keeps
// them across scene loads), or kept by themselves when there is none.
void BuildPromotionServices(Engine::Transform* parent = nullptr);

// The victory strip of promoted games: a horizontal scroll of icon slots, `size` canvas units,
// at `position` under `parent`.
Engine::UI::RectTransform* BuildMoregameStrip(Engine::Transform* parent, glm::vec2 size,
                                              glm::vec2 position);

}  // namespace Content
