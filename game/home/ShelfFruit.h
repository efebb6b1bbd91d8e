#pragma once

#include <glm/glm.hpp>

#include "engine/Core/Component.h"
#include "engine/Core/Ref.h"
#include "engine/UI/PointerEvents.h"

class CabinetCollection;
class ScrollShelves;

// The touch area of a cabinet's shelves (needs a collider): dragging slides the strip of
// cabinets with the finger; on release a flick of more than kFlickDistance world units moves one
// cabinet, anything slower snaps back. A tap on the locked next cabinet (the one whose number is
// CabinetCollectionCount) opens the new-cabinet offer. Touches over the interface are ignored.
// Main thread only.
class ShelfFruit : public Engine::Component,
                   public Engine::UI::IPointerDownHandler,
                   public Engine::UI::IPointerUpHandler,
                   public Engine::UI::IDragHandler {
public:
    // The strip's x distance between the finger's trailing reference and the strip that counts
    // as a flick.
    static constexpr float kFlickDistance = 0.5f;
    // How far the trailing reference follows the strip per drag frame (world units).
    static constexpr float kTrailStep = 0.01f;
    // A press on the locked cabinet that moved less than this (pixels) is a tap.
    static constexpr float kTapPixels = 50.0f;

    Engine::Ref<ScrollShelves> scrollShelves;
    Engine::Ref<CabinetCollection> cabinet;  // may be unset

    void OnPointerDown(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnPointerUp(Engine::UI::PointerEventData& eventData) override;

    // Working values of the drag.
    float screenPoint = 0.0f;  // the strip's depth from the camera at the press
    glm::vec3 offset{0.0f};
    glm::vec3 posOriginal{0.0f};
    int currentTabOriginal = 0;
    glm::vec2 tempPressPos{0.0f};

private:
    bool IsLockedNext() const;
    glm::vec3 PointerWorld(glm::vec2 screen) const;
    bool pressed_ = false;
};
