/*
 * Lays the shelves out side by side for the screen's shape and slides the strip to the chosen one.
 * LayoutTabs fills posTab with the strip position for each tab; CheckCurrentTab picks the nearest
 * of these, and FixedUpdate moves towards it while isAutoMove is set.
 */
#include "game/home/ScrollShelves.h"

#include <algorithm>
#include <cmath>

#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Screen.h"
#include "game/GameData/Scripts/GameData.h"

void ScrollShelves::Start() {
    const float height = static_cast<float>(Engine::Screen::height());
    // A height of 0 would divide by zero; the default ratio gives a factor of 1 instead.
    LayoutTabs(height > 0.0f ? static_cast<float>(Engine::Screen::width()) / height
                             : defaultScreenRatio);
}

void ScrollShelves::LayoutTabs(float screenRatio) {
    const float r = screenRatio / defaultScreenRatio;
    const float size = defaultCabinetSize * r;
    if (posTab.size() < listScrollObject.size()) {
        posTab.resize(listScrollObject.size(), 0.0f);
    }
    for (std::size_t i = 0; i < listScrollObject.size(); ++i) {
        Engine::Transform* object = listScrollObject[i].Get();
        if (!object) {
            continue;
        }
        const float x = static_cast<float>(i) * size;
        if (!changeAllSize) {
            // Negative because the strip moves left to show a tab further right: with size 10, tab
            // 2 stands at x 20 and needs the strip at -20.
            posTab[i] = -x;
            glm::vec3 scale = object->localScale();
            // Multiplies the present scale, so a second layout of the same object would apply the
            // factor again.
            scale.x *= r;
            object->SetLocalScale(scale);
            // The strip itself is left out, since moving it would shift all tabs at once.
            if (Engine::Transform* parent = object->parent(); parent && parent != transform()) {
                glm::vec3 p = parent->localPosition();
                p.x = x;
                parent->SetLocalPosition(p);
            }
        } else if (r < 1.0f) {
            posTab[i] = -x;
            const float h0 = object->localScale().y;
            object->SetLocalScale(object->localScale() * r);
            const float h1 = object->localScale().y;
            // Moves the object by half the height it lost: a scale of 1 shrunk by 0.8 gives y =
            // -0.1.
            object->SetLocalPosition({x, (h0 - h1) * -0.5f, object->localPosition().z});
        }
    }
}

void ScrollShelves::FixedUpdate() {
    if (!isAutoMove || currentTab < 0 || currentTab > LastTab()) {
        return;
    }
    Engine::Transform* strip = transform();
    glm::vec3 p = strip->localPosition();
    const float target = posTab[static_cast<std::size_t>(currentTab)];
    // Each step covers a share of the remaining gap: at 0.2, a gap of 100 shrinks to 80 and then
    // 64. The cap of 1 prevents overshooting on a long step.
    const float share = std::min(1.0f, Engine::Time::fixedDeltaTime() * kSnapRate);
    p.x += (target - p.x) * share;
    strip->SetLocalPosition(p);
}

void ScrollShelves::CheckCurrentTab() {
    int unlocked = 1;
    if (GameData::IsInstanceValid()) {
        unlocked = GameData::Instance()->CabinetCollectionCount();
    }
    // Locked cabinets can't be chosen: with 3 unlocked, the last index is at most 2. With none,
    // the loop is skipped and currentTab stays as it is.
    const int last = std::min(unlocked - 1, LastTab());
    const float x = transform()->localPosition().x;
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i <= last; ++i) {
        const float d = std::abs(posTab[static_cast<std::size_t>(i)] - x);
        // The strict comparison keeps the lower tab when two are equally near.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best >= 0) {
        currentTab = best;
    }
}

void ScrollShelves::NextTab() {
    // The inner max keeps the limit at 0 when LastTab is negative, so an empty strip doesn't push
    // the tab below 0.
    currentTab = std::min(currentTab + 1, std::max(0, LastTab()));
}

void ScrollShelves::PreviousTab() {
    currentTab = std::max(currentTab - 1, 0);
}
