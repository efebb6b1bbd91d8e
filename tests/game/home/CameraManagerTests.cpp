#include <gtest/gtest.h>

#include "engine/Core/GameObject.h"
#include "engine/Testing/TestWorld.h"
#include "game/home/CameraManager.h"

namespace {

TEST(CameraManager, OnlyHitsOnTheInterfaceLayerCountAsThePointerOverTheInterface) {
    Engine::Testing::TestWorld test;
    Engine::GameObject* button = Engine::GameObject::Create("Button");
    button->SetLayer(CameraManager::UILayer);
    Engine::GameObject* preview = Engine::GameObject::Create("Preview");
    preview->SetLayer(30);
    Engine::GameObject* plain = Engine::GameObject::Create("Plain");

    EXPECT_FALSE(CameraManager::AnyOnUILayer({}));
    EXPECT_FALSE(CameraManager::AnyOnUILayer({plain, preview}));
    EXPECT_TRUE(CameraManager::AnyOnUILayer({preview, button})) << "not only the top hit counts";

    // No interface in this world: a press anywhere is on the scene.
    test.PointerDown({100.0f, 100.0f});
    test.Step();
    EXPECT_FALSE(CameraManager::IsPointerOverUIElement());
}

}  // namespace
