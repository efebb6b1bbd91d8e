/*
 * Checks the window layer against SDL: the conversion from window points to screen pixels, the
 * path of events into the engine, and the window icon. Events are pushed onto SDL's own queue,
 * taken off by PumpEvents and made visible to queries by Input::BeginFrame, in that order. Tests
 * that open a window use an offscreen one and are skipped when the first cannot be made.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Platform/Application.h"
#include "engine/Platform/Input.h"
#include "engine/Platform/Screen.h"
#include "engine/Platform/Window.h"
#include "engine/Testing/TestWorld.h"

using namespace Engine;

namespace {

TEST(WindowTest, WindowPointsBecomeBottomLeftPixels) {
    struct Case {
        glm::vec2 point;
        glm::ivec2 window;
        glm::ivec2 drawable;
        glm::vec2 screen;
    };
    // The y axis is flipped and both axes are scaled by drawable over window size. In the third
    // row the scale is 2, so (100, 900) becomes x = 100 * 2 = 200 and y = (960 - 900) * 2 = 120.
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

// Platform events reach the engine: positions flipped to the bottom-left origin, the mouse as
// finger 0 and touches as fingers 1 and up, keys, text, focus and closing.
TEST(WindowTest, EventsFeedInputFocusAndQuit) {
    Testing::TestWorld test;
    WindowOptions options;
    options.width = 200;
    options.height = 100;
    options.offscreen = true;
    std::string error;
    const auto window = Window::Open(options, error);
    if (!window) {
        GTEST_SKIP() << "no offscreen window here: " << error;
    }
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 100);
    // SDL_PushEvent copies the event into the queue and returns 1 on success, so the local copy
    // may go at once and e can be reused.
    auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); };

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    // SDL_Event is a union, so it is cleared before each reuse to keep fields of the previous
    // event out of the next.
    e = SDL_Event{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 777;
    // SDL gives touch positions as fractions of the window from the top left: 0.5 * 200 = 100
    // across and 0.25 * 100 = 25 down, which is 75 from the bottom.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_AC_BACK;
    push(e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "hé");
    push(e);
    window->PumpEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 80));
    ASSERT_EQ(Input::touchCount(), 2);
    // The platform's id 777 is replaced by the engine's own small number.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(100, 75));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::inputString(), "hé");

    // Losing focus lets go of everything held; closing asks the world to quit.
    e = SDL_Event{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    push(e);
    window->PumpEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(test.world().quitRequested());
}

}  // namespace

namespace {

TEST(WindowTest, ShowsTheIconAndOpensWithoutAnUnreadableOne) {
    Testing::TestWorld test;
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.offscreen = true;
    // The macro must expand to a string literal, because it is joined to the path at compile time.
    options.icon = SHINEBOX_BINARY_DIR "/assets/art/app_icon.png";
    std::string error;
    auto window = Window::Open(options, error);
    if (!window) {
        GTEST_SKIP() << "no offscreen window here: " << error;
    }
    EXPECT_TRUE(window->hasIcon());
    EXPECT_EQ(test.log().Count(LogLevel::Warning), 0);
    window.reset();

    // A missing icon costs only a warning that names the file; the window must still open.
    options.icon = test.dataFolder() / "missing.png";
    window = Window::Open(options, error);
    ASSERT_TRUE(window) << error;
    EXPECT_FALSE(window->hasIcon());
    EXPECT_TRUE(test.log().Contains(LogLevel::Warning, "missing.png"));
}

}  // namespace
