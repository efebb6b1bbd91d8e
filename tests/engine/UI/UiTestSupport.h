/*
 * Builds the small UI scenes that the tests share and records the pointer events their elements
 * receive. The helpers create objects with a RectTransform, parent them and place them by anchored
 * position and size. UiTest owns a world, a canvas in it and a journal, and its Log() attaches a
 * listener that appends to that journal, so a test can compare the order of events as plain
 * strings.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/PointerEvents.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UiBehaviour.h"

namespace Engine::UI::TestSupport {

inline RectTransform* RT(GameObject* object) {
    // The cast is unchecked: the object must have been created with a RectTransform, as Element()
    // and MakeCanvas() do.
    return static_cast<RectTransform*>(object->transform());
}

// An element of `size` whose centre sits `position` from its parent's centre.
inline GameObject* Element(const std::string& name, GameObject* parent, glm::vec2 position,
                           glm::vec2 size) {
    // The parent is dereferenced here, so it must not be null; root objects come from
    // MakeCanvas().
    GameObject* object = GameObject::Create<RectTransform>(name, parent->transform());
    RT(object)->SetAnchoredPosition(position);
    RT(object)->SetSizeDelta(size);
    return object;
}

// A plain-colour image element.
inline Image* Box(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
    return Element(name, parent, position, size)->AddComponent<Image>();
}

inline GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* object = GameObject::Create<RectTransform>(name);
    object->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    return object;
}

// Writes "<object>:<event>" for every pointer event it receives.
class PointerLog : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    // Not owned. It must be set before the first event arrives, because Write() dereferences it
    // without a check; UiTest::Log() does this.
    std::vector<std::string>* journal = nullptr;
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnBeginDrag(PointerEventData&) override { Write("begin"); }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("end"); }

private:
    // For an object named "Box", a press and release would read "Box:down", then "Box:up".
    void Write(const char* what) { journal->push_back(name() + ":" + what); }
};

// A world with one 540x960 screen-space canvas at scale 1.
class UiTest : public ::testing::Test {
protected:
    // Declared before the canvas because members are initialised in order, and MakeCanvas() needs
    // a world to create objects in.
    Testing::TestWorld test;
    GameObject* canvas = MakeCanvas("Canvas");
    std::vector<std::string> journal;

    PointerLog* Log(GameObject* object) {
        auto* log = object->AddComponent<PointerLog>();
        log->journal = &journal;
        return log;
    }
};

}  // namespace Engine::UI::TestSupport
