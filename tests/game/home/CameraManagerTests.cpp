/*
 * Checks when the pointer counts as being over the interface: only above an element on
 * CameraManager::UILayer. Each test builds a canvas in a TestWorld, moves the pointer through
 * Engine::Input and calls Step before it asks CameraManager.
 */
#include <gtest/gtest.h>

#include "engine/Core/GameObject.h"
#include "engine/Platform/Input.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RectTransform.h"
#include "game/home/CameraManager.h"

namespace {

using Engine::GameObject;
using Engine::UI::RectTransform;

// A 200 x 200 image in the middle of a 540 x 960 screen, on `layer`.
GameObject* Panel(GameObject* canvas, const char* name, int layer) {
    GameObject* object = GameObject::Create<RectTransform>(name, canvas->transform());
    // The cast is valid because the object was created with a RectTransform as its transform.
    static_cast<RectTransform*>(object->transform())->SetSizeDelta({200.0f, 200.0f});
    object->AddComponent<Engine::UI::Image>();
    // Needed because interface elements start on UILayer.
    object->SetLayer(layer);
    return object;
}

TEST(CameraManager, ThePointerIsOverTheInterfaceOnlyAboveAnElementOnTheUILayer) {
    Engine::Testing::TestWorld test;
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    GameObject* preview = Panel(canvas, "Preview", 30);
    // The panels cover x 170 to 370 and y 380 to 580, so the middle hits them and the corner
    // misses.
    const glm::vec2 middle(270.0f, 480.0f), corner(20.0f, 20.0f);

    Engine::Input::PointerMove(0, middle);
    test.Step();
    EXPECT_FALSE(CameraManager::IsPointerOverUIElement()) << "a preview is not the interface";

    // The button covers the same area as the preview, so only its layer can change the answer.
    GameObject* button = Panel(canvas, "Button", CameraManager::UILayer);
    test.Step();
    EXPECT_TRUE(CameraManager::IsPointerOverUIElement());
    Engine::Input::PointerMove(0, corner);
    test.Step();
    EXPECT_FALSE(CameraManager::IsPointerOverUIElement());

    // Under the top element counts too.
    EXPECT_TRUE(CameraManager::AnyOnUILayer({preview, button}));
    // An empty list, as when nothing is under the pointer, is not the interface.
    EXPECT_FALSE(CameraManager::AnyOnUILayer({}));
}

TEST(CameraManager, InterfaceElementsStartOnTheUILayer) {
    Engine::Testing::TestWorld test;
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    GameObject* element = GameObject::Create<RectTransform>("Element", canvas->transform());
    static_cast<RectTransform*>(element->transform())->SetSizeDelta({200.0f, 200.0f});
    element->AddComponent<Engine::UI::Image>();
    // No SetLayer call came before this, so the layer comes from creating the element.
    EXPECT_EQ(element->layer(), CameraManager::UILayer);
    EXPECT_EQ(GameObject::Create("Item")->layer(), 0) << "3D objects start on the default layer";

    Engine::Input::PointerMove(0, {270.0f, 480.0f});
    test.Step();
    EXPECT_TRUE(CameraManager::IsPointerOverUIElement());
}

}  // namespace
