/*
 * Shows one room's decorations up to the player's level, stages the arrival of the newest one and
 * turns the camera rig with the player's drag. Enabling the room sets the decorations and brings
 * the shared shelf strip under its own anchor. SetupNewItemDecor holds the newest decoration back
 * and leaves it to the Arrival routine. Dragging works only while isOpening is set, and
 * SetIsOpening also tells the OpenCabinet listeners. The decoration, viewpoint and smoke lists are
 * matched by index.
 */
#include "game/home/DecorController.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Input.h"
#include "game/Audio/AudioManager.h"
#include "game/GameData/Scripts/GameData.h"
#include "game/Pooling/PoolingManager.h"
#include "game/core/EventDispatcher.h"
#include "game/home/CameraManager.h"
#include "game/home/CollectionManager.h"
#include "game/home/DecorHint.h"
#include "game/home/HomeManager.h"
#include "game/home/SetItemColor.h"

namespace {

int CurrentLevel() {
    return GameData::IsInstanceValid() ? GameData::Instance()->CurrentLevel() : 0;
}

void Show(SetItemColor* decoration, bool shown) {
    if (decoration) {
        decoration->gameObject()->SetActive(shown);
    }
}

}  // namespace

void DecorController::SetIsOpening(bool value) {
    isOpening = value;
    // The payload has to be a plain bool: CabinetController reads it with any_cast and ignores
    // other types.
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::OpenCabinet, this, value);
}

void DecorController::OnEnable() {
    if (listItemDecor.size() != listCamDecorPos.size() ||
        listItemDecor.size() != listSmokePos.size()) {
        // A mismatch is only logged; Arrival checks its index against the viewpoint and smoke
        // lists and skips what is not there.
        Engine::Log::Error("DecorController {}: {} decorations, {} viewpoints, {} smoke points",
                           name(), listItemDecor.size(), listCamDecorPos.size(),
                           listSmokePos.size());
    }
    SetupItemDecor();
    TakeShelves();
}

void DecorController::TakeShelves() {
    Engine::Transform* anchor = shelvesAnchor.Get();
    if (!anchor || !CollectionManager::IsInstanceValid()) {
        return;
    }
    CollectionManager::Instance()->RefreshIfChanged();
    if (Engine::Transform* shelves = CollectionManager::Instance()->shelvesRoot.Get();
        shelves && shelves->parent() != anchor) {
        shelves->SetParent(anchor, false);
    }
}

void DecorController::SetupItemDecor() {
    const int level = CurrentLevel();
    for (const auto& decoration : listItemDecor) {
        if (SetItemColor* d = decoration.Get()) {
            // At level 3, ids 0, 1 and 2 show. At level 0, also the value without player data, no
            // id from 0 up does.
            Show(d, d->id < level);
        }
    }
}

void DecorController::SetupNewItemDecor() {
    const int level = CurrentLevel();
    for (std::size_t i = 0; i < listItemDecor.size(); ++i) {
        SetItemColor* d = listItemDecor[i].Get();
        if (!d) {
            continue;
        }
        Show(d, false);
        // At level 3, ids 0 and 1 show at once, id 2 makes its arrival and higher ids stay hidden.
        if (d->id < level - 1) {
            Show(d, true);
        } else if (level == d->id + 1) {
            if (gameObject()->activeInHierarchy()) {
                StartRoutine(Arrival(static_cast<int>(i)), "Arrival");
            } else {
                Engine::Log::Warning("DecorController {}: hidden, the new decoration just shows",
                                     name());
                Show(d, true);
            }
        }
    }
}

Engine::Routine DecorController::Arrival(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (i < listCamDecorPos.size() && HomeManager::IsInstanceValid()) {
        HomeManager::Instance()->SetCamByPos(listCamDecorPos[i].Get(), kArrivalFOV);
    }
    Halvek::EventDispatcher::PostEvent(Halvek::EventID::OpenCabinet, this, false);
    co_await Engine::Wait(kArrivalWait);
    // Smoke and decoration come in the same step after the wait, so the burst goes with the
    // decoration's sudden appearance.
    if (i < listSmokePos.size() && listSmokePos[i] &&
        Halvek::ObjectPool::PoolingManager::IsInstanceValid()) {
        Halvek::ObjectPool::PoolingManager::Instance()->GetObject(
            Halvek::ObjectPool::ePrefabPool::SmokeExplosion, nullptr, listSmokePos[i]->position(),
            glm::vec3(2.0f));
    }
    Show(listItemDecor[i].Get(), true);
    if (Halvek::Audio::AudioManager::IsInstanceValid()) {
        Halvek::Audio::AudioManager::Instance()->Shot(Halvek::Audio::eSoundName::NewItemAppear,
                                                      1.0f);
    }
}

void DecorController::Update() {
    ViewRoom();
}

void DecorController::ViewRoom() {
    if (!isOpening || CameraManager::IsPointerOverUIElement()) {
        wasDown_ = Engine::Input::GetMouseButton(0);
        return;
    }
    const glm::vec2 pointer = Engine::Input::mousePosition();
    const bool down = Engine::Input::GetMouseButton(0);
    if (down && !wasDown_) {
        prevPos = pointer;
        if (GameData::IsInstanceValid() && !GameData::Instance()->ShowDecorTut()) {
            // Stored before Done runs, so the hint already counts as finished when its callback
            // hides it.
            GameData::Instance()->SetShowDecorTut(true);
            DecorHint::Done();
        }
    } else if (down && HomeManager::IsInstanceValid()) {
        if (Engine::Transform* rig = HomeManager::Instance()->camControl.Get()) {
            posDelta = pointer - prevPos;
            const glm::vec3 right = transform()->right();
            // Only movement along the room's right axis counts, with the sign turned: if right is
            // (1, 0, 0), a move of 30 to the right gives c = -30.
            const float c =
                std::clamp(-(posDelta.x * right.x + posDelta.y * right.y), -100.0f, 100.0f);
            glm::vec3 euler = rig->localEulerAngles();
            // fmod keeps the sign, so -30 stays -30 and becomes 330 below; the limit test needs a
            // yaw from 0 up to 360.
            float yaw = std::fmod(euler.y, 360.0f);
            if (yaw < 0.0f) {
                yaw += 360.0f;
            }
            // Just the direction that leads further out is refused, so the player can turn back
            // from a limit. If kMaxYaw were 30, a yaw of 30 would refuse a rise and take a fall,
            // and 330 the reverse.
            const bool refused = (c > 0.0f && yaw >= kMaxYaw && yaw < 180.0f - kMaxYaw) ||
                                 (c < 0.0f && yaw > 180.0f - kMaxYaw && yaw <= 360.0f - kMaxYaw);
            if (!refused) {
                euler.y += speed * c * Engine::Time::deltaTime();
                rig->SetLocalEulerAngles(euler);
            }
        }
    }
    wasDown_ = down;
    // Renewed on each frame that gets here, so during a drag posDelta is the travel since the last
    // such frame, not since the press.
    prevPos = pointer;
}
