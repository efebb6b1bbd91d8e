#include <gtest/gtest.h>

#include "engine/Core/GameObject.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/Camera.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/PointerEvents.h"

using namespace Engine;

namespace {

class Pressable : public Component, public UI::IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(UI::PointerEventData&) override { ++presses; }
};

// The default systems route a press that misses the interface to the 3D object under it.
TEST(DefaultSystems, PressOnA3DColliderReachesItsObject) {
    Testing::TestWorld test;
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform()->SetPosition({0, 0, -10});

    GameObject* box = GameObject::Create("Box");
    box->AddComponent<BoxCollider>();
    auto* pressable = box->AddComponent<Pressable>();
    test.Step();

    test.Tap({270, 480});  // the middle of the 540x960 screen, where the box is
    EXPECT_EQ(pressable->presses, 1);
    test.Tap({10, 10});  // a corner: nothing there
    EXPECT_EQ(pressable->presses, 1);
}

}  // namespace
