#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Core/Delegate.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Routine.h"
#include "engine/Easing/EaseCurve.h"
#include "engine/Render/Sprite.h"
#include "game/config/CatalogueTypes.h"
#include "game/core/SingletonComponent.h"

struct ItemResourceData;
class ItemShowUIController;

namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI

namespace Halvek::ObjectPool {
class BasePooling;
}

// The flight target of one resource type: its counter's icon.
struct PositionShowItemEffect {
    ItemResourceType itemResourceType = ItemResourceType::None;
    Engine::Ref<Engine::UI::RectTransform> rectrans;
};

// Reward effects: a banner with the currency icon and amount pops up, icons fly along curved
// paths to the type's counter, and the displayed balance (CoinFake, DiamondFake of GameData)
// rises as each icon lands, with a click and a short vibration. Under reduced motion every flight
// and the gaps between icons take PlayerOptions::kReducedFlightShare of their time. The real
// balance is credited and saved before anything moves, so an interrupted effect never loses a
// reward: the scene loader stops every effect in flight and resynchronises the displayed balances
// before each load. Lives for the run on its own canvas (drawn just above the scene's main canvas)
// and re-binds to every new scene. Every operation returns at once. Main thread only.
class AddItemEffectManager : public Halvek::SingletonComponent<AddItemEffectManager> {
public:
    // Set by the scene builder, as an editor would.
    std::shared_ptr<const ItemResourceData> itemResourceData;
    Engine::Ref<Engine::UI::Canvas> canvas;
    // Parent of the flying icons of the banner variants.
    Engine::Ref<Engine::UI::RectTransform> canvasUI;
    // Parent of the banners; a new banner is centred on it.
    Engine::Ref<Engine::UI::RectTransform> posRewardUI;
    // Counter targets set in the scene; the currency bars shown put theirs in front.
    std::vector<PositionShowItemEffect> listPosShowItemEffect;
    // Easing of an icon's progress along its path.
    Engine::EaseCurve animationCurveUI;
    // Canvas units of one world unit of the banner variant's spread (spawn jitter ±0.2 x ±0.5,
    // swing ±2 sideways and 0.5 to 1 down); the other variants' ±200 are canvas units.
    float worldUnit = 100.0f;

    // Banner centred on posRewardUI, then `amountItem` icons (at most one per unit) fly from it
    // to the type's counter on real time. `valueReward` <= 0 does nothing at all. With
    // `canSetData` the real balance is credited first. `callbackOne` runs after each landing,
    // `callback` once the effect is over (may be empty). Callers pass scales 1, angles 0,
    // timeBetween 0.1 s, timeMove 1 s, effectItemDone and canSetData true, and 20 icons for
    // coins, 10 for diamonds.
    void ShowItemsUI(ItemResourceType itemType, int valueReward, int amountItem, float startScale,
                     float endScale, float startAngle, float endAngle, float timeBetween,
                     float timeMove, Engine::Action callbackOne, Engine::Action callback,
                     bool effectItemDone, bool canSetData);
    // As ShowItemsUI, the banner where the pool puts it (the canvas centre), the icons flying to
    // `endPos` with a wide swing, 0.015 s apart.
    void ShowItemsUIWithEndPos(ItemResourceType itemType, Engine::UI::RectTransform* endPos,
                               int valueReward, int amountItem, float startScale, float endScale,
                               float startAngle, float endAngle, float timeBetween, float timeMove,
                               Engine::Action callbackOne, Engine::Action callback,
                               bool effectItemDone, bool canSetData);
    // No banner: icons fly from `startPos` to `endPos` under endPos's parent, in its local
    // space, on game time, 0.015 s apart (the coin rewards of popups).
    void ShowItemsUIWithPos(ItemResourceType itemType, Engine::UI::RectTransform* startPos,
                            Engine::UI::RectTransform* endPos, int valueReward, int amountItem,
                            float startScale, float endScale, float startAngle, float endAngle,
                            float timeBetween, float timeMove, Engine::Action callbackOne,
                            Engine::Action callback, bool effectItemDone, bool canSetData);
    // Adds `value` to the real and the displayed balance of Coin or Diamond at once, then posts
    // UpdateData (other types: UpdateData only).
    void AddCurrency(ItemResourceType itemType, int value);
    // Re-binds the manager's canvas to the current scene's main canvas (render mode, sorting
    // just above it). Called when the manager starts and by the scene loader after each load.
    void SetupFollowScene();
    // Ends every effect in flight: no more spawns, landings or callbacks; its banner and icons
    // go back to the pool. The scene loader calls it before each load.
    void StopAllEffects();

    // The icon of a type in the catalogue (none when missing or the art is not loaded).
    Engine::SpriteRef Icon(ItemResourceType type) const;
    // The counter a type's icons fly to: the first live entry of the list, or none.
    Engine::UI::RectTransform* CounterTarget(ItemResourceType type) const;
    // Currency bars put their counters in front while shown and take them out when hidden.
    void AddCounterTarget(ItemResourceType type, Engine::UI::RectTransform* target);
    void RemoveCounterTarget(ItemResourceType type, const Engine::UI::RectTransform* target);
    // Effects from their call until their callback has run and their last icon has landed.
    int ActiveEffectCount() const { return static_cast<int>(effects_.size()); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    enum class Variant { Banner, EndPos, WithPos };
    struct Effect;

    std::shared_ptr<Effect> Begin(Variant variant, ItemResourceType itemType, int valueReward,
                                  int amountItem, float startScale, float endScale,
                                  float startAngle, float endAngle, float timeBetween,
                                  float timeMove, Engine::Action callbackOne,
                                  Engine::Action callback, bool effectItemDone, bool canSetData);
    // Credits the real balance (saved at once) and posts UpdateData.
    void SetData(ItemResourceType itemType, int value);
    // Pops the banner in, then starts the flight.
    void ShowBanner(const std::shared_ptr<Effect>& effect, bool centre);
    Engine::Routine AnimateItemUI(std::shared_ptr<Effect> effect);
    ItemShowUIController* SpawnIcon(Effect& effect, Engine::Transform* parent,
                                    const glm::vec3& position);
    void SetDataDoneEffectItemUI(const std::shared_ptr<Effect>& effect, ItemShowUIController* icon);
    void Finish(const std::shared_ptr<Effect>& effect);
    bool IsRunning(const Effect& effect) const;

    std::vector<std::shared_ptr<Effect>> effects_;
};
