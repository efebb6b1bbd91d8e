/*
 * Checks that a PreviewImage shows a scene object inside the UI by rendering it with a camera of
 * its own. The fixture builds a target whose visible part sits off its origin, a main camera and a
 * 200x100 element, and hands the target to the element. The tests step the world before they read
 * the camera, texture and layers, then change the target, screen or element and read again.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/MeshFilter.h"
#include "engine/Render/MeshRenderer.h"
#include "engine/Render/Primitives.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/PreviewImage.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

class PreviewImageTest : public UiTest {
protected:
    void SetUp() override {
        item = GameObject::Create("Item");
        // The item stands at x = 10 and its sphere at local (1, 1, 0), so the visible centre is
        // (11, 1, 0). A camera aimed at the item's origin would fail the framing checks.
        item->transform()->SetPosition({10, 0, 0});
        GameObject* part = GameObject::Create("Part", item->transform());
        part->transform()->SetLocalPosition({1, 1, 0});
        part->AddComponent<MeshFilter>()->SetMesh(Primitives::Sphere(0.5f, 16, 8));
        part->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>());
        GameObject* mainObject = GameObject::Create("Main Camera");
        mainObject->SetTag("MainCamera");
        mainCamera = mainObject->AddComponent<Camera>();
        preview = Element("Preview", canvas, {0, 0}, {200, 100})->AddComponent<PreviewImage>();
        preview->SetTarget(item);
    }
    // How far the item's centre lies off the preview camera's view axis, in viewport units.
    glm::vec2 CentreOffset(glm::vec3 point = {11, 1, 0}) {
        const glm::vec3 v = preview->camera()->WorldToViewportPoint(point);
        return glm::vec2(v) - glm::vec2(0.5f);
    }
    GameObject* item = nullptr;
    Camera* mainCamera = nullptr;
    PreviewImage* preview = nullptr;
};

TEST_F(PreviewImageTest, RendersItsTargetAloneIntoATextureTheSizeOfTheElement) {
    test.Step();
    Camera* camera = preview->camera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(preview->texture(), nullptr);
    EXPECT_TRUE(preview->texture()->renderTarget());
    EXPECT_EQ(camera->targetTexture, preview->texture());
    EXPECT_EQ(preview->rawImage()->texture(), preview->texture());
    EXPECT_EQ(preview->texture()->width(), 200);
    EXPECT_EQ(preview->texture()->height(), 100);
    // Target and child both move to layer 30. The preview camera draws that layer alone and the
    // main camera's mask lacks it, which keeps the item out of the main view.
    EXPECT_EQ(item->layer(), 30);
    EXPECT_EQ(item->childObject(0)->layer(), 30);
    EXPECT_EQ(camera->cullingMask, 1u << 30);
    EXPECT_EQ(mainCamera->cullingMask & (1u << 30), 0u);
    // Framed: the centre in the middle of the view, the whole sphere inside it.
    EXPECT_LT(glm::length(CentreOffset()), 1e-3f);
    const float distance = glm::length(camera->transform()->position() - glm::vec3(11, 1, 0));
    // Half the height seen at the centre's depth. It must lie between 0.866, the length of (0.5,
    // 0.5, 0.5), and twice that: nothing cut off, but no tiny item either.
    const float halfHeight = std::tan(glm::radians(camera->fieldOfView) / 2) * distance;
    EXPECT_GT(halfHeight, glm::length(glm::vec3(0.5f)));  // the box's bounding sphere
    EXPECT_LT(halfHeight, 2.0f * glm::length(glm::vec3(0.5f)));

    // A sharper screen gives a sharper texture.
    Screen::SetSize(1080, 1920);
    canvas->AddComponent<CanvasScaler>();
    test.Step();
    EXPECT_EQ(preview->texture()->width(), 400);
}

TEST_F(PreviewImageTest, FollowsTheTargetButNotItsTurning) {
    test.Step();
    const glm::vec3 framed = preview->camera()->transform()->position();
    item->transform()->SetLocalEulerAngles({0, 40, 0});
    test.Step();
    // Turning about its own origin moves the part; the camera follows it at the same range.
    const float before = glm::length(framed - glm::vec3(11, 1, 0));
    const glm::vec3 centre = item->transform()->TransformPoint({1, 1, 0});
    // A 40 degree turn shifts the part by 0.234 in x and 0.643 in z, about 0.68 in all, so a
    // camera that stayed put would fail below.
    EXPECT_GT(glm::length(centre - glm::vec3(11, 1, 0)), 0.5f);
    EXPECT_LT(glm::length(CentreOffset(centre)), 1e-3f);
    const float after = glm::length(preview->camera()->transform()->position() - centre);
    EXPECT_NEAR(after, before, 1e-3f);
    // Three times the size needs three times the distance for the same framing.
    item->transform()->SetLocalScale(glm::vec3(3));
    test.Step();
    const glm::vec3 grown = item->transform()->TransformPoint({1, 1, 0});
    EXPECT_NEAR(glm::length(preview->camera()->transform()->position() - grown), 3 * before, 1e-2f);
}

TEST_F(PreviewImageTest, CameraFollowsTheElementsLife) {
    test.Step();
    GameObject* cameraObject = preview->camera()->gameObject();
    preview->gameObject()->SetActive(false);
    EXPECT_FALSE(cameraObject->activeSelf());
    preview->gameObject()->SetActive(true);
    EXPECT_TRUE(cameraObject->activeSelf());
    // The raw pointer must not be used once the object is destroyed; the Ref turns false instead.
    Ref<GameObject> handle(cameraObject);
    test.world().Destroy(preview->gameObject());
    test.Step(2);
    EXPECT_FALSE(handle);
}

}  // namespace
