#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "game/core/SingletonComponent.h"

namespace Engine {
class Transform;
}

// The horizontal strip carrying the cabinets: tab i is the strip's x that brings cabinet i in
// front of the camera. While isAutoMove the strip glides to the current tab every physics step.
// Main thread only.
class ScrollShelves : public Halvek::SingletonComponent<ScrollShelves> {
public:
    // Share of the remaining distance closed per second of physics time (capped at all of it).
    static constexpr float kSnapRate = 15.0f;

    bool isAutoMove = true;
    int currentTab = 0;
    std::vector<float> posTab;  // the strip's local x per tab; laid out when the strip starts
    std::vector<Engine::Ref<Engine::Transform>> listScrollObject;  // the cabinet objects
    bool changeAllSize = false;
    float defaultScreenRatio = 0.5625f;  // width / height the layout was made for
    float defaultCabinetSize = 5.85f;    // strip distance between cabinets at that ratio

    // Lays the tabs out for the screen's width over height (see the fields).
    void LayoutTabs(float screenRatio);
    // The unlocked tab (0 .. CabinetCollectionCount - 1) nearest to the strip's x.
    void CheckCurrentTab();
    void NextTab();
    void PreviousTab();
    // The last tab index (posTab's), -1 without tabs.
    int LastTab() const { return static_cast<int>(posTab.size()) - 1; }

protected:
    void Start() override;
    void FixedUpdate() override;
};
