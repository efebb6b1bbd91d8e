/*
 * Drives the interface in tests the way a finger would: a path is resolved to an object, the
 * object to a screen point, and the point to press and release events sent through Input. The
 * world is stepped after each event, so a press and its release never share a frame. Lookup uses
 * the current world, while stepping uses the TestWorld passed in, so the two need to be the same
 * world.
 */
#include "engine/Testing/UiInput.h"

#include <stdexcept>
#include <string>

#include <fmt/core.h>

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Platform/Input.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace Engine::Testing {

GameObject* FindByPath(std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    GameObject* root = nullptr;
    for (GameObject* object : World::Current().AllGameObjects()) {
        // Only parentless objects count as roots. The first match is kept as a fallback until one
        // in the active scene replaces it and ends the search.
        if (!object->parentObject() && object->name() == rootName) {
            // Prefer the active scene's root over a persistent one of the same name.
            if (!root || object->scene() == &World::Current().activeScene()) {
                root = object;
            }
            if (object->scene() == &World::Current().activeScene()) {
                break;
            }
        }
    }
    if (!root) {
        throw std::runtime_error(fmt::format("no root object named '{}'", rootName));
    }
    // Without a slash, the substr above took the whole path as the root name.
    if (slash == std::string_view::npos) {
        return root;
    }
    // Walk part by part so the error names the missing one.
    Transform* current = root->transform();
    std::string_view rest = path.substr(slash + 1);
    std::string walked(rootName);
    while (!rest.empty()) {
        const std::size_t next = rest.find('/');
        const std::string_view part = rest.substr(0, next);
        Transform* child = current->Find(part);
        if (!child) {
            throw std::runtime_error(fmt::format("'{}' has no child named '{}'", walked, part));
        }
        walked = fmt::format("{}/{}", walked, part);
        current = child;
        // A trailing slash leaves nothing to walk, so "Canvas/Panel/" finds the same object as
        // "Canvas/Panel".
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
    }
    return current->gameObject();
}

glm::vec2 ScreenCenterOf(GameObject* element) {
    const auto* rt = dynamic_cast<const UI::RectTransform*>(element->transform());
    if (!rt) {
        throw std::runtime_error(fmt::format("'{}' is not an interface element", element->name()));
    }
    // Corners read before this update could reflect an older layout and put the click in the wrong
    // place.
    UI::Canvas::ForceUpdateCanvases();
    const auto corners = rt->GetWorldCorners();
    // The midpoint of two opposite corners: (100, 200) and (300, 260) give (200, 230).
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

void ClickAt(TestWorld& world, const glm::vec2& point, int fingerId) {
    Input::PointerDown(fingerId, point);
    world.Step();
    Input::PointerUp(fingerId, point);
    world.Step();
}

void Click(TestWorld& world, GameObject* element, int fingerId) {
    if (!element->activeInHierarchy()) {
        throw std::runtime_error(
            fmt::format("cannot click '{}': it is not active", element->name()));
    }
    // The point is computed once, before the press, so the release lands there even if the element
    // moves during the frame between.
    ClickAt(world, ScreenCenterOf(element), fingerId);
}

void Click(TestWorld& world, std::string_view path, int fingerId) {
    Click(world, FindByPath(path), fingerId);
}

void Drag(TestWorld& world, const glm::vec2& from, const glm::vec2& to, int frames, int fingerId,
          bool release) {
    // At least one move keeps the division below valid and makes the drag reach `to` before any
    // release.
    frames = frames < 1 ? 1 : frames;
    Input::PointerDown(fingerId, from);
    world.Step();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        Input::PointerMove(fingerId, from + (to - from) * t);
        world.Step();
    }
    // Without the release the finger stays down for later calls to continue. Ten moves take 12
    // frames with the release and 11 without.
    if (release) {
        Input::PointerUp(fingerId, to);
        world.Step();
    }
}

}  // namespace Engine::Testing
