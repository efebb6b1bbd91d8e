/*
 * Flips the direct children's rects left to right by recomputing them from a snapshot taken in
 * Start. LateUpdate compares the option with the last applied state, so Apply runs again just when
 * the two differ.
 */
#include "game/Canvas/MirroredLayout.h"

#include "engine/Core/Transform.h"
#include "engine/UI/RectTransform.h"
#include "game/rewards/PlayerOptions.h"

void MirroredLayout::Start() {
    // Children added after this loop are not in the snapshot and keep their own placement.
    built_.clear();
    Engine::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i) {
        auto* rect = dynamic_cast<Engine::UI::RectTransform*>(self->GetChild(i));
        if (!rect) {
            continue;
        }
        built_.push_back({Engine::Ref<Engine::UI::RectTransform>(rect), rect->anchorMin(),
                          rect->anchorMax(), rect->pivot(), rect->anchoredPosition()});
    }
    mirrored_ = false;
    Apply(PlayerOptions::LeftHanded());
}

void MirroredLayout::LateUpdate() {
    if (const bool wanted = PlayerOptions::LeftHanded(); wanted != mirrored_) {
        Apply(wanted);
    }
}

void MirroredLayout::Apply(bool mirror) {
    for (const Placement& placement : built_) {
        Engine::UI::RectTransform* rect = placement.rect.Get();
        if (!rect) {
            continue;
        }
        if (!mirror) {
            rect->SetAnchors(placement.anchorMin, placement.anchorMax);
            rect->SetPivot(placement.pivot);
            rect->SetAnchoredPosition(placement.anchoredPosition);
            continue;
        }
        // The minimum comes from the old maximum, which keeps min <= max: x anchors 0.75..1 become
        // 0..0.25, pivot x 1 becomes 0 and offset -20 becomes 20. Reading the snapshot rather than
        // the live rect keeps repeated calls from flipping back.
        rect->SetAnchors({1.0f - placement.anchorMax.x, placement.anchorMin.y},
                         {1.0f - placement.anchorMin.x, placement.anchorMax.y});
        rect->SetPivot({1.0f - placement.pivot.x, placement.pivot.y});
        rect->SetAnchoredPosition({-placement.anchoredPosition.x, placement.anchoredPosition.y});
    }
    mirrored_ = mirror;
}
