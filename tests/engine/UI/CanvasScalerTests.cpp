/*
 * Checks the scale factor a CanvasScaler computes for several screen shapes against a 540x960
 * reference, then the effect of that factor on a live canvas. The first test calls the calculation
 * directly and needs no world. The second sets the screen size, steps a world so the canvas picks
 * it up, and reads sizes back in canvas units and in pixels. Both walk the same table, whose
 * ratios are written out by hand as the expected values.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Platform/Screen.h"
#include "engine/UI/CanvasScaler.h"

using namespace Engine;
using namespace Engine::UI;
using namespace Engine::UI::TestSupport;

namespace {

struct ScreenCase {
    const char* name;
    int width, height;
    float widthRatio, heightRatio;  // screen / reference (540x960)
};

const ScreenCase kScreens[] = {
    {"9:16", 1080, 1920, 2.0f, 2.0f},
    {"9:19.5", 1080, 2340, 2.0f, 2.4375f},
    {"9:21", 1080, 2520, 2.0f, 2.625f},
    {"3:4 tablet", 1536, 2048, 1536.0f / 540.0f, 2048.0f / 960.0f},
};

TEST(CanvasScalerTest, MatchBlendsWidthAndHeightOnALogScale) {
    CanvasScaler scaler;
    for (const ScreenCase& s : kScreens) {
        SCOPED_TRACE(s.name);
        const glm::vec2 size(s.width, s.height);
        for (float match : {0.0f, 0.25f, 0.5f, 1.0f}) {
            // For 1080x2340 the ratios are 2 and 2.4375, so a match of 0.5 expects sqrt(2 *
            // 2.4375), about 2.208, where a plain average would give 2.219.
            scaler.SetMatchWidthOrHeight(match);
            // Oracle: the weighted geometric mean of the two ratios.
            const float expected =
                std::pow(s.widthRatio, 1.0f - match) * std::pow(s.heightRatio, match);
            EXPECT_NEAR(scaler.ComputeScaleFactor(size), expected, 1e-4f) << "match " << match;
        }
        scaler.SetScreenMatchMode(ScreenMatchMode::Expand);
        EXPECT_NEAR(scaler.ComputeScaleFactor(size), std::min(s.widthRatio, s.heightRatio), 1e-4f);
        scaler.SetScreenMatchMode(ScreenMatchMode::Shrink);
        EXPECT_NEAR(scaler.ComputeScaleFactor(size), std::max(s.widthRatio, s.heightRatio), 1e-4f);
        // The scaler is reused for the next screen, so the match mode has to be put back or the
        // blend checks there would still run in Shrink.
        scaler.SetScreenMatchMode(ScreenMatchMode::MatchWidthOrHeight);
    }
    // In this mode the factor is the number set by hand: a 1080x1920 screen would otherwise give
    // 2.
    scaler.SetUiScaleMode(ScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(3);
    EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({1080, 1920}), 3);
}

TEST(CanvasScalerTest, CanvasCoversTheScreenInCanvasUnits) {
    Testing::TestWorld test;
    GameObject* canvas = MakeCanvas("Canvas");
    canvas->AddComponent<CanvasScaler>();  // 540x960, match width
    Image* topBar = Box("TopBar", canvas, {0, 0}, {0, 100});
    RT(topBar->gameObject())->SetAnchors({0, 1}, {1, 1});
    RT(topBar->gameObject())->SetPivot({0.5f, 1});

    for (const ScreenCase& s : kScreens) {
        SCOPED_TRACE(s.name);
        Screen::SetSize(s.width, s.height);
        test.Step();
        const Canvas* c = canvas->GetComponent<Canvas>();
        EXPECT_NEAR(c->scaleFactor(), s.widthRatio, 1e-4f);
        // Matching the width: the canvas is always 540 units wide, taller on taller screens.
        EXPECT_NEAR(RT(canvas)->rect().width, 540.0f, 1e-3f);
        // At 1080x2340 the scale is 2, so the canvas is 1170 units tall; the 1536x2048 tablet
        // scales by about 2.844 and gets 720.
        EXPECT_NEAR(RT(canvas)->rect().height, s.height / s.widthRatio, 1e-3f);
        // A bar anchored to the top spans the screen's width at the top edge, in pixels.
        const Rect bar = RT(topBar->gameObject())->worldRect();
        EXPECT_NEAR(bar.x, 0.0f, 1e-2f);
        EXPECT_NEAR(bar.width, static_cast<float>(s.width), 1e-2f);
        EXPECT_NEAR(bar.yMax(), static_cast<float>(s.height), 1e-2f);
        EXPECT_NEAR(bar.height, 100.0f * s.widthRatio, 1e-2f);
    }
}

}  // namespace
