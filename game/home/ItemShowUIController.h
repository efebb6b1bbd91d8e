#pragma once

#include "engine/Core/Ref.h"
#include "game/Pooling/BasePooling.h"
#include "game/config/CatalogueTypes.h"

namespace Engine::UI {
class Image;
}

// A pooled currency icon flying to its counter. Becoming inactive (landing, or the pool taking
// every object back before a scene load) stops its animations, so an icon that was taken back
// never lands. Main thread only.
class ItemShowUIController : public Halvek::ObjectPool::BasePooling {
public:
    ItemResourceType itemResourceType = ItemResourceType::Coin;
    Engine::Ref<Engine::UI::Image> displayImage;

    // The image shows the type's icon of the reward-effects catalogue (none when missing).
    void SetItemType(ItemResourceType type);
    // From transparent white to opaque in 0.5 s, linear, game time.
    void FadeInEffect();
    // The landing flourish: with `effectMoveDone` the icon grows to endScale + plusValue and
    // fades out in 0.5 s (linear, real time), then MoveDone; otherwise MoveDone at once.
    void SetEffectMoveDone(float endScale, float plusValue, bool effectMoveDone);
    // Stops its animations, resets scale 1 and opaque white, and goes back to the pool.
    void MoveDone();

protected:
    void OnDisable() override;
};
