/*
 * Owns the SDL window and its OpenGL ES context, and turns SDL events into the engine's input,
 * screen and application calls. Window::Open checks the options, starts the video system, makes
 * window and context, and undoes what it has made when a step fails. After that PumpEvents passes
 * each waiting event to State::Handle, and SwapBuffers shows a drawn frame. State keeps the sizes,
 * the mouse press and the finger table; positions become drawable pixels with a bottom-left origin
 * before they reach Input, so the sizes must be current when pointer events are handled.
 */
#include "engine/Platform/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/core.h>
#include <glm/glm.hpp>

#include "engine/Core/Log.h"
#include "engine/Platform/Application.h"
#include "engine/Platform/Input.h"
#include "engine/Platform/Screen.h"

namespace Engine {

struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    bool hasIcon = false;
    std::string rendererName;
    // The drawable size is in pixels and the window size in the desktop's units, which differ on
    // HiDPI displays; mouse events use the latter.
    int drawableWidth = 0;
    int drawableHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    bool mouseDown = false;
    // SDL finger ids → engine finger ids (1, 2, ...; 0 is the mouse).
    std::unordered_map<SDL_FingerID, int> fingers;
    // Last known positions, in screen pixels, where ReleaseAll lets go of the mouse and the
    // fingers.
    glm::vec2 lastMouse{0.0f};
    std::unordered_map<int, glm::vec2> lastTouch;

    void RefreshSize() {
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        Screen::SetSize(drawableWidth, drawableHeight);
        float dpi = 0.0f;
        // With 96 dpi, a window 1280 wide and a drawable 2560 wide this gives 192; the width check
        // avoids a division by zero, and a failed query leaves the old value.
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 &&
            windowWidth > 0) {
            // Dots per inch of the drawable, which HiDPI displays make denser than the window.
            Screen::SetDpi(dpi * static_cast<float>(drawableWidth) / windowWidth);
        }
    }

    // Ends every press: the releases of a window that lost focus may never arrive.
    void ReleaseAll() {
        if (mouseDown) {
            mouseDown = false;
            Input::PointerUp(0, lastMouse);
        }
        for (const auto& [id, finger] : fingers) {
            Input::PointerUp(finger, lastTouch[finger]);
        }
        // With the table empty, late motion or release events of these fingers are unknown to
        // FingerFor, so Handle ignores them and no second release is fed.
        fingers.clear();
    }

    glm::vec2 ToScreen(int x, int y) const {
        return Window::PointToScreen({x, y}, {windowWidth, windowHeight},
                                     {drawableWidth, drawableHeight});
    }
    // Normalised touch coordinates (origin top-left) to drawable pixels.
    glm::vec2 TouchToScreen(float x, float y) const {
        // On a 1600x1200 drawable, (0.25, 0.25) becomes (400, 900), since y is turned over.
        return {x * static_cast<float>(drawableWidth),
                (1.0f - y) * static_cast<float>(drawableHeight)};
    }

    // Finds the engine id of an SDL finger. An unknown finger gets the lowest free id from 1 up
    // when `create` is set, else -1: with 1 and 3 in use the next is 2. Ids are therefore reused
    // once a finger lifts.
    int FingerFor(SDL_FingerID id, bool create) {
        if (const auto found = fingers.find(id); found != fingers.end()) {
            return found->second;
        }
        if (!create) {
            return -1;
        }
        int next = 1;
        for (;;) {
            const bool used = std::any_of(fingers.begin(), fingers.end(),
                                          [next](const auto& pair) { return pair.second == next; });
            if (!used) {
                break;
            }
            ++next;
        }
        fingers[id] = next;
        return next;
    }

    void Handle(const SDL_Event& event);
};

namespace {

// Returns false for keys the engine does not know and leaves `out` untouched; callers must not
// read it then.
bool MapKey(SDL_Keycode key, KeyCode& out) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = KeyCode::Escape;
            return true;
        case SDLK_SPACE:
            out = KeyCode::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = KeyCode::Return;
            return true;
        case SDLK_BACKSPACE:
            out = KeyCode::Backspace;
            return true;
        case SDLK_LEFT:
            out = KeyCode::Left;
            return true;
        case SDLK_RIGHT:
            out = KeyCode::Right;
            return true;
        case SDLK_UP:
            out = KeyCode::Up;
            return true;
        case SDLK_DOWN:
            out = KeyCode::Down;
            return true;
        default:
            return false;
    }
}

// Keeps every library loaded so far (the GL driver among them) loaded for good. The video
// system unloads the driver when it shuts down, and what the driver allocated for itself then
// looks leaked to leak checkers.
void PinLoadedLibraries() {
    std::vector<std::string> names;
    // Only names are collected during the walk; returning 0 keeps it going. The main program
    // appears with an empty name and is skipped.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &names);
    for (const std::string& name : names) {
        // RTLD_NOLOAD only finds a library that is already loaded, and RTLD_NODELETE marks it to
        // stay in memory.
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace

void Window::State::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::NotifyFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The releases are fed before the application hears of the lost focus.
                    ReleaseAll();
                    Application::NotifyFocus(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Application::Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's copies of them as mouse events are dropped.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                mouseDown = true;
                lastMouse = ToScreen(event.button.x, event.button.y);
                Input::PointerDown(0, lastMouse);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                mouseDown = false;
                lastMouse = ToScreen(event.button.x, event.button.y);
                Input::PointerUp(0, lastMouse);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                lastMouse = ToScreen(event.motion.x, event.motion.y);
                Input::PointerMove(0, lastMouse);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                Input::Scroll(static_cast<float>(event.wheel.y));
            }
            break;
        case SDL_FINGERDOWN: {
            // Only a finger press makes an id; motion and release look it up and are ignored when
            // it is unknown, as after ReleaseAll.
            const int finger = FingerFor(event.tfinger.fingerId, true);
            lastTouch[finger] = TouchToScreen(event.tfinger.x, event.tfinger.y);
            Input::PointerDown(finger, lastTouch[finger]);
            break;
        }
        case SDL_FINGERMOTION: {
            const int finger = FingerFor(event.tfinger.fingerId, false);
            if (finger > 0) {
                lastTouch[finger] = TouchToScreen(event.tfinger.x, event.tfinger.y);
                Input::PointerMove(finger, lastTouch[finger]);
            }
            break;
        }
        case SDL_FINGERUP: {
            const int finger = FingerFor(event.tfinger.fingerId, false);
            if (finger > 0) {
                Input::PointerUp(finger, TouchToScreen(event.tfinger.x, event.tfinger.y));
                fingers.erase(event.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN: {
            KeyCode key;
            // Repeats of a held key are dropped, so one press gives one KeyDown.
            if (!event.key.repeat && MapKey(event.key.keysym.sym, key)) {
                Input::KeyDown(key);
            }
            break;
        }
        case SDL_KEYUP: {
            KeyCode key;
            if (MapKey(event.key.keysym.sym, key)) {
                Input::KeyUp(key);
            }
            break;
        }
        case SDL_TEXTINPUT:
            Input::Text(event.text.text);
            break;
        default:
            break;
    }
}

// Returns null with the reason in `error` when a step fails; `error` is left alone on success. The
// new window's context is current on the calling thread.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = fmt::format("the window size {}x{} is not positive", options.width, options.height);
        return nullptr;
    }
    if (options.offscreen) {
        // SDL reads the driver hint when the video system starts, so it has to be set before
        // SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Keep touches and the mouse apart: each is read from its own events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("the video system cannot start: {}", SDL_GetError());
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->offscreen = options.offscreen;
    // Undoes the steps taken so far, in reverse order. The SDL error text is read first because
    // the cleanup calls could replace it. For use only between the start of the video system and
    // the creation of the Window, whose destructor takes over from there.
    auto fail = [&](const char* what) {
        error = fmt::format("{}: {}", what, SDL_GetError());
        if (state->context) {
            SDL_GL_DeleteContext(state->context);
        }
        if (state->window) {
            SDL_DestroyWindow(state->window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    };
    // SDL applies these when the window and context are created, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) {
        flags |= SDL_WINDOW_HIDDEN;
    } else {
        if (options.resizable) {
            flags |= SDL_WINDOW_RESIZABLE;
        }
        if (options.fullscreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
    }
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!state->window) {
        return fail("the window cannot be created");
    }
    if (!options.icon.empty()) {
        // An unreadable icon only costs a warning. SDL keeps its own copy of the pixels, so the
        // surface can be freed at once.
        if (SDL_Surface* icon = IMG_Load(options.icon.c_str())) {
            SDL_SetWindowIcon(state->window, icon);
            SDL_FreeSurface(icon);
            state->hasIcon = true;
        } else {
            Log::Warning("The window icon {} cannot be read: {}", options.icon.string(),
                         IMG_GetError());
        }
    }
    state->context = SDL_GL_CreateContext(state->window);
    if (!state->context) {
        return fail("no OpenGL ES 3.0 context can be made");
    }
    if (SDL_GL_MakeCurrent(state->window, state->context) != 0) {
        return fail("the OpenGL ES context cannot be made current");
    }
    // Runs once the context is current, when the driver has been loaded and can be found.
    PinLoadedLibraries();
    if (!options.offscreen) {
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    state->rendererName = fmt::format("{} ({})", renderer ? renderer : "unknown renderer",
                                      version ? version : "unknown version");
    // Gives Screen and the coordinate conversion their first sizes, before any event is handled.
    state->RefreshSize();
    // SDL sends SDL_TEXTINPUT events only while text input is started.
    SDL_StartTextInput();
    Log::Info("Window {}x{} (drawable {}x{}, {} driver) on {}", state->windowWidth,
              state->windowHeight, state->drawableWidth, state->drawableHeight,
              SDL_GetCurrentVideoDriver(), state->rendererName);
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

bool Window::hasIcon() const {
    return state_->hasIcon;
}

// Scales a window point to drawable pixels and turns y over. With an 800x600 window and a
// 1600x1200 drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100). An axis with no window
// size uses scale 1, which avoids dividing by zero.
glm::vec2 Window::PointToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    const glm::vec2 scale(
        windowSize.x > 0 ? static_cast<float>(drawableSize.x) / windowSize.x : 1.0f,
        windowSize.y > 0 ? static_cast<float>(drawableSize.y) / windowSize.y : 1.0f);
    return {point.x * scale.x, static_cast<float>(drawableSize.y) - point.y * scale.y};
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Takes things down in the reverse order of Open: the context before its window, and both before
// the video system.
Window::~Window() {
    SDL_StopTextInput();
    SDL_GL_DeleteContext(state_->context);
    SDL_DestroyWindow(state_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // SDL counts the users of a subsystem; a mask of 0 asks about all of them, so the full
    // shutdown happens only when nothing else uses SDL.
    if (SDL_WasInit(0) == 0) {
        SDL_Quit();
    }
}

void Window::PumpEvents() {
    SDL_Event event;
    // Empties the whole queue in one call. SDL wants this on the thread that started the video
    // system.
    while (SDL_PollEvent(&event)) {
        state_->Handle(event);
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(state_->window);
}

int Window::drawableWidth() const {
    return state_->drawableWidth;
}
int Window::drawableHeight() const {
    return state_->drawableHeight;
}
bool Window::offscreen() const {
    return state_->offscreen;
}
const std::string& Window::rendererName() const {
    return state_->rendererName;
}

}  // namespace Engine
