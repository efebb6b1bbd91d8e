/*
 * Shows a reward as icons that fly along curved paths to a counter, with or without a banner
 * popping up first. A show call goes through Begin, which credits the real balance if asked and
 * records a shared Effect; AnimateItemUI then spawns the icons, and each landing raises the
 * displayed "fake" balance by its share. The Effect is held by the list, the coroutine and the
 * tween callbacks together, so it outlives its removal from the list. Its `stopped` flag is what
 * late callbacks check after StopAllEffects. An effect leaves the list at its end or at its last
 * landing, whichever comes later.
 */
#include "game/home/AddItemEffectManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/Core/GameObject.h"
#include "engine/Core/Random.h"
#include "engine/Core/Resources.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Render/SpriteLibrary.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Text.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Canvas/CanvasServiceHooks.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/BasePooling.h"
#include "game/Pooling/PoolingManager.h"
#include "game/config/ItemResourceData.h"
#include "game/core/EventDispatcher.h"
#include "game/home/AbbrevationUtility.h"
#include "game/home/ItemShowUIController.h"
#include "game/home/VibrationManager.h"
#include "game/rewards/PlayerOptions.h"

using Engine::Random;
using Engine::Tween;
using Engine::UI::RectTransform;
using Halvek::ObjectPool::BasePooling;
using Halvek::ObjectPool::ePrefabPool;
using Halvek::ObjectPool::PoolingManager;

namespace {

constexpr float kBannerSeconds = 0.2f;       // pop in and out, real time
constexpr float kEndWaitSeconds = 1.0f;      // after the last spawn, real time
constexpr float kFastSpawnSeconds = 0.015f;  // between spawns of the end-position variants
constexpr float kRotateSpeed = 100.0f;       // degrees per second
constexpr float kScaleSeconds = 1.0f;        // icon scale from start to end
constexpr int kPathResolution = 10;          // samples per Catmull-Rom segment
constexpr float kWideSwing = 200.0f;         // canvas units, end-position variants

// a + b without leaving the 32-bit range.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    // Summed in 64 bits and clamped afterwards: 2147483000 + 1000 gives 2147483647 instead of
    // overflowing.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void PostUpdateData(Engine::Component* sender) {
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::UpdateData, sender);
}

// Skips an empty callback and one whose target is gone, since a flight can outlast the screen that
// asked for it.
void Invoke(const Engine::Action& action) {
    if (action && action.IsTargetAlive()) {
        action();
    }
}

// World units per canvas unit under `node` (the canvas's scale factor).
float CanvasScale(const Engine::Transform* node) {
    // Reads x alone, so it relies on a uniform canvas scale; without a node the factor is 1.
    return node ? node->lossyScale().x : 1.0f;
}

}  // namespace

// The state of one show call. Tween callbacks and the coroutine share it through a shared_ptr, so
// `stopped` and `landed` mean the same to all of them.
struct AddItemEffectManager::Effect {
    Variant variant = Variant::Banner;
    ItemResourceType type = ItemResourceType::None;
    int valueReward = 0;
    int amountItem = 0;
    float startScale = 1.0f;
    float endScale = 1.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    float timeBetween = 0.1f;
    float timeMove = 1.0f;
    Engine::Action callbackOne;
    Engine::Action callback;
    bool effectItemDone = true;
    Engine::Ref<RectTransform> startPos;
    Engine::Ref<RectTransform> endPos;
    Engine::Ref<BasePooling> banner;
    // Icons spawned and not landed yet.
    std::vector<Engine::Ref<ItemShowUIController>> icons;
    // Set when the routine starts, together with the split below: valueOfOneItem * amount +
    // surplus equals valueReward.
    int amount = 0;
    int valueOfOneItem = 0;
    int surplus = 0;
    int landed = 0;         // the landing counter shared by the effect's icons
    bool finished = false;  // its callback has run
    bool stopped = false;   // taken back before its end: nothing of it counts any more
};

void AddItemEffectManager::Awake() {
    SingletonComponent::Awake();
    // The base Awake can leave this object marked for destruction; it must then not install the
    // hooks or be kept across scenes.
    if (gameObject()->isDestroying()) {
        return;
    }
    Engine::DontDestroyOnLoad(gameObject());
    // The hooks capture nothing and look the instance up when called, so they do nothing once the
    // manager is gone.
    CanvasServiceHooks::stopRewardEffects = [] {
        if (IsInstanceValid()) {
            Instance()->StopAllEffects();
        }
    };
    CanvasServiceHooks::setupFollowScene = [] {
        if (IsInstanceValid()) {
            Instance()->SetupFollowScene();
        }
    };
}

void AddItemEffectManager::Start() {
    SetupFollowScene();
}

void AddItemEffectManager::OnDestroy() {
    // Tween callbacks still pending keep their own hold on the Effect and stop at their empty
    // `self` reference.
    effects_.clear();
}

Engine::SpriteRef AddItemEffectManager::Icon(ItemResourceType type) const {
    const ItemResourceInfo* info =
        itemResourceData ? itemResourceData->GetItemResourceInfo(type) : nullptr;
    // Missing data, an empty icon name and an absent sprite file all yield a null sprite; the
    // existence test comes before the load.
    if (!info || info->icon.empty() || !Engine::Resources::Exists("sprites/" + info->icon)) {
        return nullptr;
    }
    return Engine::SpriteLibrary::Get(info->icon);
}

// The first live entry of the type wins, and AddCounterTarget inserts at the front, so the counter
// registered last is the target. Removing it brings back the one registered before.
RectTransform* AddItemEffectManager::CounterTarget(ItemResourceType type) const {
    for (const PositionShowItemEffect& entry : listPosShowItemEffect) {
        // A counter of a scene that is gone counts as no entry.
        if (entry.itemResourceType == type && entry.rectrans) {
            return entry.rectrans.Get();
        }
    }
    return nullptr;
}

void AddItemEffectManager::AddCounterTarget(ItemResourceType type, RectTransform* target) {
    // Removing first keeps a target from being listed twice; adding it again just moves it to the
    // front.
    RemoveCounterTarget(type, target);
    listPosShowItemEffect.insert(listPosShowItemEffect.begin(),
                                 PositionShowItemEffect{type, Engine::Ref<RectTransform>(target)});
}

void AddItemEffectManager::RemoveCounterTarget(ItemResourceType type, const RectTransform* target) {
    std::erase_if(listPosShowItemEffect, [&](const PositionShowItemEffect& entry) {
        // Entries of this type whose target no longer exists are dropped along the way; dead
        // entries of other types stay until their own type is touched.
        return entry.itemResourceType == type &&
               (entry.rectrans.Get() == target || !entry.rectrans);
    });
}

// Raises only the real balance; the fake one follows in SetDataDoneEffectItemUI as the icons land.
// Types other than coin and diamond change nothing here, but the update event is still posted.
void AddItemEffectManager::SetData(ItemResourceType itemType, int value) {
    if (GameData::IsInstanceValid()) {
        GameData* data = GameData::Instance();
        if (itemType == ItemResourceType::Coin) {
            data->SetCoin(SaturatingAdd(data->Coin(), value));
        } else if (itemType == ItemResourceType::Diamond) {
            data->SetDiamond(SaturatingAdd(data->Diamond(), value));
        }
    }
    PostUpdateData(this);
}

// Raises the real and the fake balance together, so no landing has to follow. Using it for a
// reward that is also shown with icons would raise the fake balance twice.
void AddItemEffectManager::AddCurrency(ItemResourceType itemType, int value) {
    if (GameData::IsInstanceValid()) {
        GameData* data = GameData::Instance();
        if (itemType == ItemResourceType::Coin) {
            data->SetCoin(SaturatingAdd(data->Coin(), value));
            data->CoinFake = SaturatingAdd(data->CoinFake, value);
        } else if (itemType == ItemResourceType::Diamond) {
            data->SetDiamond(SaturatingAdd(data->Diamond(), value));
            data->DiamondFake = SaturatingAdd(data->DiamondFake, value);
        }
    }
    PostUpdateData(this);
}

std::shared_ptr<AddItemEffectManager::Effect> AddItemEffectManager::Begin(
    Variant variant, ItemResourceType itemType, int valueReward, int amountItem, float startScale,
    float endScale, float startAngle, float endAngle, float timeBetween, float timeMove,
    Engine::Action callbackOne, Engine::Action callback, bool effectItemDone, bool canSetData) {
    // A null result tells the show methods to do nothing: no balance changes and neither callback
    // runs.
    if (valueReward <= 0) {
        return nullptr;
    }
    // The balance is credited before anything is shown, so stopping the effect midway does not
    // take the reward back. With canSetData false the landings still raise the fake balance, and
    // the real one is left to the caller.
    if (canSetData) {
        SetData(itemType, valueReward);
    }
    auto effect = std::make_shared<Effect>();
    effect->variant = variant;
    effect->type = itemType;
    effect->valueReward = valueReward;
    effect->amountItem = amountItem;
    effect->startScale = startScale;
    effect->endScale = endScale;
    effect->startAngle = startAngle;
    effect->endAngle = endAngle;
    // Reduced motion: the same icons and landings, sooner.
    effect->timeBetween = PlayerOptions::FlightSeconds(timeBetween);
    effect->timeMove = PlayerOptions::FlightSeconds(timeMove);
    effect->callbackOne = std::move(callbackOne);
    effect->callback = std::move(callback);
    effect->effectItemDone = effectItemDone;
    // Listed so that StopAllEffects can reach it; Finish or the last landing takes it out again.
    effects_.push_back(effect);
    return effect;
}

void AddItemEffectManager::ShowItemsUI(ItemResourceType itemType, int valueReward, int amountItem,
                                       float startScale, float endScale, float startAngle,
                                       float endAngle, float timeBetween, float timeMove,
                                       Engine::Action callbackOne, Engine::Action callback,
                                       bool effectItemDone, bool canSetData) {
    if (auto effect =
            Begin(Variant::Banner, itemType, valueReward, amountItem, startScale, endScale,
                  startAngle, endAngle, timeBetween, timeMove, std::move(callbackOne),
                  std::move(callback), effectItemDone, canSetData)) {
        ShowBanner(effect, true);
    }
}

void AddItemEffectManager::ShowItemsUIWithEndPos(ItemResourceType itemType, RectTransform* endPos,
                                                 int valueReward, int amountItem, float startScale,
                                                 float endScale, float startAngle, float endAngle,
                                                 float timeBetween, float timeMove,
                                                 Engine::Action callbackOne,
                                                 Engine::Action callback, bool effectItemDone,
                                                 bool canSetData) {
    if (auto effect =
            Begin(Variant::EndPos, itemType, valueReward, amountItem, startScale, endScale,
                  startAngle, endAngle, timeBetween, timeMove, std::move(callbackOne),
                  std::move(callback), effectItemDone, canSetData)) {
        // Must be set before ShowBanner, which starts the routine directly when it gets no banner,
        // and the routine reads endPos.
        effect->endPos = Engine::Ref<RectTransform>(endPos);
        ShowBanner(effect, false);
    }
}

void AddItemEffectManager::ShowItemsUIWithPos(ItemResourceType itemType, RectTransform* startPos,
                                              RectTransform* endPos, int valueReward,
                                              int amountItem, float startScale, float endScale,
                                              float startAngle, float endAngle, float timeBetween,
                                              float timeMove, Engine::Action callbackOne,
                                              Engine::Action callback, bool effectItemDone,
                                              bool canSetData) {
    if (auto effect =
            Begin(Variant::WithPos, itemType, valueReward, amountItem, startScale, endScale,
                  startAngle, endAngle, timeBetween, timeMove, std::move(callbackOne),
                  std::move(callback), effectItemDone, canSetData)) {
        // This variant has no banner: the icons leave from startPos, and the routine starts
        // without the pop.
        effect->startPos = Engine::Ref<RectTransform>(startPos);
        effect->endPos = Engine::Ref<RectTransform>(endPos);
        StartRoutine(AnimateItemUI(effect), "AnimateItemUIWithPos");
    }
}

bool AddItemEffectManager::IsRunning(const Effect& effect) const {
    return !effect.stopped;
}

// Pops a pooled banner up from zero scale, and starts the icon routine from the tween's
// completion, so no icon leaves before the banner is fully open.
void AddItemEffectManager::ShowBanner(const std::shared_ptr<Effect>& effect, bool centre) {
    RectTransform* parent = posRewardUI.Get();
    // Without a centre the banner stays where the pool puts it: the middle of the canvas.
    const glm::vec3 where = canvas ? canvas->transform()->position() : glm::vec3(0.0f);
    auto* banner = PoolingManager::Instance() ? PoolingManager::Instance()->GetObject(
                                                    ePrefabPool::ItemRewardUIShow, parent, where)
                                              : nullptr;
    const std::string routine = centre ? "AnimateItemUI" : "AnimateItemUIEndPos";
    // Without a pool or a banner the icons still fly. effect->banner then stays empty, which makes
    // the routine spawn from posRewardUI and finish without the closing tween.
    if (!banner) {
        StartRoutine(AnimateItemUI(effect), routine);
        return;
    }
    effect->banner = Engine::Ref<BasePooling>(banner);
    Engine::Transform* node = banner->transform();
    if (centre) {
        node->SetLocalPosition(glm::vec3(0.0f));
    }
    node->SetLocalScale(glm::vec3(0.0f));
    node->SetAsLastSibling();
    glm::vec3 local = node->localPosition();
    local.z = 0.0f;
    node->SetLocalPosition(local);
    if (auto* image = banner->gameObject()->GetComponent<Engine::UI::Image>()) {
        image->SetSprite(Icon(effect->type));
    }
    // The amount text is expected on the banner's first child; a banner without children simply
    // shows no amount.
    if (node->childCount() > 0) {
        if (auto* text = node->GetChild(0)->gameObject()->GetComponent<Engine::UI::Text>()) {
            text->SetText(AbbrevationUtility::AbbreviateNumber(effect->valueReward));
        }
    }
    // The tween may complete after the manager is destroyed, so the callback holds a checked
    // reference rather than `this`.
    Engine::Ref<AddItemEffectManager> self(this);
    Tween::Scale(node, 1.0f, kBannerSeconds)
        .SetEase(Engine::Ease::OutQuad)
        .SetRealTime()
        .OnComplete([self, effect, node, routine] {
            AddItemEffectManager* manager = self.Get();
            if (!manager || !manager->IsRunning(*effect)) {
                return;
            }
            Tween::Kill(node);
            manager->StartRoutine(manager->AnimateItemUI(effect), routine);
        });
}

// Takes an icon from the pool, puts it in its starting pose and records it as in flight. Returns
// null without a pool or an icon, and the caller then skips the flight for that turn.
ItemShowUIController* AddItemEffectManager::SpawnIcon(Effect& effect, Engine::Transform* parent,
                                                      const glm::vec3& position) {
    if (!PoolingManager::Instance()) {
        return nullptr;
    }
    const glm::quat turn = glm::angleAxis(glm::radians(effect.startAngle), glm::vec3(0, 0, 1));
    auto* icon = PoolingManager::Instance()->GetObject<ItemShowUIController>(
        ePrefabPool::ItemShowUIPrefab, parent, position, glm::vec3(effect.startScale), turn);
    if (!icon) {
        return nullptr;
    }
    Engine::Transform* node = icon->transform();
    // Applied again as local values, so the icon starts at startScale and startAngle relative to
    // its parent even if a previous use left another pose.
    node->SetLocalScale(glm::vec3(effect.startScale));
    node->SetLocalRotation(turn);
    icon->SetItemType(effect.type);
    glm::vec3 local = node->localPosition();
    local.z = 0.0f;
    node->SetLocalPosition(local);
    node->SetAsFirstSibling();
    icon->gameObject()->SetActive(true);
    icon->FadeInEffect();
    // From here the icon counts as in flight: StopAllEffects sends it back through this list, and
    // the effect stays listed until the list is empty.
    effect.icons.emplace_back(icon);
    return icon;
}

// The shared_ptr is taken by value, so the coroutine's own frame keeps the Effect alive across the
// waits and `e` stays valid.
Engine::Routine AddItemEffectManager::AnimateItemUI(std::shared_ptr<Effect> effect) {
    Effect& e = *effect;
    // Never more icons than units of reward, so each carries at least 1: a reward of 3 with 10
    // icons asked for flies 3 icons.
    e.amount = std::min(e.amountItem, e.valueReward);
    // Begin has already turned away rewards of zero or less, so only an amountItem of zero or less
    // leads here.
    if (e.amount <= 0) {
        co_await Engine::WaitRealtime(kEndWaitSeconds);
    } else {
        // WithPos flies in the local space of the end's parent, the other variants in world space.
        // Positions, paths and swings below must stay in the matching space.
        const bool local = e.variant == Variant::WithPos;
        Engine::Transform* parent = nullptr;
        // Without a counter the icons gather at the middle of the layer (the origin of a camera
        // canvas).
        glm::vec3 target = canvas ? canvas->transform()->position() : glm::vec3(0.0f);
        if (e.variant == Variant::Banner) {
            parent = canvasUI.Get();
            // Looked up when the routine starts, not at the show call, so a counter registered
            // during the banner's pop is still found.
            if (RectTransform* counter = CounterTarget(e.type)) {
                target = counter->position();
            }
        } else if (RectTransform* end = e.endPos.Get()) {
            // WithPos puts the icons under the end's own parent, so that their local positions and
            // the end's share one space.
            parent = e.variant == Variant::EndPos ? canvasUI.Get() : end->parent();
            target = local ? end->localPosition() : end->position();
        }
        target.z = 0.0f;
        // A reward of 100 over 7 icons gives 14 each and a surplus of 2, which the last landing
        // adds.
        e.valueOfOneItem = e.valueReward / e.amount;
        e.surplus = e.valueReward % e.amount;
        // The random offsets follow the canvas scale, so the scatter keeps its proportion to the
        // layout: at a scale of 0.5 the wide swing of 200 canvas units spans 100 world units.
        const float unit = worldUnit * CanvasScale(canvasUI.Get());
        const float wide = kWideSwing * CanvasScale(canvasUI.Get());
        Engine::Ref<AddItemEffectManager> self(this);
        for (int i = 0; i < e.amount; ++i) {
            // Tested on each turn because the effect may have been stopped during the wait before
            // it.
            if (!IsRunning(e)) {
                co_return;
            }
            glm::vec3 spawn(0.0f);
            glm::vec3 control(0.0f);
            if (local) {
                RectTransform* start = e.startPos.Get();
                glm::vec3 world = start ? start->position() : glm::vec3(0.0f);
                world.z = 0.0f;
                spawn = world;
            } else {
                // Read again for each icon, so the spawn point follows a moving banner;
                // posRewardUI and then the origin stand in when there is none.
                const glm::vec3 p = e.banner      ? e.banner->transform()->position()
                                    : posRewardUI ? posRewardUI->position()
                                                  : glm::vec3(0.0f);
                const float u1 = Random::Range(-0.2f, 0.2f) * unit;
                const float u2 = Random::Range(-0.5f, 0.5f) * unit;
                spawn = glm::vec3(p.x + u1, p.y + u2, e.variant == Variant::Banner ? p.z : 0.0f);
                if (e.variant == Variant::Banner) {
                    // The control point builds on the same u1 and u2 as the spawn, so each icon
                    // swings relative to its own start. The y offset is always negative, so the
                    // path dips before it turns to the counter.
                    control = glm::vec3(p.x + u1 + Random::Range(-2.0f, 2.0f) * unit,
                                        p.y + u2 + Random::Range(-1.0f, -0.5f) * unit, 0.0f);
                } else {
                    control = glm::vec3(p.x + u1 + Random::Range(-wide, wide),
                                        p.y + u2 + Random::Range(-wide, wide), 0.0f);
                }
            }
            ItemShowUIController* icon = SpawnIcon(e, parent, spawn);
            if (icon) {
                Engine::Transform* node = icon->transform();
                // Read back from the node, as SpawnIcon has flattened the local z; the path must
                // begin exactly there or the icon would jump.
                const glm::vec3 from = local ? node->localPosition() : node->position();
                if (local) {
                    // Already in local canvas units, so the swing is not multiplied by the canvas
                    // scale here.
                    control = glm::vec3(from.x + Random::Range(-kWideSwing, kWideSwing),
                                        from.y + Random::Range(-kWideSwing, kWideSwing), 0.0f);
                } else {
                    // The control and end points take the start's z, which keeps the whole flight
                    // in one plane.
                    control.z = from.z;
                }
                glm::vec3 end = target;
                end.z = local ? 0.0f : from.z;
                // Speed-based, so the duration follows from the angle: a turn of 180 degrees at
                // 100 degrees per second takes 1.8 s, whatever timeMove is.
                Tween::Rotate(node, glm::vec3(0.0f, 0.0f, e.endAngle), kRotateSpeed)
                    .SetSpeedBased()
                    .SetEase(Engine::Ease::Linear)
                    .SetRealTime();
                Tween::Scale(node, e.endScale, kScaleSeconds)
                    .SetEase(Engine::Ease::Linear)
                    .SetRealTime();
                // A Catmull-Rom curve passes through its middle point, so the icon really visits
                // `control` on its way.
                std::vector<glm::vec3> points{from, control, end};
                Tween path = local ? Tween::LocalPath(node, std::move(points), e.timeMove,
                                                      Engine::PathType::CatmullRom, kPathResolution)
                                   : Tween::Path(node, std::move(points), e.timeMove,
                                                 Engine::PathType::CatmullRom, kPathResolution);
                // WithPos paths do not run on real time, while their rotation, scaling and spawn
                // waits do; a change of game speed therefore affects only the flight itself.
                path.SetEase(animationCurveUI).SetRealTime(!local);
                // The icon may be gone before its path completes, so the landing goes through a
                // checked reference and is skipped if it is empty.
                Engine::Ref<ItemShowUIController> landing(icon);
                path.OnComplete([self, effect, landing] {
                    AddItemEffectManager* manager = self.Get();
                    ItemShowUIController* arrived = landing.Get();
                    if (manager && arrived && manager->IsRunning(*effect)) {
                        manager->SetDataDoneEffectItemUI(effect, arrived);
                    }
                });
            }
            // timeBetween paces the Banner variant alone; the others spawn every 0.015 s, so 20
            // icons leave in about 0.3 s.
            co_await Engine::WaitRealtime(e.variant == Variant::Banner ? e.timeBetween
                                                                       : kFastSpawnSeconds);
        }
        // Counted from the last spawn, not from the last landing, so icons with a long timeMove
        // can still be flying when the effect finishes.
        co_await Engine::WaitRealtime(kEndWaitSeconds);
    }
    if (!IsRunning(e)) {
        co_return;
    }
    BasePooling* banner = e.banner.Get();
    // With no banner to close, the effect ends right here.
    if (e.variant == Variant::WithPos || !banner) {
        Finish(effect);
        co_return;
    }
    Engine::Ref<AddItemEffectManager> self(this);
    // The banner shrinks away and goes back to the pool before Finish runs the caller's callback.
    // A stop during the shrink suppresses both steps here, as StopAllEffects disables the banner
    // itself.
    Tween::Scale(banner->transform(), 0.0f, kBannerSeconds)
        .SetEase(Engine::Ease::InOutBack)
        .SetRealTime()
        .OnComplete([self, effect] {
            AddItemEffectManager* manager = self.Get();
            if (!manager || !manager->IsRunning(*effect)) {
                return;
            }
            if (BasePooling* shown = effect->banner.Get()) {
                shown->Disable();
            }
            manager->Finish(effect);
        });
}

// Runs once per completed flight: it credits the icon's share to the fake balance, tells the
// listeners and then plays the arrival effects.
void AddItemEffectManager::SetDataDoneEffectItemUI(const std::shared_ptr<Effect>& effect,
                                                   ItemShowUIController* icon) {
    Effect& e = *effect;
    // Also drops references to icons that no longer exist, which would otherwise keep the list
    // from ever becoming empty.
    std::erase_if(e.icons, [icon](const auto& ref) { return ref.Get() == icon || !ref; });
    const int counter = e.landed++;
    // The surplus goes to the last landing, not the last spawn: with 100 over 7 the first six
    // credit 14 each and the seventh 16, which makes 100.
    const int credit = e.valueOfOneItem + (counter + 1 == e.amount ? e.surplus : 0);
    if (GameData::IsInstanceValid()) {
        GameData* data = GameData::Instance();
        if (e.type == ItemResourceType::Diamond) {
            data->DiamondFake = SaturatingAdd(data->DiamondFake, credit);
        } else if (e.type == ItemResourceType::Coin) {
            data->CoinFake = SaturatingAdd(data->CoinFake, credit);
        }
    }
    PostUpdateData(this);
    // When the effect finished before this landing, Finish left it listed and the last icon
    // removes it. The caller's shared_ptr keeps `e` valid afterwards.
    if (e.finished && e.icons.empty()) {
        std::erase(effects_, effect);
    }
    Invoke(e.callbackOne);
    icon->SetEffectMoveDone(1.0f, 0.2f, e.effectItemDone);
    if (Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->ShotCoin(1.0f);
    }
    Halvek::VibrationManager::Vibrate(Halvek::ImpactFeedbackStyle::Medium);
}

// Runs the caller's final callback, which may come before the last landings. Callers pass their
// own shared_ptr, not the element in effects_, so `effect` survives the erase.
void AddItemEffectManager::Finish(const std::shared_ptr<Effect>& effect) {
    effect->finished = true;
    // Icons still flying land after the end, as the last ones usually do.
    if (effect->icons.empty()) {
        // Erased before the callback runs, so a callback that starts or stops effects no longer
        // finds this one in the list.
        std::erase(effects_, effect);
    }
    Invoke(effect->callback);
}

// Takes back all running effects without running their callbacks. Balances already credited stay,
// and icons still in flight no longer raise the fake balance.
void AddItemEffectManager::StopAllEffects() {
    std::vector<std::shared_ptr<Effect>> stopped;
    // Emptying the member first means that calls made below cannot alter the list being walked.
    stopped.swap(effects_);
    StopAllRoutines();
    for (const auto& effect : stopped) {
        // StopAllRoutines ends the coroutines but not the tweens; this flag makes their completion
        // callbacks return early. It is set before the icons and the banner are touched.
        effect->stopped = true;
        for (const auto& ref : effect->icons) {
            if (ItemShowUIController* icon = ref.Get()) {
                icon->MoveDone();
            }
        }
        if (BasePooling* banner = effect->banner.Get()) {
            // The pop or shrink tween must end before the banner returns to the pool, or it would
            // go on scaling a banner that may be in use again.
            Tween::KillObject(banner->gameObject());
            banner->Disable();
        }
    }
}

// Matches the effect canvas to the current scene's main canvas; run at Start and again through the
// hook, since this object outlives scenes.
void AddItemEffectManager::SetupFollowScene() {
    Engine::UI::Canvas* own = canvas.Get();
    if (!own) {
        return;
    }
    // The mode that remains when the scene has no main canvas to follow.
    own->SetRenderMode(Engine::UI::RenderMode::ScreenSpaceOverlay);
    auto* registry = Engine::FindObjectOfType<Halvek::UIManager::CanvasManager>();
    Engine::UI::Canvas* main = registry ? registry->canvas : nullptr;
    if (!main) {
        return;
    }
    own->SetRenderMode(main->renderMode());
    // In the main canvas's own sorting layer, so the ads and the loading overlay stay on top.
    own->SetSortingLayerName(main->sortingLayerName());
    // One above the main canvas, so the icons draw over its content: a main order of 5 gives 6.
    own->SetSortingOrder(main->sortingOrder() + 1);
}
