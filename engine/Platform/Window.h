#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace Engine {

struct WindowOptions {
    int width = 540;  // window size in screen points (pixels on displays without scaling)
    int height = 960;
    std::string title = "Shinebox";
    bool resizable = true;
    // No visible window: a hidden surface of `width` x `height` pixels that needs no display
    // (screenshots, tests).
    bool offscreen = false;
    bool vsync = true;
    // Covers the whole screen of its display (at the display's size), not `width` x `height`.
    bool fullscreen = false;
    // A PNG the window shows as its icon (title bar, task switcher); none when empty. One that
    // cannot be read is logged as a warning and the window opens without it.
    std::filesystem::path icon;
};

// The platform window with its OpenGL ES 3.0 context (current on the calling thread while the
// window lives). It feeds the engine: events become Input (the mouse is finger 0, touch fingers
// are 1, 2, ...; positions in drawable pixels with the origin bottom-left), Escape and the back
// key become KeyCode::Escape, typed text Input::Text, closing Application::Quit, focus changes
// Application::NotifyFocus, and the drawable size Screen::SetSize. One window at a time; main
// thread only.
class Window {
public:
    // Opens the window; null with `error` set when the video system or the context fails.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending platform event (call once per frame, before the world's frame).
    void PumpEvents();
    // Shows the frame drawn since the last call.
    void SwapBuffers();

    int drawableWidth() const;
    int drawableHeight() const;
    bool offscreen() const;
    // The icon of WindowOptions was read and handed to the window.
    bool hasIcon() const;
    // The GL driver's renderer name (for logs).
    const std::string& rendererName() const;

    // A window point (origin top-left, in points) as screen pixels (origin bottom-left) of a
    // drawable that may be larger than the window (HiDPI).
    static glm::vec2 PointToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);

    struct State;

private:
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace Engine
