/*
 * Checks the camera's conversions between world, viewport and screen space, its rays, its pixel
 * area and the choice of the main camera. Expected values are worked out by hand from simple
 * set-ups, or a point is converted there and back and compared with itself. Viewport and screen
 * points carry the distance along the camera's forward axis in z, which is what makes the way back
 * to the world possible. The results depend on the shared Screen size and insets, so tests that
 * rely on them set them first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Core/GameObject.h"
#include "engine/Core/Transform.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Texture.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    // The tolerance applies to each component separately, not to the distance between the points.
    // A NaN fails the comparison, so a broken conversion cannot pass as near.
    if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(eps)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Gives each test a new world to create its cameras in, since GoogleTest builds a new fixture
// object for every test.
class CameraTest : public ::testing::Test {
protected:
    // The position is set before LookAt because the direction to the target depends on where the
    // camera stands. The returned pointer is not owned by the caller; the component belongs to its
    // game object.
    Camera* MakeCamera(glm::vec3 position, glm::vec3 lookAt, bool orthographic) {
        GameObject* object = GameObject::Create("Camera");
        object->transform()->SetPosition(position);
        object->transform()->LookAt(lookAt);
        Camera* camera = object->AddComponent<Camera>();
        camera->orthographic = orthographic;
        return camera;
    }

    Testing::TestWorld test;
};

// With a 90 degree field of view the half-height at distance 5 is 5, and aspect 2 makes the
// half-width 10. So (-10, -5, 5) is the bottom-left corner, and (10, 0, 5) is the middle of the
// right edge, pixel (800, 200).
TEST_F(CameraTest, KnownPointsLandOnTheViewEdges) {
    Screen::SetSize(800, 400);  // aspect 2
    Camera* perspective = MakeCamera({0, 0, 0}, {0, 0, 1}, false);
    perspective->fieldOfView = 90.0f;  // half-height = distance
    EXPECT_TRUE(Near(perspective->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5}));
    EXPECT_TRUE(Near(perspective->WorldToViewportPoint({0, 5, 5}), {0.5f, 1.0f, 5}));
    EXPECT_TRUE(Near(perspective->WorldToViewportPoint({-10, -5, 5}), {0.0f, 0.0f, 5}));
    EXPECT_TRUE(Near(perspective->WorldToScreenPoint({10, 0, 5}), {800, 200, 5}));

    Camera* ortho = MakeCamera({0, 0, -3}, {0, 0, 1}, true);
    // The size is half the view's height, so the view reaches 2 up and 2 * 2 = 4 sideways. The
    // camera stands at z = -3, which gives the point at z = 7 a depth of 10.
    ortho->orthographicSize = 2.0f;
    // Depth does not shrink an orthographic view.
    EXPECT_TRUE(Near(ortho->WorldToViewportPoint({4, 2, 7}), {1.0f, 1.0f, 10}));
    EXPECT_TRUE(Near(ortho->WorldToViewportPoint({-4, -2, 1}), {0.0f, 0.0f, 4}));
    EXPECT_FLOAT_EQ(ortho->aspect(), 2.0f);
}

// A camera that follows the safe area spans its field of view over the safe part of the screen,
// centred there, and draws on under the insets at the same scale; the conversions agree with
// what it draws. Cameras that do not follow it, or draw into a texture, ignore the insets.
TEST_F(CameraTest, FollowingTheSafeAreaFramesTheViewInItsSafePart) {
    Screen::SetSize(540, 960);
    Screen::SetSafeAreaInsets(60, 40, 0, 0);  // the safe part: y 40 to 900, its middle at 470
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 1}, false);
    camera->fieldOfView = 90.0f;  // half the safe height = distance
    camera->followSafeArea = true;
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 5}), {270, 470, 5}));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 5, 5}), {270, 900, 5}));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, -5, 5}), {270, 40, 5}));
    // Half the safe height, 430 pixels, covers 5 units here. The same scale sideways puts the
    // screen's edge, 270 pixels from the centre, at 5 * 270 / 430 units.
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({5.0f * 270 / 430, 0, 5}), {540, 470, 5}));
    for (const glm::vec3& s : {glm::vec3(0, 0, 1), glm::vec3(100, 950, 3.5f)}) {
        // The tolerance is wider here because x and y are in pixels, where float rounding is
        // larger than in world units.
        EXPECT_TRUE(Near(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(s)), s, 2e-2f));
    }
    // Pixel (270, 900) is the top centre of the safe part, so the ray rises at half the field of
    // view, 45 degrees.
    const Ray ray = camera->ScreenPointToRay({270, 900});
    EXPECT_TRUE(Near(ray.direction, glm::normalize(glm::vec3(0, 1, 1))));

    Camera* ortho = MakeCamera({0, 0, -3}, {0, 0, 1}, true);
    ortho->orthographicSize = 2.0f;
    ortho->followSafeArea = true;
    EXPECT_TRUE(Near(ortho->WorldToScreenPoint({0, 2, 4}), {270, 900, 7}));
    EXPECT_TRUE(Near(ortho->WorldToScreenPoint({0, -2, 4}), {270, 40, 7}));

    Camera* plain = MakeCamera({0, 0, 0}, {0, 0, 1}, false);
    plain->fieldOfView = 90.0f;
    EXPECT_TRUE(Near(plain->WorldToScreenPoint({0, 5, 5}), {270, 960, 5}));
    // This camera still has followSafeArea set; the target texture alone makes it ignore the
    // insets.
    camera->targetTexture = Texture::CreateRenderTarget(100, 100);
    EXPECT_TRUE(Near(camera->WorldToViewportPoint({0, 5, 5}), {0.5f, 1.0f, 5}));
    // The insets are shared state, so they are put back to zero rather than left to affect later
    // tests.
    Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

TEST_F(CameraTest, ScreenViewportAndWorldRoundTrip) {
    struct Case {
        bool orthographic;
        glm::vec3 position;
        glm::vec3 lookAt;
        glm::vec4 rect;
        glm::ivec2 screen;
    };
    // The table mixes both projections with full and partial rects. In the fourth row the camera
    // looks down, and the 0.001 keeps the view just off the vertical, where a direction parallel
    // to the up axis would leave the roll undetermined.
    const Case cases[] = {
        {false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {540, 960}},
        {false, {3, 7, -4}, {-1, 0, 2}, {0, 0, 1, 1}, {960, 540}},
        {false, {-2, 1, 5}, {0, 1, 0}, {0.25f, 0.1f, 0.5f, 0.8f}, {540, 960}},
        {true, {0, 10, 0}, {0, 0, 0.001f}, {0, 0, 1, 1}, {540, 960}},
        {true, {5, 2, -5}, {0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f}, {1080, 1920}},
    };
    // Some points fall outside the camera's area, such as (100, 700) on the 960 by 540 screen, so
    // the conversions must extrapolate and not clamp. Each depth is above zero, since at zero
    // depth a perspective view shrinks to a single point.
    const glm::vec3 screenPoints[] = {{0, 0, 1}, {100, 700, 3.5f}, {539, 1, 20}, {270, 480, 0.5f}};
    // Each of these lies in front of the camera in every row of the table.
    const glm::vec3 worldPoints[] = {{0, 0, 0}, {1, 2, 3}, {-2.5f, 0.3f, 1}};
    for (const Case& c : cases) {
        Screen::SetSize(c.screen.x, c.screen.y);
        Camera* camera = MakeCamera(c.position, c.lookAt, c.orthographic);
        camera->rect = c.rect;
        camera->orthographicSize = 3.0f;
        for (const glm::vec3& s : screenPoints) {
            const glm::vec3 world = camera->ScreenToWorldPoint(s);
            EXPECT_TRUE(Near(camera->WorldToScreenPoint(world), s, 2e-2f))
                << "screen point " << s.x << "," << s.y << " ortho " << c.orthographic;
            const glm::vec3 viewport = camera->ScreenToViewportPoint(s);
            // Going through the viewport must reach the same world point as the direct conversion
            // from the screen.
            EXPECT_TRUE(Near(camera->ViewportToWorldPoint(viewport), world));
        }
        for (const glm::vec3& w : worldPoints) {
            const glm::vec3 viewport = camera->WorldToViewportPoint(w);
            EXPECT_TRUE(Near(camera->ViewportToWorldPoint(viewport), w));
            EXPECT_TRUE(Near(camera->ScreenToViewportPoint(camera->ViewportToScreenPoint(viewport)),
                             viewport));
        }
    }
}

TEST_F(CameraTest, RayFromAScreenPointHitsTheWorldPointUnderIt) {
    for (const bool orthographic : {false, true}) {
        Camera* camera = MakeCamera({0, 6, -8}, {0, 0, 0}, orthographic);
        const glm::vec3 target{1.5f, 0.0f, 2.0f};
        const glm::vec3 screen = camera->WorldToScreenPoint(target);
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Where the ray crosses the ground plane y = 0.
        ASSERT_LT(ray.direction.y, 0.0f);
        // Solves origin.y + t * direction.y = 0. The assertion before it rules out a division by
        // zero and a ray that never comes down.
        const float t = -ray.origin.y / ray.direction.y;
        EXPECT_TRUE(Near(ray.GetPoint(t), target)) << "orthographic " << orthographic;
        // It starts on the near plane, in front of the camera.
        const glm::vec3 local = camera->transform()->InverseTransformPoint(ray.origin);
        // Only the depth along the camera's forward axis is compared, because an off-centre
        // perspective ray meets the near plane farther from the camera than nearClipPlane.
        EXPECT_NEAR(local.z, camera->nearClipPlane, 1e-4f);
    }
}

TEST_F(CameraTest, TargetTextureAndRectSetThePixelArea) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 1}, false);
    camera->targetTexture = Texture::CreateRenderTarget(256, 128);
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    const PixelRect r = camera->pixelRect();
    // The rect takes the right half of the 256 by 128 texture: x = 0.5 * 256 = 128, 128 wide and
    // 128 high, so the aspect is 1. Screen points include that offset, which puts the centre at
    // 128 + 64 = 192.
    EXPECT_EQ(r, (PixelRect{128, 0, 128, 128}));
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 4}), {192, 64, 4}));
}

// Disabling the component and deactivating its game object both take a camera out of the running,
// and enabling it again brings it back. With no tagged camera left the result is null, even though
// the untagged one is still enabled.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* untagged = MakeCamera({}, {0, 0, 1}, false);
    Camera* first = MakeCamera({}, {0, 0, 1}, false);
    Camera* second = MakeCamera({}, {0, 0, 1}, false);
    first->gameObject()->SetTag("MainCamera");
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    EXPECT_EQ(Camera::allCameras().size(), 2u);  // untagged and first
    EXPECT_EQ(Camera::allCameras().front(), untagged);
    Destroy(first->gameObject());
    // The step lets the destruction take effect before the main camera is asked for again.
    test.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
