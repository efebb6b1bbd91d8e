/*
 * Keeps a cabinet's shelf slots filled with item models scaled to fit them. A slot's content is
 * simply the children of its anchor in listItemPos, with no separate record, so emptying and
 * reading a slot both work on that hierarchy. SetDataItem places a model at once, while
 * SetDataNewItem first flies an interface element to the slot through MoveItemUI and places the
 * model when it lands. Both end in DestroyPreviousItem followed by PlaceItem, which measures the
 * model, fits it and makes it touchable.
 */
#include "game/home/CabinetCollection.h"

#include <algorithm>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Prefab.h"
#include "engine/Core/Transform.h"
#include "engine/Core/World.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Mesh.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/Pooling/PoolingManager.h"
#include "game/config/GameConfig.h"
#include "game/home/HomeManager.h"
#include "game/home/ItemCollection.h"
#include "game/rewards/PlayerOptions.h"

namespace {

// Where the arrival smoke bursts, in the slot anchor's space.
constexpr glm::vec3 kSmokeOffset{0.0f, 1.6f, 2.0f};

}  // namespace

// Null for an index outside the list as well as for an anchor that no longer exists; the methods
// taking a slot id rely on this as their range check.
Engine::Transform* CabinetCollection::Slot(int slotId) const {
    if (slotId < 0 || static_cast<std::size_t>(slotId) >= listItemPos.size()) {
        return nullptr;
    }
    return listItemPos[static_cast<std::size_t>(slotId)].Get();
}

Engine::GameObject* CabinetCollection::ItemAt(int slotId) const {
    Engine::Transform* slot = Slot(slotId);
    if (!slot) {
        return nullptr;
    }
    // A child already marked for destruction may still hang under the anchor, so it is passed over
    // rather than reported as the slot's item.
    for (Engine::Transform* child : slot->children()) {
        if (!child->gameObject()->isDestroying()) {
            return child->gameObject();
        }
    }
    return nullptr;
}

void CabinetCollection::DestroyPreviousItem(int slotId) {
    Engine::Transform* slot = Slot(slotId);
    if (!slot) {
        return;
    }
    // Detached at once, so the slot reads empty before the end-of-frame destruction.
    const std::vector<Engine::Transform*> children = slot->children();
    // Walks a copy of the child list, since SetParent removes entries from the anchor's own list
    // during the loop.
    for (Engine::Transform* child : children) {
        child->SetParent(nullptr, false);
        child->gameObject()->SetActive(false);
        Engine::Destroy(child->gameObject());
    }
}

// Does nothing when the count is unchanged or no layout function is set. Otherwise the current
// items are destroyed while their anchors are still listed, before layoutSlots changes the slots;
// this method does not put the items back.
void CabinetCollection::SetSlotCount(int slots) {
    if (slots == static_cast<int>(listItemPos.size()) || !layoutSlots) {
        return;
    }
    for (int s = 0; s < static_cast<int>(listItemPos.size()); ++s) {
        DestroyPreviousItem(s);
    }
    layoutSlots(*this, slots);
}

void CabinetCollection::SetDataItem(int itemId, int slotId) {
    DestroyPreviousItem(slotId);
    Engine::Transform* slot = Slot(slotId);
    if (!slot) {
        Engine::Log::Warning("CabinetCollection {}: no slot {}", cabinetId, slotId);
        return;
    }
    PlaceItem(itemId, slot);
}

// Empties the slot at once, then fills it on arrival. When the slot exists, this method takes over
// itemCollected and destroys it, either at landing or immediately if it has no RectTransform to
// fly.
void CabinetCollection::SetDataNewItem(int itemId, int slotId, Engine::GameObject* itemCollected) {
    DestroyPreviousItem(slotId);
    Engine::Transform* slot = Slot(slotId);
    if (!slot) {
        return;
    }
    auto* rect = itemCollected
                     ? dynamic_cast<Engine::UI::RectTransform*>(itemCollected->transform())
                     : nullptr;
    const Engine::Ref<Engine::Transform> slotRef(slot);
    const Engine::Ref<CabinetCollection> self(this);
    // Shared by the flight and the immediate path. It holds Refs because the cabinet or the anchor
    // may be destroyed during the flight, in which case nothing is placed.
    auto arrive = [slotRef, self, itemId]() {
        Engine::Transform* anchor = slotRef.Get();
        if (!anchor || !self) {
            return;
        }
        if (Halvek::ObjectPool::PoolingManager::IsInstanceValid()) {
            Halvek::ObjectPool::PoolingManager::Instance()->GetObject(
                Halvek::ObjectPool::ePrefabPool::SmokeExplosion, anchor,
                anchor->TransformPoint(kSmokeOffset));
        }
        // The slot is emptied again because another item may have been put there during the
        // flight. The index is looked up afresh from the anchor; if the anchor has left the list,
        // IndexOf gives -1 and the clearing step does nothing.
        self->DestroyPreviousItem(self->IndexOf(anchor));
        self->PlaceItem(itemId, anchor);
        if (Halvek::Audio::AudioManager::IsInstanceValid()) {
            Halvek::Audio::AudioManager::Instance()->Shot(Halvek::Audio::eSoundName::NewItemAppear,
                                                          1.0f);
        }
    };
    if (!rect) {
        // Nothing to fly (or not an interface element): the item arrives at once.
        if (itemCollected) {
            Engine::Destroy(itemCollected);
        }
        arrive();
        return;
    }
    // The bottom centre becomes the pivot before MoveItemUI measures the distance, so the element
    // shrinks towards its base and it is the base that meets the slot anchor.
    rect->SetPivot({0.5f, 0.0f});
    // Uses the same duration as the move in MoveItemUI, so shrinking and flying end together;
    // change both or neither.
    Engine::Tween::Scale(rect, kFlyEndScale, PlayerOptions::FlightSeconds(kFlySeconds))
        .SetEase(Engine::Ease::Linear);
    const Engine::Ref<Engine::GameObject> flying(itemCollected);
    MoveItemUI(slot, itemCollected, [flying, arrive]() {
        if (Engine::GameObject* element = flying.Get()) {
            Engine::Destroy(element);
        }
        arrive();
    });
}

int CabinetCollection::IndexOf(const Engine::Transform* slot) const {
    for (std::size_t i = 0; i < listItemPos.size(); ++i) {
        if (listItemPos[i].Get() == slot) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Slides an interface element to where a world object appears on screen. The callback runs when
// the tween completes, or at once when the element, the object or a camera is missing, so a caller
// waiting on it still finishes its work. The target is computed once: a camera or slot that moves
// during the flight is not followed.
void CabinetCollection::MoveItemUI(Engine::Transform* worldObject, Engine::GameObject* uiElement,
                                   std::function<void()> callback) {
    auto* rect =
        uiElement ? dynamic_cast<Engine::UI::RectTransform*>(uiElement->transform()) : nullptr;
    Engine::Camera* camera = nullptr;
    if (HomeManager::IsInstanceValid()) {
        camera = HomeManager::Instance()->mainCam.Get();
    }
    if (!camera) {
        camera = Engine::Camera::main();
    }
    if (!rect || !worldObject || !camera) {
        if (callback) {
            callback();
        }
        return;
    }
    // A screen-space element's world position is in screen pixels: the move is the screen
    // distance, brought into the parent's space.
    const glm::vec3 screen = camera->WorldToScreenPoint(worldObject->position());
    const glm::vec3 from = rect->position();
    glm::vec3 delta(screen.x - from.x, screen.y - from.y, 0.0f);
    // Converts screen pixels to the parent's units. With the element at (300, 200) and the slot at
    // (700, 500) the delta is (400, 300); under an unrotated parent scaled by 2 it becomes (200,
    // 150), which is then added to the anchored position.
    if (Engine::Transform* parent = rect->parent()) {
        delta = parent->InverseTransformVector(delta);
    }
    const glm::vec2 target = rect->anchoredPosition() + glm::vec2(delta.x, delta.y);
    Engine::Tween::AnchorPos(rect, target, PlayerOptions::FlightSeconds(kFlySeconds))
        .SetEase(Engine::Ease::Linear)
        .OnComplete([callback]() {
            if (callback) {
                callback();
            }
        });
}

void CabinetCollection::BuyMoreSlot() {
    HomeManager::OpenScreen(eUIName::BuySlotPopup, {cabinetId});
}

// A shelfTemplate function, when set, replaces the catalogue entirely, even if it returns nothing.
// Otherwise itemId is used directly as an index into the catalogue's list, and an id outside it
// yields null.
Engine::PrefabRef CabinetCollection::ShelfTemplate(int itemId) {
    if (shelfTemplate) {
        return shelfTemplate(itemId);
    }
    GameConfig* config = GameConfig::IsInstanceValid() ? GameConfig::Instance() : nullptr;
    if (!config || !config->itemCollectionData) {
        return nullptr;
    }
    const auto& records = config->itemCollectionData->listItemCollection;
    if (itemId < 0 || static_cast<std::size_t>(itemId) >= records.size()) {
        return nullptr;
    }
    return records[static_cast<std::size_t>(itemId)].itemObj;
}

// Instantiates the item under the slot, fits it, and gives it an ItemCollection with its id plus a
// collider if needed. Returns null when there is no template. It does not empty the slot, so
// callers must do that first.
Engine::GameObject* CabinetCollection::PlaceItem(int itemId, Engine::Transform* slot) {
    const Engine::PrefabRef prefab = ShelfTemplate(itemId);
    if (!prefab) {
        Engine::Log::Warning("CabinetCollection {}: no shelf template for item {}", cabinetId,
                             itemId);
        return nullptr;
    }
    Engine::GameObject* item = Engine::Instantiate(*prefab, slot);
    Engine::Transform* t = item->transform();
    t->SetLocalPosition(glm::vec3(0.0f));
    // The bounds of the item's meshes in its own space.
    bool any = false;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (const Engine::MeshFilter* filter :
         item->GetComponentsInChildren<Engine::MeshFilter>(true)) {
        if (!filter->mesh()) {
            continue;
        }
        const Engine::Bounds& b = filter->mesh()->bounds();
        // All eight corners are converted, because a rotated child mesh can have its extremes at
        // corners other than its own minimum and maximum. Measuring in the item's space also
        // leaves out the scale of the slot and of the item's root.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? b.max().x : b.min().x,
                              (corner & 2) ? b.max().y : b.min().y,
                              (corner & 4) ? b.max().z : b.min().z);
            const glm::vec3 q = t->InverseTransformPoint(filter->transform()->TransformPoint(p));
            // The first corner seeds both bounds; starting from the zero vectors would stretch the
            // box to the origin for a model that lies away from it.
            lo = any ? glm::min(lo, q) : q;
            hi = any ? glm::max(hi, q) : q;
            any = true;
        }
    }
    const glm::vec3 size = hi - lo;
    // A model that is flat along some axis, or a slot with no width set, skips the fit: this
    // avoids dividing by zero and leaves the template's scale, placed at the anchor.
    if (any && slotSize.x > 0.0f && size.x > 0.0f && size.y > 0.0f && size.z > 0.0f) {
        // Fits the slot in every direction, standing on the shelf, centred across it.
        const float fit = std::min({slotSize.x / size.x, slotSize.y / size.y, slotSize.z / size.z});
        t->SetLocalScale(glm::vec3(fit));
        t->SetLocalPosition(
            glm::vec3(-(lo.x + hi.x) * 0.5f * fit, -lo.y * fit, -(lo.z + hi.z) * 0.5f * fit));
    }
    auto* shelfItem = item->GetComponent<ItemCollection>();
    if (!shelfItem) {
        shelfItem = item->AddComponent<ItemCollection>();
    }
    shelfItem->id = itemId;
    // The box uses the unscaled bounds because the collider sits on the item itself and takes on
    // its fitted scale. The minimum of 0.01 keeps a flat model from getting a box with no
    // thickness.
    if (any && !item->GetComponent<Engine::Collider>()) {
        auto* touch = item->AddComponent<Engine::BoxCollider>();
        touch->SetCenter((lo + hi) * 0.5f);
        touch->SetSize(glm::max(size, glm::vec3(0.01f)));
    }
    return item;
}
