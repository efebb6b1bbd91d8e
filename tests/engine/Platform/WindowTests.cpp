#include <gtest/gtest.h>

#include "engine/Platform/Window.h"

using namespace Engine;

namespace {

TEST(WindowTest, WindowPointsBecomeBottomLeftPixels) {
    struct Case {
        glm::vec2 point;
        glm::ivec2 window;
        glm::ivec2 drawable;
        glm::vec2 screen;
    };
    const Case cases[] = {
        {{0, 0}, {540, 960}, {540, 960}, {0, 960}},
        {{100, 900}, {540, 960}, {540, 960}, {100, 60}},
        {{100, 900}, {540, 960}, {1080, 1920}, {200, 120}},  // HiDPI: two pixels per point
        {{270, 0}, {540, 960}, {810, 1440}, {405, 1440}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Window::PointToScreen(c.point, c.window, c.drawable), c.screen)
            << c.point.x << "," << c.point.y;
    }
}

}  // namespace
