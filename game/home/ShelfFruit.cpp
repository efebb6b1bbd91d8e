/*
 * Slides the strip of cabinets with the finger and picks a tab on release. A press records the
 * strip's place, its depth and the grab offset; each drag moves the strip while posOriginal trails
 * behind it; the release reads how far the trail lags to tell a flick from a slow drag. The
 * strip's own gliding is off from press to release, so every way out of an accepted release must
 * switch it on again.
 */
#include "game/home/ShelfFruit.h"

#include "engine/Core/Transform.h"
#include "engine/Render/Camera.h"
#include "game/Audio/AudioManager.h"
#include "game/Canvas/CanvasManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/home/CabinetCollection.h"
#include "game/home/CameraManager.h"
#include "game/home/HomeManager.h"
#include "game/home/ScrollShelves.h"

namespace {

Engine::Camera* HomeCamera() {
    if (HomeManager::IsInstanceValid()) {
        if (Engine::Camera* camera = HomeManager::Instance()->mainCam.Get()) {
            return camera;
        }
    }
    return Engine::Camera::main();
}

}  // namespace

// With a count of 3 the unlocked cabinets are 0 to 2, and this holds for number 3 alone. Without a
// cabinet or player data it is false.
bool ShelfFruit::IsLockedNext() const {
    const CabinetCollection* owner = cabinet.Get();
    return owner && GameData::IsInstanceValid() &&
           owner->cabinetId == GameData::Instance()->CabinetCollectionCount();
}

glm::vec3 ShelfFruit::PointerWorld(glm::vec2 screen) const {
    Engine::Camera* camera = HomeCamera();
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, screenPoint}) : glm::vec3(0.0f);
}

void ShelfFruit::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    ScrollShelves* shelves = scrollShelves.Get();
    if (!shelves || CameraManager::IsPointerOverUIElement()) {
        return;
    }
    pressed_ = true;
    if (Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->StopSFX();
    }
    currentTabOriginal = shelves->currentTab;
    shelves->isAutoMove = false;
    Engine::Transform* strip = shelves->transform();
    posOriginal = strip->position();
    if (Engine::Camera* camera = HomeCamera()) {
        // The depth must be set before the offset below, because PointerWorld unprojects at
        // screenPoint; otherwise the offset would use the depth of an earlier press and the strip
        // would jump at the first drag.
        screenPoint = camera->WorldToScreenPoint(strip->position()).z;
    }
    offset = strip->position() - PointerWorld(eventData.position);
    if (IsLockedNext()) {
        tempPressPos = eventData.position;
    }
}

void ShelfFruit::OnDrag(Engine::UI::PointerEventData& eventData) {
    ScrollShelves* shelves = scrollShelves.Get();
    if (!shelves || !pressed_ || CameraManager::IsPointerOverUIElement()) {
        return;
    }
    Engine::Transform* strip = shelves->transform();
    glm::vec3 p = strip->position();
    p.x = PointerWorld(eventData.position).x + offset.x;
    strip->SetPosition(p);
    const float gap = p.x - posOriginal.x;
    // The trail closes at most 0.01 per drag event, so only quick movement builds a lag. Three
    // events of 0.2 to the left put the strip at -0.6 and the trail at -0.03, a lag of 0.57, which
    // passes kFlickDistance.
    posOriginal.x += glm::clamp(gap, -kTrailStep, kTrailStep);
    shelves->CheckCurrentTab();
}

void ShelfFruit::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    ScrollShelves* shelves = scrollShelves.Get();
    if (!shelves || !pressed_) {
        return;
    }
    pressed_ = false;
    if (CameraManager::IsPointerOverUIElement()) {
        shelves->isAutoMove = true;
        return;
    }
    if (IsLockedNext() && glm::length(eventData.position - tempPressPos) < kTapPixels) {
        shelves->isAutoMove = true;
        HomeManager::OpenScreen(eUIName::BuySlotPopup);
        return;
    }
    // Positive when the strip lies left of its trail, which leads to the next tab; negative leads
    // to the previous one.
    const float d = posOriginal.x - shelves->transform()->position().x;
    if (d == 0.0f) {
        shelves->currentTab = currentTabOriginal;
    } else if (d < -kFlickDistance) {
        // The step counts from the tab CheckCurrentTab chose during the drag, not from the tab at
        // the press.
        if (shelves->currentTab > 0) {
            shelves->currentTab -= 1;
        }
    } else if (d > kFlickDistance) {
        if (shelves->currentTab < shelves->LastTab()) {
            shelves->currentTab += 1;
        }
    } else {
        // A slow drag goes back to the tab of the press, even when CheckCurrentTab has changed
        // currentTab on the way.
        shelves->currentTab = currentTabOriginal;
    }
    shelves->isAutoMove = true;
}
