/*
 * Keeps the surface's measurements in one static state that the setters clamp and the getters
 * read. Changes of size or insets raise a version number, so a caller can remember that number and
 * compare it later; a change of dpi leaves it alone.
 */
#include "engine/Platform/Screen.h"

#include <algorithm>

namespace Engine {
namespace {

struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 160.0f;
    float top = 0, bottom = 0, left = 0, right = 0;
    unsigned version = 1;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
float Screen::dpi() {
    return State().dpi;
}

PixelRect Screen::safeArea() {
    const ScreenState& s = State();
    // Insets wider than the screen give zero, not a negative size: at width 540, left 300 and
    // right 300 make max(0, -60) = 0.
    const float w = std::max(0.0f, s.width - s.left - s.right);
    const float h = std::max(0.0f, s.height - s.top - s.bottom);
    return PixelRect{s.left, s.bottom, w, h};
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    if (s.width != width || s.height != height) {
        s.width = std::max(1, width);
        s.height = std::max(1, height);
        ++s.version;
    }
}

void Screen::SetDpi(float dpi) {
    State().dpi = dpi > 0 ? dpi : 160.0f;
}

void Screen::SetSafeAreaInsets(float top, float bottom, float left, float right) {
    ScreenState& s = State();
    s.top = std::max(0.0f, top);
    s.bottom = std::max(0.0f, bottom);
    s.left = std::max(0.0f, left);
    s.right = std::max(0.0f, right);
    ++s.version;
}

unsigned Screen::version() {
    return State().version;
}

}  // namespace Engine
