/*
 * Checks how a canvas component fits the camera and the canvas scaler to the screen's aspect,
 * using a table of aspect rows. Each test opens a test world and builds a tagged camera and a
 * canvas; the two fitting tests then set a screen size and step the world so that the fit runs.
 * The results are read from the camera, the scaler and the component's own fields, while a small
 * listener counts camera change events. The last test calls the scaler rule directly, without a
 * step.
 */
#include <gtest/gtest.h>

#include <any>
#include <vector>

#include "engine/Core/GameObject.h"
#include "engine/Core/World.h"
#include "engine/Platform/Screen.h"
#include "engine/Render/Camera.h"
#include "engine/Testing/TestWorld.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/CanvasScaler.h"
#include "engine/UI/RectTransform.h"
#include "game/Canvas/CanvasFollowDevice.h"
#include "game/core/EventDispatcher.h"

using Engine::GameObject;
using Engine::UI::CanvasScaler;
using Engine::UI::RectTransform;

namespace {

// Registers while enabled, so it must exist before the step that performs the fit or it would miss
// the event.
class CameraChanges : public Engine::Component {
public:
    int count = 0;
    void OnChange(Engine::Component*, const std::any&) { ++count; }

protected:
    void OnEnable() override {
        Halvek::EventDispatcher::RegisterListener(
            Halvek::EventID::ChangeCamera,
            Halvek::EventCallback::Bind(this, &CameraChanges::OnChange));
    }
    // Binds the same object and method as OnEnable, so the removal names the listener that was
    // registered.
    void OnDisable() override {
        Halvek::EventDispatcher::RemoveListener(
            Halvek::EventID::ChangeCamera,
            Halvek::EventCallback::Bind(this, &CameraChanges::OnChange));
    }
};

// Plain pointers into the current world, valid only as long as the TestWorld that was alive when
// Build ran.
struct Fitted {
    CanvasFollowDevice* follow;
    CanvasScaler* scaler;
    Engine::Camera* camera;
};

// Rows 1.6 and 1.8 are more than 0.1 apart, so 1.7 lies strictly between them.
Fitted Build(bool orthographic) {
    Engine::World::BuildScope scope(Engine::World::Current());
    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The component is not handed this camera directly; the tag is what marks it as the main one.
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographic = orthographic;
    GameObject* canvas = GameObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    auto* follow = canvas->AddComponent<CanvasFollowDevice>();
    follow->changeCamSize = true;
    // The columns are label, aspect, orthographic size, field of view and scaler match. Rows
    // ascend by aspect, which is the long side over the short side, so 1000x1800 and 1800x1000
    // both land on 1.8.
    follow->Resolutions = {
        {"16:10", 1.6f, 4.0f, 36.0f, 1.0f},
        {"9:16", 1.8f, 6.0f, 40.0f, 0.25f},
        {"9:21", 2.3f, 8.0f, 50.0f, 0.0f},
    };
    return {follow, scaler, camera};
}

TEST(CanvasFollowDeviceTest, PortraitScreensBetweenRowsInterpolateTheCameraAndKeepTheLowerMatch) {
    struct Case {
        int width, height;
        bool orthographic;
        float size;   // orthographic size or field of view expected
        float match;  // scaler match expected
        bool changeCamera;
    };
    // At 1.7 the orthographic size is midway between 4 and 6, so 5, and the field of view midway
    // between 36 and 40, so 38. The match is not blended but taken from the lower row, 1.0.
    const std::vector<Case> cases = {
        // 1.7: half way between 1.6 and 1.8.
        {1000, 1700, true, 5.0f, 1.0f, true},
        {1000, 1700, false, 38.0f, 1.0f, true},
        // 1.8 exactly, and within 0.05 of it: that row's values.
        {1000, 1800, true, 6.0f, 0.25f, false},
        {1000, 1840, false, 40.0f, 0.25f, false},
        // 2.05: half way between 1.8 and 2.3.
        {1000, 2050, true, 7.0f, 0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " ortho " << c.orthographic);
        // A fresh world for each case, so no camera, canvas or event count carries over to the
        // next one.
        Engine::Testing::TestWorld world;
        Engine::Screen::SetSize(c.width, c.height);
        Fitted fitted = Build(c.orthographic);
        auto* changes = GameObject::Create("Listener")->AddComponent<CameraChanges>();
        world.Step();  // Start fits
        EXPECT_TRUE(fitted.follow->IsInvert);
        EXPECT_EQ(fitted.scaler->referenceResolution(), glm::vec2(1080, 1920));
        // The cast prevents integer division, which would turn 1700 / 1000 into 1. The component
        // keeps the real aspect even when it snaps to a row: 1.84 stays 1.84 while the 1.8 row
        // supplies the values.
        EXPECT_NEAR(fitted.follow->AspectCam, static_cast<float>(c.height) / c.width, 1e-4f);
        const float size =
            c.orthographic ? fitted.camera->orthographicSize : fitted.camera->fieldOfView;
        EXPECT_NEAR(size, c.size, 1e-3f);
        EXPECT_FLOAT_EQ(fitted.scaler->matchWidthOrHeight(), c.match);
        // Only whether the event was sent is checked, not how often. Interpolated fits raise it;
        // fits that take a row as it stands do not.
        EXPECT_EQ(changes->count > 0, c.changeCamera);
    }
}

TEST(CanvasFollowDeviceTest, LandscapeUsesTheWideReferenceAndRefitsWhenTheScreenTurns) {
    Engine::Testing::TestWorld world;
    Engine::Screen::SetSize(1800, 1000);
    Fitted fitted = Build(true);
    // Switched off after Build but before the first step, so the first fit already sees it. The
    // 1.8 row would have set the size to 6, yet the scaler match is still taken from that row.
    fitted.follow->changeCamSize = false;
    world.Step();
    EXPECT_FALSE(fitted.follow->IsInvert);
    EXPECT_EQ(fitted.scaler->referenceResolution(), glm::vec2(1920, 1080));
    EXPECT_NEAR(fitted.follow->AspectCam, 1.8f, 1e-4f);
    EXPECT_FLOAT_EQ(fitted.camera->orthographicSize, 5.0f);  // changeCamSize off: untouched
    EXPECT_FLOAT_EQ(fitted.scaler->matchWidthOrHeight(), 0.25f);

    fitted.follow->changeCamSize = true;
    // 1600 / 1000 is exactly the 1.6 row, so the refit must give size 4 and match 1. Nothing calls
    // the component by hand; it has to notice the turn within the two steps.
    Engine::Screen::SetSize(1000, 1600);
    world.Step(2);
    EXPECT_TRUE(fitted.follow->IsInvert);
    EXPECT_EQ(fitted.scaler->referenceResolution(), glm::vec2(1080, 1920));
    EXPECT_FLOAT_EQ(fitted.camera->orthographicSize, 4.0f);
    EXPECT_FLOAT_EQ(fitted.scaler->matchWidthOrHeight(), 1.0f);
}

TEST(CanvasFollowDeviceTest, ChangeScalerMatchesWidthOnNarrowerScreensAndHeightOnWider) {
    Engine::Testing::TestWorld world;
    Fitted fitted = Build(true);
    fitted.follow->scaler = Engine::Ref<CanvasScaler>(fitted.scaler);
    // Here the aspect is width over height, 0.5625, the inverse of the table's portrait values.
    // 0.5 is narrower and gives match 0 (width); 0.75 is wider and gives match 1 (height).
    fitted.follow->refAspect = 1080.0f / 1920.0f;
    fitted.follow->aspect = 0.5f;
    fitted.follow->ChangeScaler();
    EXPECT_FLOAT_EQ(fitted.scaler->matchWidthOrHeight(), 0.0f);
    fitted.follow->aspect = 0.75f;
    fitted.follow->ChangeScaler();
    EXPECT_FLOAT_EQ(fitted.scaler->matchWidthOrHeight(), 1.0f);
}

}  // namespace
